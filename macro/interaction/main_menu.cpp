/*
 * Shows the main menu and turns the answer into an input mode, a sub-menu, a dialog or a new
 * space. MainMenu sets up the keys, the prompt and the point request; MainMenuInput then sends
 * keys to keyInput and points to pointInput. l.InputMode ties the two together: keys set it, and
 * it decides what a point does. The picked point is kept in l.Pnt1, where the outline states and
 * the contour and polyline searches begin.
 */
#include "macro/interaction/main_menu.h"

#include "contract/short_string.hpp"
#include "macro/geometry/contour_search.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/all_rooms.h"
#include "macro/interaction/create_space.h"
#include "macro/interaction/excel_menu.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/outline_states.h"
#include "macro/interaction/pick_polyline.h"
#include "macro/interaction/requests.h"
#include "macro/interaction/state_table.h"
#include "macro/interaction/void_states.h"
#include "macro/labels/label_refresh.h"
#include "macro/model/settings.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

constexpr std::int32_t kEndState = 0;
constexpr std::int32_t kEditMenu = 23;
constexpr std::int32_t kReportsMenu = 26;
constexpr std::int32_t kDetailsMenu = 35;
constexpr std::int32_t kLeaderMenu = 36;
constexpr std::int32_t kLabelsMenu = 51;
constexpr std::int32_t kSelectionSet = 10;
constexpr int kAllRoomsLabel = 367;

constexpr const char* kInputModeSetting = "QvzrInptMode";

// The keys of the input modes: function key, label, mode.
struct ModeKey {
  std::int32_t key;
  int label;
  std::int32_t mode;
};
// This one table drives the key handling, the toggles on the menu and the check for known modes. A
// mode without a row here cannot be chosen by key, and MainMenu replaces it with Rectangle.
constexpr ModeKey kModeKeys[] = {
    {fkey::F1, 1, input_mode::Rectangle},    {fkey::F2, 2, input_mode::Polyline},
    {fkey::F3, 18, input_mode::ThreePoints}, {fkey::F4, 3, input_mode::Contour},
    {fkey::F5, 4, input_mode::AddVoid},      {fkey::F7, 5, input_mode::Existing},
};

bool knownInputMode(std::int32_t m) {
  for (const auto& k : kModeKeys)
    if (k.mode == m) return true;
  return false;
}

// The prompt numbers do not follow the mode numbers: Contour is mode 6 but has prompt 3.
int promptOf(std::int32_t mode) {
  switch (mode) {
    case input_mode::Polyline:
      return 2;
    case input_mode::Contour:
      return 3;
    case input_mode::Existing:
      return 4;
    case input_mode::AddVoid:
      return 5;
    default:
      return 1;  // the two rectangle modes
  }
}

void setInputMode(MacroLocals& l, std::int32_t mode) {
  l.InputMode = mode;
  model::SaveInt(kInputModeSetting, mode);
}

void unhighlightAll() {
  host().unhilite_all(0, 1, 0);
}

void openReportsMenu(MacroLocals& l) {
  // EnterMenu can refuse, and then the highlights, the selection set and the report selection stay
  // as they were.
  if (!EnterMenu(l, kReportsMenu)) return;
  unhighlightAll();
  host().ssClear(kSelectionSet);
  l.ReportSel.mode = report_selection_mode::None;
}

void keyInput(MacroLocals& l) {
  const std::int32_t fn = FunctionKey(l);
  // Mode keys are looked up first and return at once, so the switch below handles only the
  // remaining keys.
  for (const auto& k : kModeKeys) {
    if (k.key != fn) continue;
    setInputMode(l, k.mode);
    if (k.mode == input_mode::AddVoid) {
      // Clears the size left by an earlier typed rectangle, so that it is not carried over into
      // the void.
      l.TypedWidth = 0.0;
      l.TypedHeight = 0.0;
    }
    return;
  }
  switch (fn) {
    case fkey::F6:
      if (l.InputMode >= input_mode::ThreePoints)
        ToggleLayerSearchFlag();
      else
        Beep();
      return;
    case fkey::F8:
      if (l.InputMode == input_mode::Contour)
        EnterMenu(l, kAllRoomsState);
      else
        Beep();
      return;
    case fkey::F9:
      EnterMenu(l, kEditMenu);
      return;
    case fkey::F10:
      EnterMenu(l, kLabelsMenu);
      return;
    case fkey::S2:
      openReportsMenu(l);
      return;
    case fkey::S3:
      EnterMenu(l, kExcelMenuState);
      return;
    case fkey::S4:
      EnterMenu(l, kDetailsMenu);
      return;
    case fkey::S6:
      ui::ShowSettingsDialog();
      return;
    case fkey::S8:
      EnterMenu(l, kLeaderMenu);
      return;
    case fkey::S9:
      ui::ShowAboutDialog();
      return;
    case fkey::S0:
      // The exit is a state too: 0 is pushed, and the menu is not popped.
      PushState(l, kEndState);
      return;
    default:
      Beep();
      return;
  }
}

// Contour mode: the room around the point is traced with the panel's values and becomes a space;
// when it does not, the traced outline goes again.
void spaceByContour(MacroLocals& l) {
  // Both branches come before ContourSearch, which takes l.MaxOpening and l.ContourThick as they
  // stand at that moment. Without a view window around the point there is nothing to measure in,
  // and the panel's values are used.
  if (const auto around = geometry::ViewWindowAround(l.Pnt1)) {
    // The first click in a drawing that never stored the settings reads them from its walls.
    StoreMeasuredSettings(l, SettleContourSettings(l, *around));
  } else {
    ui::TakeContourPanelValues(l);
  }
  if (!geometry::ContourSearch(l.Pnt1, l.Ent, l.MaxOpening, l.ContourThick)) return;
  host().ent_draw(&l.Ent, 1);
  if (CreateSpace(l, false)) return;
  host().ent_draw(&l.Ent, 0);
  host().ent_del(&l.Ent);
}

// Existing-polyline mode: the polyline nearest the point, when it is a sound outline.
void spaceFromPolyline(MacroLocals& l) {
  bool planner = false;
  if (!PickPolyline(l, l.Pnt1, l.Ent, false, &planner)) return;
  // Zero means no fault. A faulty polyline only brings up its message and is left as it is,
  // because it was picked and not made here.
  if (const int msg = OutlineFaultMessage(l.Ent)) {
    MessageError(msg);
    return;
  }
  CreateSpace(l, false, planner);
}

// A point starts a new space in the current input mode.
void pointInput(MacroLocals& l) {
  unhighlightAll();
  // Set before a state is entered, because the outline menus start from it: RectangleMenu, for
  // one, anchors its rubber box at Pnt1.
  l.Pnt1 = l.InputResult.pnt;
  switch (l.InputMode) {
    case input_mode::Rectangle:
    case input_mode::Polyline:
    case input_mode::ThreePoints:
      // For these three modes the mode number is also the state number, so Rectangle, 2, enters
      // state 2. Renumbering one without the other would open the wrong state.
      EnterMenu(l, l.InputMode);
      return;
    case input_mode::Contour:
      spaceByContour(l);
      return;
    case input_mode::Existing:
      spaceFromPolyline(l);
      return;
    case input_mode::AddVoid:
      PickSpaceForVoid(l);
      return;
    default:
      Beep();
      return;
  }
}

}  // namespace

bool LayerSearchFlag() {
  // Without host flags the search flag reads as off, and toggling it does nothing.
  const savevar* sv = host().PGSavevar();
  return sv != nullptr && sv->lyrsearch != 0;
}

void ToggleLayerSearchFlag() {
  if (savevar* sv = host().PGSavevar()) sv->lyrsearch = sv->lyrsearch ? 0 : 1;
}

std::int32_t MainMenu(MacroLocals& l) {
  labels::RefreshPendingLabels(l);
  const str255 name = dcal::make<str255>("Arvena");
  host().wrtlvl(&name);
  // A mode the menu has no key for (a damaged setting) would send the first point to an
  // unrelated state: such a mode shows and works as the two-corner rectangle.
  if (!knownInputMode(l.InputMode)) l.InputMode = input_mode::Rectangle;
  // With DefCntr set, contour mode is not offered and Rectangle takes its place. Both corrections
  // change l.InputMode only; the stored setting stays until a mode key is pressed. They come
  // before the labels, so that the marked key and the prompt agree with what a point will do.
  if (l.DefCntr && l.InputMode == input_mode::Contour) l.InputMode = input_mode::Rectangle;
  host().Lblsinit();
  ShowMenuTitle(9);
  for (const auto& k : kModeKeys) {
    if (k.mode == input_mode::Contour && l.DefCntr) continue;
    SetKeyToggle(k.key, k.label, l.InputMode == k.mode);
  }
  // The comparison relies on the order of the mode numbers: Contour, Existing and AddVoid, 6 to 8,
  // lie above ThreePoints, 4.
  if (l.InputMode > input_mode::ThreePoints) SetKeyToggle(fkey::F6, 130, LayerSearchFlag());
  if (l.InputMode == input_mode::Contour) SetKeyLabel(fkey::F8, kAllRoomsLabel);
  SetKeyLabel(fkey::F9, 10);
  SetKeyLabel(fkey::F10, 59);
  SetKeyLabel(fkey::S2, 17);
  SetKeyLabel(fkey::S3, 29);
  SetKeyLabel(fkey::S4, 131);
  SetKeyLabel(fkey::S6, 8);
  SetKeyLabel(fkey::S8, 13);
  SetKeyLabel(fkey::S9, 19);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(promptOf(l.InputMode));
  return RequestPoint(l);
}

void MainMenuInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    // GlobalKey has first call on a key, and one it reports as handled does not reach keyInput,
    // where it could set off a beep.
    if (GlobalKey(l, l.InputResult.key)) return;
    keyInput(l);
    return;
  }
  pointInput(l);
}

}  // namespace arvena::interaction
