#include "macro/interaction/outline_states.h"

#include <vector>

#include "macro/geometry/entity_in_outline.h"
#include "macro/geometry/outline_checks.h"
#include "macro/geometry/outline_shapes.h"
#include "macro/geometry/voids.h"
#include "macro/host/current_layer.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/create_space.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/requests.h"
#include "macro/interaction/shared_states.h"

namespace arvena::interaction {

namespace {

using namespace outline_state;
using geometry::Quad;

constexpr std::int32_t kSelectionSet = 10;
constexpr std::int32_t kAngleEntry = 748;
constexpr std::int32_t kMarkerPixels = 5;
constexpr std::int32_t kMarkerColour = 1;

constexpr int kLabelExit = 20;

bool isVoidState(std::int32_t s) {
  return s >= VoidRectangle && s <= VoidTypedHeight;
}

// A key given in an outline state: the host's keys go to it. True when the key was the host's.
bool hostKey(MacroLocals& l) {
  return GlobalKey(l, l.InputResult.key);
}

// The space that receives a void is shown again as it now is, the selection made while the void
// was entered is cleared, and the main menu follows, whichever way the void was entered.
void finishVoid(MacroLocals& l) {
  host().ssClear(kSelectionSet);
  entity fresh{};
  if (host().ent_get(&fresh, l.Ent.addr)) l.Ent = fresh;
  host().ent_draw(&l.Ent, 1);
  for (int i = 0; i < kStateHistoryDepth && l.State != kMainMenuState; ++i) PopState(l);
}

// Makes the space, or adds the void, from a drawn outline of corners: Done when it was made,
// Failed when it was not (the dialog cancelled, the void refused), Rejected when the outline
// encloses nothing (its message; the state stays as it is).
enum class Outcome { Rejected, Failed, Done };
Outcome takeCorners(MacroLocals& l, const Quad& corners, bool forVoid) {
  if (geometry::IsDegenerate(corners)) {
    MessageError(kMsgOutlineNoArea);
    return Outcome::Rejected;
  }
  if (forVoid) {
    geometry::MakeClosedOutline(l.Ent2, corners);
    return AddVoidToSpace(l) ? Outcome::Done : Outcome::Failed;
  }
  geometry::MakeClosedOutline(l.Ent, corners);
  return CreateSpace(l, true) ? Outcome::Done : Outcome::Failed;
}

void clearPrompt() {
  const str255 empty{};
  host().wrtmsg(&empty);
}

void popTimes(MacroLocals& l, int n) {
  for (int i = 0; i < n; ++i) PopState(l);
}

// ---- rectangle by two corners (2, 43) ----

void rectangleKey(MacroLocals& l, bool forVoid) {
  const std::int32_t fn = FunctionKey(l);
  if (LayerKey(l, fn)) return;
  switch (fn) {
    case fkey::F8:
      l.Corner = geometry::rect_corner::UpperLeft;
      l.TypedWidth = 0.0;
      l.TypedHeight = 0.0;
      PushState(l, forVoid ? VoidTypedWidth : TypedWidth);
      return;
    case fkey::S0:
      host().rubbx_off();
      PopState(l);
      if (forVoid) host().unhilite_all(0, 1, 0);
      return;
    default:
      Beep();
  }
}

// ---- typed rectangle (10, 11, 47, 48) ----

void typedSizeKey(MacroLocals& l, bool forVoid) {
  const std::int32_t fn = FunctionKey(l);
  switch (fn) {
    case fkey::F1:
    case fkey::F2:
    case fkey::F3:
    case fkey::F4:
      l.Corner = static_cast<std::uint8_t>(fn);
      return;
    case fkey::F7:
    case fkey::F8:
      if (l.DefCntr && !forVoid)
        l.SizeInside = fn == fkey::F7;
      else
        Beep();
      return;
    case fkey::F10:
      PushState(l, TypedAngle);
      return;
    case fkey::S0:
      if (l.State == TypedWidth || l.State == VoidTypedWidth) host().mark_clear();
      PopState(l);
      return;
    default:
      Beep();
  }
}

// ---- three points (4, 5, 45, 46) ----

bool isOppositeSideState(std::int32_t s) {
  return s == OppositeSide || s == VoidOppositeSide;
}

// The first side, from Pnt1 to Pnt2, shown while the third point is asked for: a line drawn into
// the display list only, never into the drawing. Erasing it removes the display-list images of
// records outside the drawing.
void showFirstSide(const MacroLocals& l, bool on) {
  entity line{};
  host().ent_init(&line, entlin);
  line.u.lin.pt1 = l.Pnt1;
  line.u.lin.pt2 = l.Pnt2;
  host().ent_draw_dl(&line, on ? 1 : 0, true);
}

void threePointKey(MacroLocals& l, bool forVoid, bool second) {
  switch (FunctionKey(l)) {
    case fkey::F4:
      PushState(l, kTangentState);
      return;
    case fkey::S0:
      if (second) showFirstSide(l, false);
      host().rubln_off();
      SetCurrentLayerAngle(l.SavedLayerAngle);
      PopState(l);
      if (forVoid && !second) host().unhilite_all(0, 1, 0);
      return;
    default:
      Beep();
  }
}

}  // namespace

void EraseFirstSide(const MacroLocals& l) {
  if (isOppositeSideState(l.State)) showFirstSide(l, false);
}

int OutlineFaultMessage(const entity& outline) {
  switch (geometry::CheckOutline(outline)) {
    case geometry::OutlineFault::NotClosed:
      return kMsgOutlineNotClosed;
    case geometry::OutlineFault::NoArea:
      return kMsgOutlineNoArea;
    case geometry::OutlineFault::CrossesItself:
      return kMsgOutlineCrosses;
    case geometry::OutlineFault::None:
      break;
  }
  return 0;
}

bool AddVoidToSpace(MacroLocals& l) {
  if (const int msg = OutlineFaultMessage(l.Ent2)) {
    MessageError(msg);
    return false;
  }
  entity space{};
  if (!host().ent_get(&space, l.Ent.addr)) return false;
  l.Ent = space;
  if (!geometry::EntityInPln(l.Ent2, l.Ent)) {
    MessageError(kMsgVoidOutside);
    return false;
  }
  if (!geometry::AddVoid(l.Ent, l.Ent2)) return false;
  UpdateSpace(l);
  return true;
}

std::int32_t RectangleMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(61);
  SetLayerKeys();
  SetKeyLabel(fkey::F8, 21);
  SetKeyLabel(fkey::S0, kLabelExit);
  host().lblson(0);
  ShowPrompt(isVoidState(l.State) ? 28 : 12);
  host().rubbx_on(&l.Pnt1);
  return RequestPoint(l);
}

void RectangleInput(MacroLocals& l) {
  const bool forVoid = isVoidState(l.State);
  if (l.InputResult.gotkey) {
    if (!hostKey(l)) rectangleKey(l, forVoid);
    return;
  }
  const Quad corners = geometry::RectangleByCorners(l.Pnt1, l.InputResult.pnt);
  const Outcome o = takeCorners(l, corners, forVoid);
  if (o == Outcome::Rejected) return;
  host().rubbx_off();
  if (forVoid) {
    host().unhilite_all(0, 1, 0);
    finishVoid(l);
  } else if (o == Outcome::Failed) {
    PopState(l);
  }
}

std::int32_t TypedSizeMenu(MacroLocals& l) {
  const bool width = l.State == TypedWidth || l.State == VoidTypedWidth;
  host().Lblsinit();
  host().mark_clear();
  host().mark_pnt(&l.Pnt1, kMarkerPixels, kMarkerColour);
  for (std::int32_t k = fkey::F1; k <= fkey::F4; ++k) SetKeyToggle(k, 238 + k, l.Corner == k);
  if (l.DefCntr) {
    SetKeyToggle(fkey::F7, 363, l.SizeInside);
    SetKeyToggle(fkey::F8, 364, !l.SizeInside);
  }
  SetKeyToggle(fkey::F10, 62, l.RectAngle != 0.0);
  SetKeyLabel(fkey::S0, kLabelExit);
  host().lblson(0);
  ShowPrompt(width ? 115 : 116);
  return RequestDistance(l, width ? l.TypedWidth : l.TypedHeight);
}

void TypedSizeInput(MacroLocals& l) {
  const bool forVoid = isVoidState(l.State);
  if (l.InputResult.gotkey) {
    if (!hostKey(l)) typedSizeKey(l, forVoid);
    return;
  }
  const bool addWall = l.DefCntr && !l.SizeInside && !forVoid;
  if (l.State == TypedWidth || l.State == VoidTypedWidth) {
    if (addWall) l.TypedWidth += l.WalWidth;
    PushState(l, forVoid ? VoidTypedHeight : TypedHeight);
    return;
  }
  if (addWall) l.TypedHeight += l.WalWidth;
  const Quad corners =
      geometry::RectangleFromCorner(l.Pnt1, l.Corner, l.TypedWidth, l.TypedHeight, l.RectAngle);
  clearPrompt();
  const Outcome o = takeCorners(l, corners, forVoid);
  if (o == Outcome::Rejected) return;
  host().mark_clear();
  if (forVoid)
    finishVoid(l);
  else if (o == Outcome::Failed)
    popTimes(l, 3);  // a space made has left these states already
}

std::int32_t TypedAngleMenu(MacroLocals& l) {
  host().Lblsinit();
  host().lblson(0);
  ShowPrompt(178);
  return RequestAngle(l, l.RectAngle, kAngleEntry);
}

void TypedAngleInput(MacroLocals& l) {
  PopState(l);
}

std::int32_t PolylineMenu(MacroLocals& l) {
  entity& target = isVoidState(l.State) ? l.Ent2 : l.Ent;
  const Point first{l.Pnt1.x, l.Pnt1.y, host().zbase()};
  geometry::MakeClosedOutline(target, std::vector<Point>{first});
  target.u.pln.closed = 0;
  // The host's polyline input starts from the vertex given.
  l.PlinOpts[0] = 1;
  l.PlinOpts[1] = 0;
  l.PlinOpts[2] = 0;
  l.PlinOpts[3] = 0;
  host().Lblsinit();
  return RequestPolyline(l, target);
}

void PolylineInput(MacroLocals& l) {
  const bool forVoid = isVoidState(l.State);
  if (!l.InputResult.cancelled) {
    entity& target = forVoid ? l.Ent2 : l.Ent;
    target.u.pln.closed = 1;
    if (forVoid) {
      AddVoidToSpace(l);
    } else if (const int msg = OutlineFaultMessage(target)) {
      MessageError(msg);
    } else if (CreateSpace(l, true)) {
      return;  // the space made has left this state already
    }
  }
  if (forVoid) {
    host().rubln_off();
    finishVoid(l);
    return;
  }
  PopState(l);
}

std::int32_t ThreePointMenu(MacroLocals& l) {
  const bool second = isOppositeSideState(l.State);
  host().Lblsinit();
  ShowMenuTitle(63);
  SetKeyLabel(fkey::F4, 64);
  SetKeyLabel(fkey::S0, kLabelExit);
  host().lblson(0);
  if (second) {
    ShowPrompt(11);
    SetCurrentLayerAngle(host().angle(&l.Pnt1, &l.Pnt2));
    // Shown again on every return to this menu (after the tangent menu, a host key, a refused
    // point), so it is taken away first and never stands twice.
    showFirstSide(l, false);
    showFirstSide(l, true);
    host().rubln_on(&l.Pnt2);
  } else {
    ShowPrompt(10);
    host().rubln_on(&l.Pnt1);
    l.SavedLayerAngle = CurrentLayerAngle();
  }
  return RequestPoint(l);
}

void ThreePointInput(MacroLocals& l) {
  const bool forVoid = isVoidState(l.State);
  const bool second = isOppositeSideState(l.State);
  if (l.InputResult.gotkey) {
    if (!hostKey(l)) threePointKey(l, forVoid, second);
    return;
  }
  if (!second) {
    l.Pnt2 = l.InputResult.pnt;
    PushState(l, forVoid ? VoidOppositeSide : OppositeSide);
    return;
  }
  showFirstSide(l, false);
  SetCurrentLayerAngle(l.SavedLayerAngle);
  const Quad corners = geometry::ParallelogramByThreePoints(l.Pnt1, l.Pnt2, l.InputResult.pnt);
  l.RectAngle = host().angle(&l.Pnt1, &l.Pnt2);
  const Outcome o = takeCorners(l, corners, forVoid);
  if (o == Outcome::Rejected) return;
  host().rubln_off();
  if (forVoid) {
    if (o == Outcome::Failed) return;
    finishVoid(l);
    return;
  }
  if (o == Outcome::Failed) popTimes(l, 2);
}

}  // namespace arvena::interaction
