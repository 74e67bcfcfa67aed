/*
 * Picks a space and adds voids to it. PickSpaceForVoid has to come first: it puts the space in
 * l.Ent, which AddVoidToSpace later reads, and enters the void menu. There a key changes how the
 * void is outlined, and a point either starts one of the outline states with l.Pnt1 as its first
 * point or takes an existing polyline at once.
 */
#include "macro/interaction/void_states.h"

#include <string>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/outline_states.h"
#include "macro/interaction/pick_polyline.h"
#include "macro/interaction/requests.h"
#include "macro/model/settings.h"
#include "macro/spaces/pick_space.h"

namespace arvena::interaction {

namespace {

constexpr std::int32_t kSelectionSet = 10;
constexpr int kMsgNoSpace = 29;
constexpr const char* kVoidModeSetting = "QvzrVInptMod";

struct VoidModeKey {
  std::int32_t key;
  int label;
  std::int32_t mode;
};
constexpr VoidModeKey kVoidModeKeys[] = {{fkey::F1, 1, input_mode::Rectangle},
                                         {fkey::F2, 2, input_mode::Polyline},
                                         {fkey::F3, 18, input_mode::ThreePoints},
                                         {fkey::F7, 5, input_mode::Existing}};

// True only when the attribute was found and stored under its new name, so the caller knows
// whether there is something to rename back.
bool renameAttribute(entity& e, const char* from, const char* to) {
  attrib a{};
  const str12 name = dcal::make<str12>(from);
  if (!host().atr_entfind(&e, &name, &a)) return false;
  dcal::assign(a.name, to);
  return host().atr_update(&a) != 0;
}

// Highlights the space; its fill is parked under another name meanwhile, so the highlight shows
// the outline and not a filled area.
void highlightSpace(entity& space) {
  const bool filled = renameAttribute(space, "DC_FILL", "ZR_FILL");
  host().hi_lite(true, &space, true, true);
  if (filled) renameAttribute(space, "ZR_FILL", "DC_FILL");
}

void voidKey(MacroLocals& l) {
  const std::int32_t fn = FunctionKey(l);
  for (const auto& k : kVoidModeKeys)
    if (k.key == fn) l.VoidInputMode = k.mode;
  if (fn == fkey::F6) ToggleLayerSearchFlag();
  if (fn == fkey::S0) {
    host().unhilite_all(0, 1, 0);
    host().ssClear(kSelectionSet);
    PopState(l);
  }
  // Saved after every key that gets here, also when the mode did not change.
  model::SaveInt(kVoidModeSetting, l.VoidInputMode);
}

void voidPoint(MacroLocals& l) {
  l.Pnt1 = l.InputResult.pnt;
  switch (l.VoidInputMode) {
    case input_mode::Rectangle:
      PushState(l, outline_state::VoidRectangle);
      return;
    case input_mode::Polyline:
      PushState(l, outline_state::VoidPolyline);
      return;
    case input_mode::ThreePoints:
      PushState(l, outline_state::VoidFirstSide);
      return;
    default:
      break;
  }
  // Reached for an existing polyline, which needs no further points. A miss beeps, and a refused
  // outline also stays in this state, so another point can be given.
  if (!PickPolyline(l, l.Pnt1, l.Ent2, true)) {
    Beep();
    return;
  }
  if (!AddVoidToSpace(l)) return;
  PopState(l);
  host().ssClear(kSelectionSet);
  host().ent_draw(&l.Ent, 1);
}

}  // namespace

void PickSpaceForVoid(MacroLocals& l) {
  std::string tag;
  // The void state is entered only with a space in hand; otherwise the message is shown and the
  // current state stays.
  if (!model::PickSpace(l.Pnt1, false, false, tag, l.Ent)) {
    ShowErrorLine(kMsgNoSpace);
    return;
  }
  PushState(l, kVoidState);
  highlightSpace(l.Ent);
}

std::int32_t VoidMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(4);
  for (const auto& k : kVoidModeKeys) SetKeyToggle(k.key, k.label, l.VoidInputMode == k.mode);
  if (l.VoidInputMode == input_mode::Existing) SetKeyToggle(fkey::F6, 130, LayerSearchFlag());
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(97);
  return RequestPoint(l);
}

void VoidMenuInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    // Host keys are offered first, so voidKey sees only the keys that GlobalKey did not take.
    if (!GlobalKey(l, l.InputResult.key)) voidKey(l);
    return;
  }
  voidPoint(l);
}

}  // namespace arvena::interaction
