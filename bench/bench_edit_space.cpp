// Moving, turning and copying one space through the plug-in's edit menu in drawings of 10^3 and
// 10^5 spaces: the pick that finds the space and its family, and the point that ends the
// operation (the family moved, turned or copied, the space and its labels recalculated). The
// other spaces are plain space outlines with records, each in a group of its own. A copy is
// taken away again by undo (untimed), so that every iteration copies the same space.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_host.h"
#include "contract/short_string.hpp"
#include "macro/app/entry_point.h"
#include "macro/geometry/outline_shapes.h"
#include "macro/host/host_api.h"
#include "macro/record/space_record.h"
#include "macro/ui/message_presenter.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/session/dialog_driver.h"
#include "workbench/session/input_answer.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/plugin_session.h"
#include "workbench/session/session_folder.h"

namespace {

namespace fs = std::filesystem;
using arvena::host;
namespace session = arvena::wb::session;

std::int32_t DCAL_CALL inProcessMain(std::int32_t hostState, std::int32_t action, void* block,
                                     void*) {
  return arvena::MacroMain(hostState, action, static_cast<arvena::MacroLocals*>(block));
}

fs::path freshHost() {
  arvena::wb::HostSetup s = arvena::bench::benchHostSetup();
  s.drawingName = "Bench";
  arvena::wb::resetHost(s);
  arvena::gHost = arvena::wb::hostTable();
  session::resetMenuState();
  std::string error;
  session::installSupportFiles(ARVENA_SOURCE_DIR "/support", s.macroDir, &error);
  return arvena::bench::benchHostRoot();
}

// count - 1 square spaces of 1000 units in a grid beside the edited one, each in its own group.
void addOtherSpaces(long count) {
  for (long i = 1; i < count; ++i) {
    const double x = 10000 + static_cast<double>(i % 400) * 2000;
    const double y = static_cast<double>(i / 400) * 2000;
    entity e{};
    arvena::geometry::MakeClosedOutline(
        e, arvena::geometry::RectangleByCorners({x, y, 0}, {x + 1000, y + 1000, 0}));
    host().ent_add(&e);
    arvena::model::StandardAtr rec{};
    dcal::assign(rec.tag, "zr~B" + std::to_string(i));
    dcal::assign(rec.Num, std::to_string(i));
    arvena::model::WriteSpaceAtr(e, rec);
    host().stopgroup();
  }
}

bool answer(session::PluginSession& s, const std::string& refused) {
  std::string error;
  return refused.empty() && s.resume(&error);
}

// The edited space, 6000 square at the origin, made through the plug-in's rectangle mode.
bool addEditedSpace(session::PluginSession& s, session::ScriptedDialogDriver& driver) {
  using Op = session::DialogAction::Op;
  if (!answer(s, session::answerKey(DCAL_KEY_F1)) || !answer(s, session::answerPoint({0, 0, 0})))
    return false;
  driver.queue({{1, session::DialogAnswer{"TfmSpaceProperties",
                                          {{Op::Set, "edNumber", "1"},
                                           {Op::Set, "cbName", "Room"},
                                           {Op::Press, "btnOK", ""}}}}});
  return answer(s, session::answerPoint({6000, 6000, 0}));
}

enum Operation : std::int16_t { Move = 1, Copy = 2, Turn = 3 };

void BM_EditOneSpace(benchmark::State& state, Operation op) {
  const fs::path root = freshHost();
  session::ensureApplication();
  arvena::ui::InstallMessagePresenter();
  session::ScriptedDialogDriver driver;
  session::PluginSession s(&inProcessMain);
  std::string error;
  if (!s.start(&error) || !addEditedSpace(s, driver)) {
    state.SkipWithError("the space was not made");
    return;
  }
  addOtherSpaces(state.range(0));
  auto* l = static_cast<arvena::MacroLocals*>(s.block());
  l->EditSel = op;
  if (!answer(s, session::answerKey(DCAL_KEY_F1 + 8))) {
    state.SkipWithError("the edit menu did not open");
    return;
  }
  auto& doc = arvena::wb::document();
  doc.closeStep();
  const Point centre{3000, 3000, 0};
  bool there = false;
  for (auto _ : state) {
    // Moves go there and back; turns are quarter turns about the centre.
    const Point to = op == Turn ? Point{3000, 4000, 0} : (there ? centre : Point{3500, 3000, 0});
    const Point pick = there && op == Move ? Point{3500, 3000, 0} : centre;
    if (!answer(s, session::answerPoint(pick)) || !answer(s, session::answerPoint(to))) {
      state.SkipWithError("the edit was not taken");
      break;
    }
    there = !there;
    if (op == Copy) {
      state.PauseTiming();
      doc.closeStep();
      doc.undo();
      state.ResumeTiming();
    }
  }
  s.finish();
  state.counters["spaces"] = static_cast<double>(state.range(0));
  state.SetItemsProcessed(state.iterations());
  fs::remove_all(root);
}

BENCHMARK_CAPTURE(BM_EditOneSpace, Move, Move)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditOneSpace, Turn, Turn)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditOneSpace, Copy, Copy)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
