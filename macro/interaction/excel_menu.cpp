/*
 * Draws the Excel menu and acts on its keys. The menu step labels the keys and asks for input; the
 * input step ignores a picked point, offers a key to GlobalKey first, which takes those that are
 * not function keys for the host, and switches on what remains. Import, export and the defaults
 * dialog are called directly from that switch, while S0 pops the state to leave the menu.
 */
#include "macro/interaction/excel_menu.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/import_spaces.h"
#include "macro/interaction/requests.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

void excelKey(MacroLocals& l) {
  switch (FunctionKey(l)) {
    case fkey::F1:
      ImportSpaces(l);
      return;
    case fkey::F3:
      ui::ExportSpaces();
      return;
    case fkey::S8:
      ui::ExcelDefaultsDialog();
      return;
    case fkey::S0:
      PopState(l);
      return;
    default:
      Beep();
      return;
  }
}

}  // namespace

std::int32_t ExcelMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(29);
  const str255 empty{};
  host().wrtmsg(&empty);
  SetKeyLabel(fkey::F1, 28);
  SetKeyLabel(fkey::F3, 30);
  SetKeyLabel(fkey::S8, 73);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  return RequestPoint(l);
}

void ExcelMenuInput(MacroLocals& l) {
  if (!l.InputResult.gotkey) return;
  if (!GlobalKey(l, l.InputResult.key)) excelKey(l);
}

}  // namespace arvena::interaction
