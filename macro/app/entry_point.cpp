#include "macro/app/entry_point.h"

#include <exception>
#include <new>
#include <string>

#include "macro/app/startup.h"
#include "macro/host/host_api.h"
#include "macro/host/host_binding.h"
#include "macro/host/message_box.h"
#include "macro/host/process_state.h"
#include "macro/host/state_history.h"
#include "macro/interaction/exit_cleanup.h"
#include "macro/interaction/outline_states.h"
#include "macro/interaction/state_machine.h"
#include "macro/labels/label_refresh.h"
#include "macro/platform/line_break.h"
#include "macro/reports/do_report.h"
#include "macro/ui/dialogs.h"

namespace arvena {

namespace {

// The run is over: the host frees its block once the macro has ended, so the block is forgotten
// and a later clean-up finds nothing to touch; the contour panel, which the last menu step may
// have shown again, is closed.
std::int32_t endRun() {
  ProcessState& ps = processState();
  ps.locals = nullptr;
  ps.initialisedLocals = nullptr;
  ps.contourPanel.reset();
  return 0;
}

// A menu step's result of 0 ends the macro.
std::int32_t continueOrEnd(std::int32_t want) {
  return want == 0 ? endRun() : want;
}

std::int32_t firstCall(MacroLocals& l) {
  ProcessState& ps = processState();
  ResetProcessState();
  // Nothing of the host's fresh block is relied on: every field starts from zero, and the
  // start-up then reads the settings into it.
  l = MacroLocals{};
  ps.initialisedLocals = &l;
  // A host without every required function cannot run the plug-in; the binding has named each
  // missing one in a box. The start fails before any host function is called: nothing has been
  // started that a clean-up would have to undo, and the clean-up itself would call the host.
  if (!UnboundHostFunctions().empty()) {
    PushState(l, 0);
    return 0;
  }
  // The model asks the user through interfaces the dialogs provide; they are put in place
  // before anything of the run can need them.
  ui::InstallDialogs();
  WriteVersionLine();
  if (!StartUp(l)) {
    PushState(l, 0);
    interaction::ExitCleanup();
  } else {
    PushState(l, kMainMenuState);
    // The start options come here, before the first menu: refreshing the labels of outdated
    // spaces, then drawing every stored report again.
    if (l.RefreshLabelsAtStart) labels::RefreshAllSpaces(l, true);
    if (l.RecalcReportsAtStart) reports::RecalculateAllReports(l);
  }
  return interaction::MenuStep();
}

std::int32_t dispatch(std::int32_t hostState, std::int32_t action, MacroLocals* locals) {
  if (hostState != kHostState || locals == nullptr) {
    interaction::ExitCleanup();
    return endRun();
  }
  ProcessState& ps = processState();
  ps.locals = locals;
  switch (action & 0xFF) {
    case host_action::SizeRequest:
      // A new block is about to be handed over; none of its contents belongs to a started run.
      ps.initialisedLocals = nullptr;
      if (host().SetLocalSize) host().SetLocalSize(static_cast<std::int32_t>(sizeof(MacroLocals)));
      return 1;
    case host_action::FirstCall:
      return continueOrEnd(firstCall(*locals));
    case host_action::LastCall: {
      interaction::ExitCleanup();
      const std::int32_t want = interaction::MenuStep();
      // The menu step shows again what its state shows while it waits; the run ends here, so
      // the first side of a three-point outline does not stay on the screen.
      interaction::EraseFirstSide(*locals);
      endRun();
      return want;
    }
    case host_action::Input:
      interaction::InputStep();
      return continueOrEnd(interaction::MenuStep());
    default:
      // An action this plug-in does not know: end the run cleanly rather than guess.
      interaction::ExitCleanup();
      return endRun();
  }
}

// Steps that must not throw themselves: each failure past the first is swallowed, as nothing more
// can be done about it inside the host's call.
template <typename Step>
void attempt(Step step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

// An exception that reached the entry point: the user is told why the macro stopped, the
// clean-up runs, and the host is answered as after an error, so that it ends the macro instead
// of dying with an exception that crossed its call.
std::int32_t stopAfter(const std::string& reason) noexcept {
  attempt([&] {
    const std::string br = platform::kLineBreak;
    ShowErrorBox("Arvena stopped after an unexpected error:" + br + br + reason);
  });
  attempt([] { interaction::ExitCleanup(); });
  attempt([] { endRun(); });
  return 0;
}

}  // namespace

std::int32_t MacroMain(std::int32_t hostState, std::int32_t action, MacroLocals* locals) noexcept {
  try {
    return dispatch(hostState, action, locals);
  } catch (const std::bad_alloc&) {
    return stopAfter("not enough memory");
  } catch (const std::exception& e) {
    return stopAfter(e.what());
  } catch (...) {
    return stopAfter("an error of unknown kind");
  }
}

}  // namespace arvena
