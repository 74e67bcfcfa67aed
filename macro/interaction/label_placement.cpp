/*
 * Lets the user place a new space's label by hand. The placement step drags the label from
 * LabelPnt to the picked point; then either the placement finishes or, with TurnAfterPlace on, the
 * angle step turns the label about that point. Both steps end through finish, which closes the
 * placement and pops the state once.
 */
#include "macro/interaction/label_placement.h"

#include <numbers>

#include "macro/geometry/tolerance.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/requests.h"
#include "macro/interaction/shared_states.h"
#include "macro/labels/space_label.h"

namespace arvena::interaction {

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr int kPromptPlaceLabel = 93;

void finish(MacroLocals& l) {
  labels::FinishLabelPlacement(l);
  PopState(l);
}

void placementKey(MacroLocals& l) {
  const std::int32_t fn = FunctionKey(l);
  if (LayerKey(l, fn)) return;
  switch (fn) {
    case fkey::F7:
    case fkey::F8: {
      const bool turn = fn == fkey::F7;
      // F7 works only on an unturned label and F8 only on a turned one, so repeated presses cannot
      // add up to a half turn.
      if (turn == l.LabelTurned) {
        Beep();
        return;
      }
      labels::TurnLabelGroup(l, turn ? kQuarterTurn : -kQuarterTurn);
      l.LabelTurned = turn;
      return;
    }
    case fkey::F10:
      l.TurnAfterPlace = !l.TurnAfterPlace;
      return;
    case fkey::S0:
      finish(l);
      return;
    default:
      Beep();
  }
}

}  // namespace

std::int32_t LabelPlacementMenu(MacroLocals& l) {
  host().dragModeMove(&l.LabelDrag, &l.LabelPnt);
  host().Lblsinit();
  ShowMenuTitle(31);
  SetLayerKeys();
  SetKeyLabel(fkey::S0, 132);
  SetKeyToggle(fkey::F10, 133, l.TurnAfterPlace);
  if (l.LabelTurned)
    SetKeyLabel(fkey::F8, 224);
  else
    SetKeyLabel(fkey::F7, 223);
  host().lblson(0);
  ShowPrompt(kPromptPlaceLabel);
  return RequestPoint(l);
}

void LabelPlacementInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) placementKey(l);
    return;
  }
  const Point target = l.InputResult.pnt;
  labels::MoveLabelGroup(l, l.LabelPnt, target, false);
  // The angle step drags and measures about LabelPnt, so it must hold the new place before the
  // state changes. The state is replaced, not pushed, which is why one pop in finish suffices.
  l.LabelPnt = target;
  if (l.TurnAfterPlace)
    l.State = kLabelAngleState;
  else
    finish(l);
}

std::int32_t LabelAngleMenu(MacroLocals& l) {
  host().dragModeRot(&l.LabelDrag, &l.LabelPnt);
  host().Lblsinit();
  SetKeyLabel(fkey::S0, 134);
  host().lblson(0);
  ShowPrompt(kPromptPlaceLabel);
  return RequestPoint(l);
}

void LabelAngleInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0)
      finish(l);
    else
      Beep();
    return;
  }
  const Point p = l.InputResult.pnt;
  // A point on the pivot gives no direction to measure, so the step stays and waits for another.
  if (geometry::SamePoint(p, l.LabelPnt)) {
    Beep();
    return;
  }
  labels::TurnLabelGroup(l, host().angle(&l.LabelPnt, &p));
  finish(l);
}

}  // namespace arvena::interaction
