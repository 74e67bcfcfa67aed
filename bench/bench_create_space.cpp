// Creating one space by contour through the plug-in on generated plans of about 10^3, 10^4 and
// 10^5 wall lines: the main menu's click in contour mode, the room's trace, the properties dialog
// answered with OK, the record, the measurements and the label. The space made is taken away
// again (untimed), so that every iteration makes one space on the same plan.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QInputDevice>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "contract/short_string.hpp"
#include "macro/app/entry_point.h"
#include "macro/host/host_api.h"
#include "macro/ui/message_presenter.h"
#include "tests/contour_search/grid_plan.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/session/dialog_driver.h"
#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/plugin_session.h"
#include "workbench/session/session_folder.h"

namespace {

namespace fs = std::filesystem;
using arvena::host;

// Qt's process-wide list of input devices is made before the application, so that it outlives
// the devices the dialogs create on it (see tests/support/input_devices.cpp).
const bool deviceListMade = [] {
  (void)QInputDevice::devices();
  return true;
}();

std::int32_t DCAL_CALL inProcessMain(std::int32_t hostState, std::int32_t action, void* block,
                                     void*) {
  return arvena::MacroMain(hostState, action, static_cast<arvena::MacroLocals*>(block));
}

// A host with its folders under a temporary directory and the shipped support files.
fs::path freshHost() {
  const arvena::wb::HostSetup s = arvena::bench::benchHostSetup();
  arvena::wb::resetHost(s);
  arvena::gHost = arvena::wb::hostTable();
  arvena::wb::session::resetMenuState();
  std::string error;
  arvena::wb::session::installSupportFiles(ARVENA_SOURCE_DIR "/support", s.macroDir, &error);
  return arvena::bench::benchHostRoot();
}

long drawPlan(const arvena::testing::GridPlan& plan) {
  long drawn = 0;
  for (const auto& l : plan.lines()) {
    entity e{};
    host().ent_init(&e, entlin);
    e.u.lin.pt1 = Point{l.x1, l.y1, 0};
    e.u.lin.pt2 = Point{l.x2, l.y2, 0};
    host().ent_add(&e);
    ++drawn;
  }
  return drawn;
}

// Deletes every polyline and text, what making a space added to a plan of lines; returns the
// number of polylines.
long takeSpacesAway() {
  long polylines = 0;
  for (std::int32_t type : {entpln, enttxt}) {
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    host().mode_enttype(&m, type);
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a);) {
      const lgl_addr next = host().ent_next(a, &m);
      entity e{};
      if (host().ent_get(&e, a) && host().ent_del(&e) && type == entpln) ++polylines;
      a = next;
    }
  }
  return polylines;
}

// One space made per iteration; with planValues the trace's values are the plan's wall thickness
// and doors, otherwise they are left as the plug-in starts (the host's wall width, a largest
// opening of 10000 units).
void CreateSpaces(benchmark::State& state, bool planValues) {
  const fs::path root = freshHost();
  arvena::testing::GridPlan plan;
  const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(state.range(0) / 8.0))));
  plan.cols = side;
  plan.rows = side;
  const long lines = drawPlan(plan);
  arvena::wb::session::ensureApplication();
  arvena::ui::InstallMessagePresenter();
  arvena::wb::session::ScriptedDialogDriver driver;
  arvena::wb::session::PluginSession session(&inProcessMain);
  std::string error;
  if (!session.start(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The plan's wall thickness and doors as the trace's values, shown by the contour panel that
  // contour mode opens.
  if (planValues) {
    auto* l = static_cast<arvena::MacroLocals*>(session.block());
    l->ContourThick = plan.wallThick;
    l->MaxOpening = plan.doorWidth + plan.wallThick;
  }
  if (!arvena::wb::session::answerKey(DCAL_KEY_F1 + 3).empty() || !session.resume(&error)) {
    state.SkipWithError("contour mode was not taken");
    return;
  }
  using Op = arvena::wb::session::DialogAction::Op;
  long made = 0;
  int room = 0;
  for (auto _ : state) {
    driver.queue({{1, arvena::wb::session::DialogAnswer{"TfmSpaceProperties",
                                                        {{Op::Set, "edNumber", "1"},
                                                         {Op::Set, "cbName", "Room"},
                                                         {Op::Press, "btnOK", ""}}}}});
    const Point click = plan.clickIn(room % plan.cols, (room / plan.cols) % plan.rows);
    ++room;
    if (!arvena::wb::session::answerPoint(click).empty() || !session.resume(&error)) {
      state.SkipWithError("the click was not taken");
      break;
    }
    state.PauseTiming();
    driver.takeErrors();
    made += takeSpacesAway();
    state.ResumeTiming();
  }
  session.finish();
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["spaces"] = static_cast<double>(made);
  state.SetItemsProcessed(state.iterations());
  fs::remove_all(root);
}

void BM_CreateSpaceByContour(benchmark::State& state) {
  CreateSpaces(state, true);
}
BENCHMARK(BM_CreateSpaceByContour)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_CreateSpaceByContourDefaults(benchmark::State& state) {
  CreateSpaces(state, false);
}
BENCHMARK(BM_CreateSpaceByContourDefaults)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
