#include "macro/interaction/state_machine.h"

#include "macro/host/process_state.h"
#include "macro/interaction/exit_cleanup.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/state_table.h"
#include "macro/labels/label_refresh.h"
#include "macro/model/settings.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

void InputStep() {
  MacroLocals& l = locals();
  const StateEntry* e = FindState(l.State);
  if (e != nullptr && e->input != nullptr) e->input(l);
}

std::int32_t MenuStep() {
  MacroLocals& l = locals();
  const StateEntry* e = FindState(l.State);
  if (e == nullptr || e->menu == nullptr) {
    // State 0, and any state without a menu, ends the macro.
    ExitCleanup();
    return 0;
  }
  labels::RefreshPendingLabels(l);
  l.ShowPlin = model::GetSvdByte("QvzrShowPlin", 1);
  // The contour panel is shown exactly while the main menu traces rooms.
  ui::ShowContourPanel(l.State == kMainMenuState && l.InputMode == input_mode::Contour);
  return e->menu(l);
}

}  // namespace arvena::interaction
