// The room contour search per room on generated plans of about 10^3, 10^4 and 10^5 wall lines
// (a grid of rooms with double-line walls, a door with end faces in most rooms), and the search
// for a space's family over a drawing of 10^4 spaces with their labels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/contour_search.h"
#include "macro/host/host_api.h"
#include "macro/record/space_record.h"
#include "macro/spaces/space_family.h"
#include "tests/contour_search/grid_plan.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace {

using arvena::host;

// The trace's values when left alone: the host's default wall width and the largest opening
// the plug-in starts with.
constexpr double kDefaultWallWidth = 144;
constexpr double kDefaultMaxOpening = 10000;

// A fresh drawing holding a grid plan of about the given number of lines.
arvena::testing::GridPlan DrawPlan(long lines, long* drawn) {
  arvena::wb::resetHost();
  arvena::gHost = arvena::wb::hostTable();
  arvena::testing::GridPlan plan;
  // About eight lines a room.
  const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(lines / 8.0))));
  plan.cols = side;
  plan.rows = side;
  *drawn = 0;
  for (const auto& l : plan.lines()) {
    entity e{};
    host().ent_init(&e, entlin);
    e.u.lin.pt1 = Point{l.x1, l.y1, 0};
    e.u.lin.pt2 = Point{l.x2, l.y2, 0};
    host().ent_add(&e);
    ++*drawn;
  }
  return plan;
}

// One room traced per iteration with the given largest opening and wall thickness.
void TraceRooms(benchmark::State& state, double maxOpening, double wallThick);

void BM_ContourSearchPerRoom(benchmark::State& state) {
  const arvena::testing::GridPlan plan;
  TraceRooms(state, plan.doorWidth + plan.wallThick, plan.wallThick);
}
BENCHMARK(BM_ContourSearchPerRoom)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The same with the trace's values a user leaves alone: the host's wall width (144 units, against
// the plan's 200-unit walls) and the largest opening of 10000 units, far wider than the doors.
void BM_ContourSearchPerRoomDefaults(benchmark::State& state) {
  TraceRooms(state, kDefaultMaxOpening, kDefaultWallWidth);
}
BENCHMARK(BM_ContourSearchPerRoomDefaults)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void TraceRooms(benchmark::State& state, double maxOpening, double wallThick) {
  long drawn = 0;
  const auto plan = DrawPlan(state.range(0), &drawn);
  int room = 0;
  long failures = 0;
  for (auto _ : state) {
    const Point click = plan.clickIn(room % plan.cols, (room / plan.cols) % plan.rows);
    ++room;
    entity outline{};
    if (!arvena::geometry::ContourSearch(click, outline, maxOpening, wallThick)) ++failures;
    state.PauseTiming();
    if (!dcal::isNil(outline.addr)) host().ent_del(&outline);
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(drawn);
  state.counters["failures"] = static_cast<double>(failures);
  state.SetItemsProcessed(state.iterations());
}

// n spaces, each with a companion outline and two labels, all on one layer.
std::vector<entity> DrawSpaces(int n) {
  arvena::wb::resetHost();
  arvena::gHost = arvena::wb::hostTable();
  arvena::wb::document().setUndoLimit(0);
  std::vector<entity> spaces;
  auto tagAttr = [](entity& e, const std::string& tag, int value) {
    attrib a{};
    host().atr_init(&a, atr_int);
    a.name = dcal::make<str12>(tag);
    a.v.int_val = value;
    host().atr_add2ent(&e, &a);
  };
  auto rect = [](double x, double y, double w, double h) {
    entity e{};
    host().ent_init(&e, entpln);
    const Point pts[] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    for (const Point& p : pts) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = p;
      host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
    }
    e.u.pln.closed = 1;
    host().ent_add(&e);
    return e;
  };
  for (int i = 0; i < n; ++i) {
    const double x = (i % 100) * 5000.0, y = (i / 100) * 4000.0;
    char tag[13];
    std::snprintf(tag, sizeof tag, "zr~B%05d%03d", i / 1000, i % 1000);
    entity s = rect(x, y, 4000, 3000);
    arvena::model::StandardAtr rec{};
    arvena::model::InitStandardAtr(rec, tag, "Room", 0, 0, 2400, arvena::model::CeilingMode::Flat,
                                   "Office", std::to_string(i), {});
    arvena::model::WriteSpaceAtr(s, rec);
    tagAttr(s, tag, 2);
    host().stopgroup();
    entity comp = rect(x - 100, y - 100, 4200, 3200);
    tagAttr(comp, tag, 0);
    for (int label = 1; label <= 2; ++label) {
      entity t{};
      host().ent_init(&t, enttxt);
      t.u.txt.pnt = Point{x + 1000, y + 1000.0 * label, 0};
      t.u.txt.size = 100;
      t.u.txt.aspect = 1;
      dcal::assign(t.u.txt.str, "Room");
      host().ent_add(&t);
      tagAttr(t, tag, label);
    }
    spaces.push_back(s);
  }
  return spaces;
}

void BM_FindSpaceEntities(benchmark::State& state) {
  std::vector<entity> spaces = DrawSpaces(static_cast<int>(state.range(0)));
  std::string tag;
  std::vector<entity> members;
  for (auto _ : state) {
    for (entity& s : spaces) {
      arvena::model::FindSpaceEntities(s, tag, members);
      benchmark::DoNotOptimize(members.size());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindSpaceEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same with the processor's caches emptied of the drawing before every sweep, as a sweep over
// a drawing meets them: each space is read once. A warm sweep over 10^3 spaces finds the whole
// drawing (a few MB) in the core's cache; 10^4 spaces no longer fit, so their records come from
// the shared cache.
void BM_FindSpaceEntitiesCold(benchmark::State& state) {
  std::vector<entity> spaces = DrawSpaces(static_cast<int>(state.range(0)));
  std::vector<char> evict(64 << 20);
  std::string tag;
  std::vector<entity> members;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<char>(evict[i] + 1);
    benchmark::ClobberMemory();
    state.ResumeTiming();
    for (entity& s : spaces) {
      arvena::model::FindSpaceEntities(s, tag, members);
      benchmark::DoNotOptimize(members.size());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindSpaceEntitiesCold)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
