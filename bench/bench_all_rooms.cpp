// Every room of a plan at once: all rooms in a window round a single-line plan of about 10^3,
// 10^4 and 10^5 wall lines (the walls taken from the drawing, the rooms read off their
// arrangement) next to GEOS noding and polygonizing the same lines; and the plug-in's "All Rooms"
// making 10^3 and 10^4 rooms spaces with their labels, per space.
#include <benchmark/benchmark.h>

#include <QInputDevice>
#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/bench_host.h"
#include "contract/short_string.hpp"
#include "macro/app/entry_point.h"
#include "macro/geometry/rooms_in_window.h"
#include "macro/host/host_api.h"
#include "macro/ui/message_presenter.h"
#include "tests/contour_search/line_plans.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/session/dialog_driver.h"
#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/plugin_session.h"
#include "workbench/session/session_folder.h"

#ifdef ARVENA_BENCH_GEOS
#include <geos_c.h>
#endif

namespace {

namespace fs = std::filesystem;
using arvena::host;
using arvena::testing::GridLine;
using arvena::testing::LinePlan;

// Both values go unchanged to RoomsInWindow and to AllFaces, so those two benchmarks search under
// the same limits. The plug-in run at the end does not pass them; its session keeps its own
// values.
constexpr double kMaxOpening = 1000;
constexpr double kWallThick = 200;

// Runs during static initialization, before main and so before ensureApplication makes the Qt
// application. The device list then outlives the devices that dialogs add to it.
const bool deviceListMade = [] {
  (void)QInputDevice::devices();
  return true;
}();

// Lets PluginSession call the plug-in's entry point directly in this process. The block must hold
// a MacroLocals, since the cast is unchecked; the fourth argument is ignored.
std::int32_t DCAL_CALL inProcessMain(std::int32_t hostState, std::int32_t action, void* block,
                                     void*) {
  return arvena::MacroMain(hostState, action, static_cast<arvena::MacroLocals*>(block));
}

// A square single-line plan of about the given number of lines (one line a room, roughly).
LinePlan MakePlan(long lines) {
  // The side is the rounded square root, at least 2: 1000 gives 31.6, so 32 by 32, and 100000
  // gives 316 by 316. The line count is therefore approximate, and the "lines" counter reports the
  // real one.
  const int side =
      std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(lines)))));
  return arvena::testing::line_plans::SingleLineTJunctions(side, side);
}

// Draws through host(), so the caller must reset the host and set gHost first.
void DrawLines(const LinePlan& plan) {
  for (const GridLine& l : plan.lines) {
    entity e{};
    host().ent_init(&e, entlin);
    e.u.lin.pt1 = Point{l.x1, l.y1, 0};
    e.u.lin.pt2 = Point{l.x2, l.y2, 0};
    host().ent_add(&e);
  }
}

arvena::geometry::PlanWindow WindowRound(const LinePlan& plan) {
  // The corners start inside out, so the first line replaces both. A plan without lines would
  // leave the window inverted.
  arvena::geometry::PlanWindow w{{1e300, 1e300}, {-1e300, -1e300}};
  for (const GridLine& l : plan.lines) {
    w.lo = {std::min({w.lo.x, l.x1, l.x2}), std::min({w.lo.y, l.y1, l.y2})};
    w.hi = {std::max({w.hi.x, l.x1, l.x2}), std::max({w.hi.y, l.y1, l.y2})};
  }
  // The margin keeps the outermost walls off the window's edge: a plan from 0 to 5000 gets a
  // window from -10 to 5010.
  w.lo = {w.lo.x - 10, w.lo.y - 10};
  w.hi = {w.hi.x + 10, w.hi.y + 10};
  return w;
}

void BM_AllRoomsInWindow(benchmark::State& state) {
  const LinePlan plan = MakePlan(state.range(0));
  // Resetting after drawing would lose the plan, so the order is reset, host table, lines. All of
  // it stays outside the timed loop.
  arvena::wb::resetHost();
  arvena::gHost = arvena::wb::hostTable();
  DrawLines(plan);
  const auto window = WindowRound(plan);
  std::size_t rooms = 0;
  for (auto _ : state) {
    // Finding the wall layer is timed too, as part of reading the walls from the drawing. The
    // result may be empty and is dereferenced only after the check.
    const auto layer = arvena::geometry::WallLayerIn(window);
    if (!layer) {
      state.SkipWithError("no wall layer");
      break;
    }
    // Overwritten on each pass, not summed, so the counter shows the rooms of one search.
    rooms = arvena::geometry::RoomsInWindow(*layer, window, kMaxOpening, kWallThick).size();
  }
  state.counters["lines"] = static_cast<double>(plan.lines.size());
  state.counters["rooms"] = static_cast<double>(rooms);
}
BENCHMARK(BM_AllRoomsInWindow)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The arrangement alone, on the lines as plain coordinates.
void BM_AllFacesOfTheLines(benchmark::State& state) {
  const LinePlan plan = MakePlan(state.range(0));
  std::vector<arvena::geometry::PlanSegment> lines;
  // Converted once before timing and without a host, so the gap to BM_AllRoomsInWindow is roughly
  // the cost of getting the walls out of the drawing.
  for (const GridLine& l : plan.lines) lines.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
  std::size_t rooms = 0;
  for (auto _ : state) rooms = arvena::geometry::AllFaces(lines, kMaxOpening, kWallThick).size();
  state.counters["lines"] = static_cast<double>(plan.lines.size());
  state.counters["rooms"] = static_cast<double>(rooms);
}
BENCHMARK(BM_AllFacesOfTheLines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

#ifdef ARVENA_BENCH_GEOS
// GEOS: node the plan's lines and polygonize them, every room at once.
void BM_GeosPolygonize(benchmark::State& state) {
  const LinePlan plan = MakePlan(state.range(0));
  GEOSContextHandle_t ctx = GEOS_init_r();
  long faces = 0;
  for (auto _ : state) {
    // Rebuilt on every pass because the collection below takes ownership of the lines; the GEOS
    // time thus includes building its input.
    std::vector<GEOSGeometry*> parts;
    for (const GridLine& l : plan.lines) {
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 2, 2);
      GEOSCoordSeq_setXY_r(ctx, seq, 0, l.x1, l.y1);
      GEOSCoordSeq_setXY_r(ctx, seq, 1, l.x2, l.y2);
      // The line string takes over the coordinate sequence, so seq is not destroyed separately.
      parts.push_back(GEOSGeom_createLineString_r(ctx, seq));
    }
    GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_MULTILINESTRING, parts.data(),
                                                    static_cast<unsigned>(parts.size()));
    // The union splits the lines where they meet. Polygonizing needs this, as an inner wall ending
    // midway along another shares no endpoint with it.
    GEOSGeometry* noded = GEOSUnaryUnion_r(ctx, all);
    const GEOSGeometry* in[] = {noded};
    // Polygonizing only borrows its input, so noded still has to be destroyed here, as does all,
    // which frees the lines with it.
    GEOSGeometry* polys = GEOSPolygonize_r(ctx, in, 1);
    faces = GEOSGetNumGeometries_r(ctx, polys);
    GEOSGeom_destroy_r(ctx, polys);
    GEOSGeom_destroy_r(ctx, noded);
    GEOSGeom_destroy_r(ctx, all);
  }
  GEOS_finish_r(ctx);
  state.counters["lines"] = static_cast<double>(plan.lines.size());
  state.counters["rooms"] = static_cast<double>(faces);
}
BENCHMARK(BM_GeosPolygonize)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
#endif

// The plug-in's "All Rooms" on a plan of about n rooms: F8 in contour mode, the window round the
// plan, the dialog answered; the time per space made (window search, outlines, records,
// measurements, labels). One run each: the spaces made stay.
void BM_AllRoomsMadeSpaces(benchmark::State& state) {
  const LinePlan plan = MakePlan(state.range(0));
  const arvena::wb::HostSetup setup = arvena::bench::benchHostSetup();
  arvena::wb::resetHost(setup);
  arvena::gHost = arvena::wb::hostTable();
  arvena::wb::session::resetMenuState();
  std::string error;
  arvena::wb::session::installSupportFiles(ARVENA_SOURCE_DIR "/support", setup.macroDir, &error);
  DrawLines(plan);
  arvena::wb::session::ensureApplication();
  arvena::ui::InstallMessagePresenter();
  arvena::wb::session::ScriptedDialogDriver driver;
  arvena::wb::session::PluginSession session(&inProcessMain);
  if (!session.start(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto window = WindowRound(plan);
  using Op = arvena::wb::session::DialogAction::Op;
  // An empty answer means the key was accepted, and only then does the session resume. Function
  // keys count from 1: key(4) sends DCAL_KEY_F1 + 3, which is F4.
  const auto key = [&](int fn) {
    return arvena::wb::session::answerKey(DCAL_KEY_F1 + fn - 1).empty() && session.resume(&error);
  };
  const auto point = [&](double x, double y) {
    return arvena::wb::session::answerPoint(Point{x, y, 0}).empty() && session.resume(&error);
  };
  long made = 0;
  for (auto _ : state) {
    // F4 enters contour mode, F8 starts All Rooms, and the point gives the window's first corner.
    // Each step needs the one before it, so the chain stops at the first failure.
    if (!key(4) || !key(8) || !point(window.lo.x, window.lo.y)) {
      state.SkipWithError("All Rooms did not open");
      break;
    }
    // Queued before the second corner is given, because that resume runs the whole command and the
    // dialog opens inside it.
    driver.queue({{1, arvena::wb::session::DialogAnswer{"TfmSpaceProperties",
                                                        {{Op::Set, "edNumber", "1"},
                                                         {Op::Set, "cbName", "Room"},
                                                         {Op::Press, "btnOK", ""}}}}});
    if (!point(window.hi.x, window.hi.y)) {
      state.SkipWithError("the window was not taken");
      break;
    }
    state.PauseTiming();
    driver.takeErrors();
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    host().mode_enttype(&m, entpln);
    // The plan consists of lines alone, so the polylines found come from this run. The count
    // covers the whole drawing and adds to made, so a second iteration would count the first one's
    // polylines again.
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) ++made;
    state.ResumeTiming();
  }
  session.finish();
  // The plan holds four click points for each room.
  state.counters["rooms"] = static_cast<double>(plan.clicks.size() / 4);
  state.counters["spaces"] = static_cast<double>(made);
  // The inverted rate gives time per space: 1000 spaces in 2 seconds show as 0.002 seconds.
  state.counters["per_space"] = benchmark::Counter(
      static_cast<double>(made), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The session is finished before its folders are deleted.
  fs::remove_all(arvena::bench::benchHostRoot());
}
// Fixed at one iteration, since another would start on a drawing already full of spaces.
BENCHMARK(BM_AllRoomsMadeSpaces)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
