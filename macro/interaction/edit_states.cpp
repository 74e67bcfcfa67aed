/*
 * Runs the edit menu as a small state machine on MacroLocals: a Menu function sets the keys and
 * prompt and returns a request, and the matching Input function handles the key, point or value
 * that comes back. A point picked in the edit menu puts the space into l.Ent, and the operation in
 * EditSel then either acts at once or pushes a state that works on with l.Ent, Pnt1 and
 * PickedVertex. The drag and label states also share the host's selection set kFamilySet, which
 * must be filled before they are entered and is emptied when they end. Edits to the outline, the
 * size or the number finish by recalculating the space, so that its labels follow.
 */
#include "macro/interaction/edit_states.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/outline_edit.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/entity_snapshot.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/host/state_history.h"
#include "macro/interaction/copy_states.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/requests.h"
#include "macro/interaction/shared_states.h"
#include "macro/labels/label_find.h"
#include "macro/labels/space_label.h"
#include "macro/model/settings.h"
#include "macro/model/space_flags.h"
#include "macro/model/space_tag.h"
#include "macro/record/space_record.h"
#include "macro/spaces/copy_family.h"
#include "macro/spaces/pick_space.h"
#include "macro/spaces/space_family.h"
#include "macro/spaces/turn_space.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

constexpr const char* kEditSelSetting = "QvzrEditSel";
constexpr std::int32_t kAngleEntry = 748;
// Used twice, as the limit handed to the text request and as the cut in copyNumber, and it must
// not exceed what a str9 holds.
constexpr std::int32_t kNumberLength = 9;

constexpr int kMsgNoSpace = 29;
constexpr int kMsgNoOperation = 30;
constexpr int kMsgTurnAngle = 31;
constexpr int kMsgNotARectangle = 40;
constexpr int kMsgLabelPosition = 37;
constexpr int kMsgLabelTurnBy = 38;
constexpr int kMsgLabelTurnTo = 39;
constexpr int kMsgStepPoint = 51;
constexpr int kMsgNotStraightCorner = 52;
constexpr int kMsgNoVertex = 53;
constexpr int kMsgStepOffSides = 54;
constexpr int kMsgNewVertex = 58;
constexpr int kMsgNumber = 59;
constexpr int kMsgNumberPick = 60;
constexpr int kMsgLockedLayer = 127;
constexpr int kMsgNewPosition = 166;
constexpr int kMsgTooFewCorners = 184;
constexpr int kMsgEditCrosses = 185;
constexpr int kMsgEditVoidOutside = 186;

// The edit operations: the number kept in EditSel, its key, label and prompt.
namespace op {
// selectOperation writes these values to the settings, so they must stay fixed for a saved
// selection to keep its meaning. 0 is left free and stands for no operation chosen.
constexpr std::int16_t Move = 1, Copy = 2, Turn = 3, QuarterTurn = 4, Label = 5, Resize = 8,
                       StepCorner = 9, MoveVertex = 10, DeleteVertex = 11, AddVertex = 12,
                       DeleteVoid = 13, Properties = 15, Renumber = 16;
}  // namespace op

// One row serves both the drawing of the menu and the lookup of a pressed key, so the two cannot
// disagree. label and prompt are message numbers. A new row also needs a case in editPoint, or
// picking a point with it does nothing.
struct Operation {
  std::int16_t number;
  std::int32_t key;
  int label;
  int prompt;
};
constexpr Operation kOperations[] = {
    {op::Move, fkey::F1, 33, 42},         {op::Copy, fkey::F2, 34, 43},
    {op::Turn, fkey::F3, 35, 44},         {op::QuarterTurn, fkey::F4, 36, 44},
    {op::Label, fkey::F5, 37, 45},        {op::Resize, fkey::F8, 38, 46},
    {op::StepCorner, fkey::F9, 39, 41},   {op::MoveVertex, fkey::F10, 40, 47},
    {op::DeleteVertex, fkey::S1, 65, 56}, {op::AddVertex, fkey::S2, 66, 57},
    {op::DeleteVoid, fkey::S3, 67, 50},   {op::Properties, fkey::S5, 42, 48},
    {op::Renumber, fkey::S6, 43, 49},
};

// Gives nullptr for 0, the value left when an operation has been switched off, and for any number
// without a row. Callers have to test for it.
const Operation* operationOf(std::int16_t number) {
  for (const auto& o : kOperations)
    if (o.number == number) return &o;
  return nullptr;
}

void unhighlight() {
  host().unhilite_all(0, 1, 0);
}

}  // namespace

// The whole set is read into a list before anything is changed, so callers can move or delete
// members without disturbing the walk from one address to the next. Members that cannot be read
// are left out. The entries are copies: a change reaches the drawing through ent_update.
std::vector<entity> FamilySetMembers() {
  std::vector<entity> out;
  mode_type m{};
  host().mode_init(&m);
  host().mode_ss(&m, model::kFamilySet);
  for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
    entity e{};
    if (host().ent_get(&e, a)) out.push_back(e);
  }
  return out;
}

namespace {

std::vector<entity> familySet() {
  return FamilySetMembers();
}

// TurnSpace receives the label functions as callbacks. The lambdas are needed to select a form of
// LabelAngle, which is called with a list here and with a scan mode in labelAngle.
model::LabelGeometry labelGeometry() {
  return model::LabelGeometry{[](entity& space) { return labels::LabelMidpoint(space); },
                              [](std::vector<entity>& list) { return labels::LabelAngle(list); }};
}

}  // namespace

// Works from the stored entity rather than the caller's copy, which may be out of date. When the
// entity or its record cannot be read, it returns quietly and the labels stay as they are.
void RecalculateSpace(MacroLocals& l, entity& space) {
  if (!host().ent_get(&space, space.addr)) return;
  model::StandardAtr rec{};
  if (!model::ReadSpaceAtr(space, rec)) return;
  labels::UpdateSpaceLabels(l, space, rec, false);
  // Read once more so that the caller goes on with the entity as it stands after the label update.
  host().ent_get(&space, space.addr);
}

namespace {

void updateSpace(MacroLocals& l, entity& space) {
  RecalculateSpace(l, space);
}

// After an outline edit: the companion follows the outline, then the space is recalculated.
void afterOutlineEdit(MacroLocals& l) {
  // Whatever the edit left in l.Ent, it is read afresh here, so that the companion is matched to
  // the stored outline and not to an earlier copy.
  host().ent_get(&l.Ent, l.Ent.addr);
  model::RefreshCompanion(l.Ent);
  updateSpace(l, l.Ent);
}

// Shows why an outline edit was refused; true when it was done.
bool reportEdit(geometry::EditResult r) {
  switch (r) {
    case geometry::EditResult::Done:
      return true;
    case geometry::EditResult::OffTheSides:
      ShowErrorLine(kMsgStepOffSides);
      break;
    case geometry::EditResult::TooFewVertices:
      ShowErrorLine(kMsgTooFewCorners);
      break;
    case geometry::EditResult::SelfCrossing:
      ShowErrorLine(kMsgEditCrosses);
      break;
    case geometry::EditResult::VoidOutside:
      ShowErrorLine(kMsgEditVoidOutside);
      break;
    case geometry::EditResult::NoVertex:
      ShowErrorLine(kMsgNoVertex);
      break;
    // The one refusal that gives neither a message nor a beep.
    case geometry::EditResult::NotAVoid:
      return false;
  }
  Beep();
  return false;
}

// Every member of the space's family lies on an ordinary layer.
bool onOrdinaryLayers(entity& space) {
  std::string tag;
  std::vector<entity> members;
  // A space without a family that can be found is judged by its own layer alone.
  if (!model::FindSpaceEntities(space, tag, members)) members = {space};
  for (const entity& m : members) {
    layer lyr{};
    // Kind -1 is the ordinary kind, and one member on a layer of another kind refuses the whole
    // family. A layer that cannot be read does not block the edit.
    if (host().lyr_get(m.lyr, &lyr) && lyr.lyrkind != -1) return false;
  }
  return true;
}

void selectOperation(MacroLocals& l, const Operation& o) {
  // Pressing the key of the chosen operation switches it off: with EditSel at 3, F3 makes it 0 and
  // the next point is answered with kMsgNoOperation. With EditSel at 1, F3 makes it 3.
  l.EditSel = l.EditSel == o.number ? 0 : o.number;
  model::SaveInt(kEditSelSetting, l.EditSel);
}

// The table is searched first, so the switch sees just the keys that belong to no operation.
void editKey(MacroLocals& l) {
  const std::int32_t fn = FunctionKey(l);
  for (const auto& o : kOperations) {
    if (o.key != fn) continue;
    selectOperation(l, o);
    return;
  }
  switch (fn) {
    case fkey::F6:
      ToggleLayerSearchFlag();
      return;
    case fkey::S8:
      // Pnt2 and PickedVertex are shared with the vertex edits, so they are reset before the copy
      // menu can see values left by one of those.
      l.Pnt2 = Point{0, 0, 0};
      l.PickedVertex = dcal::nilAddr();
      PushState(l, copy_state::Menu);
      return;
    case fkey::S0:
      PopState(l);
      return;
    default:
      Beep();
      return;
  }
}

void pickVertexToStep(MacroLocals& l, const Point& p) {
  pvrec v{};
  if (!geometry::FindVertexAt(l.Ent, p, false, geometry::PickTolerance(), v)) {
    ShowErrorLine(kMsgNoVertex);
    return;
  }
  // The exact corner replaces the picked point, as StepCornerInput later passes Pnt1 to the
  // geometry to say which corner is meant.
  l.Pnt1 = v.pnt;
  // A vertex record describes the side that leaves it, so the side arriving at the corner is
  // described by the previous vertex. Both have to be straight for a step to be cut.
  const pvrec w = geometry::PrevVertex(l.Ent, v);
  if (geometry::IsArcVertex(v) || geometry::IsArcVertex(w)) {
    ShowErrorLine(kMsgNotStraightCorner);
    return;
  }
  PushState(l, edit_state::StepCorner);
}

// The vertex is tried before the side: near a corner a pick lies within tolerance of both, and
// with the order reversed the corner could hardly be picked. Pnt1 keeps the pick itself and Pnt2
// the vertex found.
void pickVertexOrSide(MacroLocals& l, const Point& p) {
  l.Pnt1 = p;
  pvrec v{};
  const double t = geometry::PickTolerance();
  if (geometry::FindVertexAt(l.Ent, p, true, t, v)) {
    l.PickedVertex = v.addr;
    l.Pnt2 = v.pnt;
    PushState(l, edit_state::MoveVertex);
  } else if (geometry::FindSideAt(l.Ent, p, t, v)) {
    l.PickedVertex = v.addr;
    l.Pnt2 = v.pnt;
    PushState(l, edit_state::MoveSide);
  } else {
    ShowErrorLine(kMsgNoSpace);
  }
}

void deleteVertexAt(MacroLocals& l, const Point& p) {
  pvrec v{};
  if (!geometry::FindVertexAt(l.Ent, p, false, geometry::PickTolerance(), v)) {
    ShowErrorLine(kMsgNoVertex);
    return;
  }
  l.Pnt1 = v.pnt;
  // Deleting needs no further input, so it happens here without a state of its own. The companion
  // and labels are touched only when the deletion was done.
  if (reportEdit(geometry::DeleteVertex(l.Ent, v))) afterOutlineEdit(l);
}

void pickSideForVertex(MacroLocals& l, const Point& p) {
  l.Pnt1 = p;
  pvrec v{};
  if (!geometry::FindSideAt(l.Ent, p, geometry::PickTolerance(), v)) {
    ShowErrorLine(kMsgNoSpace);
    return;
  }
  // A side is remembered by the address of the vertex it starts from. AddVertexMenu reads that
  // vertex again for both ends of the side.
  l.PickedVertex = v.addr;
  PushState(l, edit_state::AddVertex);
}

void deleteVoidAt(MacroLocals& l, const Point& p) {
  l.Pnt1 = p;
  pvrec v{};
  if (!geometry::FindSideAt(l.Ent, p, geometry::PickTolerance(), v)) {
    ShowErrorLine(kMsgNoSpace);
    return;
  }
  if (reportEdit(geometry::DeleteVoid(l.Ent, v))) updateSpace(l, l.Ent);
}

// Puts the family (or a copy of it) into the family set and enters the drag state.
void startFamilyDrag(MacroLocals& l, const Point& p, model::FamilyCopy copy, bool highlight,
                     std::int32_t state) {
  // The base point of the drag: a move is measured from it, and a turn goes about it.
  l.Pnt1 = p;
  // saveFamilyBeforeTurn saves only into an empty list, so entries left from another drag would
  // keep this family from being saved.
  processState().familyBeforeTurn.clear();
  // The tag counter before copying: a cancelled copy puts it back.
  dcal::assign(l.EditText, model::CurrentTagCounter());
  entity companion{};
  // On failure no state is pushed, so the edit menu remains and the next point can start again.
  if (!model::CopySpaceFamily(l.Ent, copy, highlight, false, companion, false)) {
    Beep();
    return;
  }
  PushState(l, state);
}

void startResize(MacroLocals& l) {
  geometry::RectangleInfo rect;
  if (!geometry::ReadRectangle(l.Ent, rect)) {
    Beep();
    ShowErrorLine(kMsgNotARectangle);
    return;
  }
  // The present size becomes the proposal in the two distance requests, so accepting one unchanged
  // keeps that value.
  l.TypedWidth = rect.width;
  l.TypedHeight = rect.height;
  l.RectAngle = rect.angle;
  for (int i = 0; i < 4; ++i) l.ResizeInfo[i] = rect.corners[i];
  // Corner counts from 1 while ResizeInfo counts from 0, so corner 1 is ResizeInfo[0].
  l.Corner = 1;
  PushState(l, edit_state::ResizeWidth);
}

void editPoint(MacroLocals& l) {
  const Point p = l.InputResult.pnt;
  const Operation* o = operationOf(l.EditSel);
  if (o == nullptr) {
    ShowErrorLine(kMsgNoOperation);
    Beep();
    return;
  }
  std::string tag;
  // The two flags tell PickSpace how the point lies to the space: on the outline for moving or
  // adding a vertex, inside it for stepping or deleting a corner. The other operations set
  // neither.
  const bool onOutline = o->number == op::MoveVertex || o->number == op::AddVertex;
  const bool inside = o->number == op::StepCorner || o->number == op::DeleteVertex;
  if (!model::PickSpace(p, onOutline, inside, tag, l.Ent)) {
    ShowErrorLine(kMsgNoSpace);
    return;
  }
  // Tested before any case runs or pushes a state, so a refused space leaves the drawing, the
  // selection set and the state stack untouched.
  if (!onOrdinaryLayers(l.Ent)) {
    MessageInformation(kMsgLockedLayer);
    return;
  }
  switch (o->number) {
    case op::Move:
      startFamilyDrag(l, p, model::FamilyCopy::None, false, edit_state::Move);
      return;
    case op::Copy:
      startFamilyDrag(l, p, model::FamilyCopy::SameLayer, true, edit_state::Copy);
      return;
    case op::Turn:
      startFamilyDrag(l, p, model::FamilyCopy::None, true, edit_state::Turn);
      return;
    case op::QuarterTurn:
      // Turns about the picked point at once. No family set is filled and no state pushed, so
      // there is nothing to end afterwards.
      model::TurnSpace(l.Ent, p, std::numbers::pi / 2, true, labelGeometry());
      updateSpace(l, l.Ent);
      return;
    case op::Label:
      l.Pnt1 = p;
      // The set is filled with the label entities here, not with the whole family, because
      // moveLabel and turnLabel act on whatever the set holds.
      if (!model::CopySpaceFamily(l.Ent, model::FamilyCopy::None, true, false, l.Ent2, true)) {
        Beep();
        return;
      }
      // Stacked-fraction pieces are no family members: they join the set to move and turn
      // with their lines.
      for (entity& piece : labels::SpaceLabelFractionPieces(l.Ent))
        host().hi_lite(true, &piece, true, true);
      PushState(l, edit_state::Label);
      return;
    case op::Resize:
      startResize(l);
      return;
    case op::StepCorner:
      pickVertexToStep(l, p);
      return;
    case op::MoveVertex:
      pickVertexOrSide(l, p);
      return;
    case op::DeleteVertex:
      deleteVertexAt(l, p);
      return;
    case op::AddVertex:
      pickSideForVertex(l, p);
      return;
    case op::DeleteVoid:
      deleteVoidAt(l, p);
      return;
    case op::Properties:
      // Labels are recalculated only when the dialog reports a change to take over.
      if (ui::EditSpaceProperties(l.Ent)) updateSpace(l, l.Ent);
      return;
    case op::Renumber:
      PushState(l, edit_state::Renumber);
      return;
    default:
      return;
  }
}

bool turning(const MacroLocals& l) {
  return l.State == edit_state::Turn;
}

// Ends a drag: the set is emptied and the host's group closed.
void endFamilyDrag(MacroLocals& l) {
  // Cancelling restores the saved family before it comes here. After a finished move the saved
  // state is simply dropped, so that it cannot be written back later.
  processState().familyBeforeTurn.clear();
  host().rubln_off();
  host().ssClear(model::kFamilySet);
  host().stopgroup();
  unhighlight();
  PopState(l);
}

// In radians, about 0.0006 degrees.
constexpr double kAxisParallel = 1e-5;

// The space's sides run along the axes: its main direction lies within 1e-5 of 0, a quarter
// turn or a half turn.
bool axisParallel(const entity& space) {
  const double a = geometry::MainDirection(space);
  // A direction of 1.5708 is 0.0000037 away from a quarter turn and passes, while 1.571 is 0.0002
  // away and does not.
  for (double axis : {0.0, std::numbers::pi / 2, std::numbers::pi})
    if (std::abs(a - axis) <= kAxisParallel) return true;
  return false;
}

// The keys that drag from a corner of the extents of the companion outline (of the space when
// it has none): upper left, upper right, lower left, lower right.
struct DragCorner {
  std::int32_t key;
  int label;
  bool right;
  bool upper;
};
constexpr DragCorner kDragCorners[] = {{fkey::F7, 45, false, true},
                                       {fkey::F8, 46, true, true},
                                       {fkey::F9, 47, false, false},
                                       {fkey::F10, 48, true, false}};

// Moves only the base point and stays in the drag state. FamilyDragMenu then starts the drag again
// from the new Pnt1.
void dragFromCorner(MacroLocals& l, const DragCorner& c) {
  host().ent_get(&l.Ent, l.Ent.addr);
  entity outline{};
  if (!model::FindCompanion(l.Ent, outline)) outline = l.Ent;
  Point low{};
  Point high{};
  host().ent_extent(&outline, &low, &high);
  // The rubber line still hangs on the old base point, so it is taken off before Pnt1 changes. The
  // menu puts it on again for a move or copy.
  host().rubln_off();
  // The extents supply x and y, and the height of the earlier base point is kept. With extents
  // from (1, 2) to (5, 8), the upper left key gives (1, 8).
  l.Pnt1 = Point{c.right ? high.x : low.x, c.upper ? high.y : low.y, l.Pnt1.z};
}

// Turns the space by minus its main direction, so that its first straight side runs along the
// x axis, and ends the turn.
void squareUp(MacroLocals& l) {
  host().ent_get(&l.Ent, l.Ent.addr);
  // With a main direction of 0.3 the space is turned by -0.3 about Pnt1.
  model::TurnSpace(l.Ent, l.Pnt1, -geometry::MainDirection(l.Ent), true, labelGeometry());
  updateSpace(l, l.Ent);
  endFamilyDrag(l);
}

// A quarter turn during a move changes the drawing at once (the drag shows the result), so the
// family is saved before the first one: cancelling the move writes it back as it stood. The
// copies of a copy need no saving, as cancelling deletes them.
void saveFamilyBeforeTurn(const MacroLocals& l) {
  std::vector<EntitySnapshot>& saved = processState().familyBeforeTurn;
  // A second quarter turn finds the list filled and leaves it alone. Saving again would replace
  // the starting position by one already turned.
  if (l.State != edit_state::Move || !saved.empty()) return;
  for (const entity& e : familySet()) {
    EntitySnapshot s;
    if (TakeEntitySnapshot(e.addr, s)) saved.push_back(std::move(s));
  }
}

void restoreFamilyBeforeTurn(MacroLocals& l) {
  std::vector<EntitySnapshot>& saved = processState().familyBeforeTurn;
  // Without a quarter turn nothing has been saved and nothing needs restoring, as dragging alone
  // does not change the entities.
  if (saved.empty()) return;
  for (EntitySnapshot& s : saved) RestoreEntitySnapshot(s);
  saved.clear();
  // The snapshots restore the drawing but not l.Ent, which still holds the turned space.
  host().ent_get(&l.Ent, l.Ent.addr);
}

void familyDragKey(MacroLocals& l) {
  const std::int32_t fn = FunctionKey(l);
  // Layer keys are looked at first, and only for a move or copy, just as the menu shows them only
  // then.
  if (!turning(l) && LayerKey(l, fn)) return;
  // The corner keys need sides along the axes: on a slanted outline the corners of the extents
  // would lie off the outline.
  const bool parallel = axisParallel(l.Ent);
  for (const DragCorner& c : kDragCorners) {
    if (c.key != fn || !parallel) continue;
    dragFromCorner(l, c);
    return;
  }
  if (fn == fkey::F4 && !turning(l)) {
    saveFamilyBeforeTurn(l);
    // The drag goes on after this turn, so labels are not recalculated yet. That follows in
    // familyDragPoint when the new place is picked.
    model::TurnSpace(l.Ent, l.Pnt1, -std::numbers::pi / 2, false, labelGeometry());
  } else if (fn == fkey::F6 && turning(l) && !parallel) {
    squareUp(l);
  } else if (fn == fkey::S6 && turning(l)) {
    PushState(l, edit_state::TurnAngle);
  } else if (fn == fkey::S0) {
    if (l.State == edit_state::Copy) {
      // In the Copy state the set holds the new copies, so cancelling removes these and leaves the
      // originals. Each is erased before it is deleted, while it can still be drawn.
      for (entity& e : familySet()) {
        host().ent_draw(&e, 0);
        host().ent_del(&e);
      }
      // startFamilyDrag keeps the counter in EditText, so the tags used up by the deleted copies
      // become available again.
      model::RestoreTagCounter(dcal::str(l.EditText));
    } else {
      restoreFamilyBeforeTurn(l);
    }
    endFamilyDrag(l);
  } else {
    Beep();
  }
}

void familyDragPoint(MacroLocals& l) {
  const Point p = l.InputResult.pnt;
  if (turning(l)) {
    // The angle is the direction from Pnt1 to the picked point, measured from the x axis. A point
    // straight to the right of Pnt1 therefore means no turn.
    model::TurnSpace(l.Ent, l.Pnt1, host().angle(&l.Pnt1, &p), true, labelGeometry());
  } else {
    std::vector<entity> members = familySet();
    // A moved family is erased completely before its first member is redrawn, since erasing a
    // later one could wipe lines it shares with one already drawn. Copies still lie on their
    // originals, so erasing them would blank the originals on the screen.
    if (l.State == edit_state::Move)
      for (entity& e : members) host().ent_draw(&e, 0);
    for (entity& e : members) {
      // The shift is the way from the base point to the pick: from (2, 3) to (5, 7) each member
      // moves by (3, 4).
      host().ent_move(&e, p.x - l.Pnt1.x, p.y - l.Pnt1.y, p.z - l.Pnt1.z);
      host().ent_update(&e);
      host().ent_draw(&e, 1);
    }
  }
  updateSpace(l, l.Ent);
  endFamilyDrag(l);
}

mode_type familyScan() {
  mode_type m{};
  host().mode_init(&m);
  host().mode_ss(&m, model::kFamilySet);
  return m;
}

// The turn of the label being edited.
double labelAngle() {
  mode_type m = familyScan();
  return labels::LabelAngle(m);
}

// Turns every label entity by angle about the label's midpoint, which is kept in Pnt2.
void turnLabel(MacroLocals& l, double angle) {
  // One midpoint is found before the loop and used for all the pieces. Finding it again after each
  // piece had turned would shift the lines against each other.
  l.Pnt2 = labels::LabelMidpoint(l.Ent);
  for (entity& e : familySet()) {
    host().ent_draw(&e, 0);
    host().ent_rotate(&e, &l.Pnt2, angle);
    host().ent_update(&e);
    host().ent_draw(&e, 1);
  }
}

void moveLabel(const Point& by) {
  for (entity& e : familySet()) {
    host().ent_draw(&e, 0);
    host().ent_move(&e, by.x, by.y, by.z);
    host().ent_update(&e);
    host().ent_draw(&e, 1);
  }
}

void endLabelEdit(MacroLocals& l) {
  host().rubln_off();
  unhighlight();
  host().ssClear(model::kFamilySet);
  PopState(l);
}

// An angle strictly between a quarter and three quarters of a turn: text turned that far reads
// upside down.
bool readsUpsideDown(double angle) {
  // The margin of 1e-9 keeps text standing at exactly a quarter or three quarters of a turn
  // readable despite rounding: pi/2 gives false, 2.0 gives true.
  const double a = host().angnormalize(angle);
  return a > std::numbers::pi / 2 + 1e-9 && a < 3 * std::numbers::pi / 2 - 1e-9;
}

// Centring the label ends the edit, while the turning keys leave the state in place so that
// several turns can follow one another.
void labelKey(MacroLocals& l) {
  const double a = labelAngle();
  switch (FunctionKey(l)) {
    case fkey::F1: {
      Point c{};
      double area = 0;
      Point second{};
      host().pline_centroid(l.Ent.u.pln.frstvert, l.Ent.u.pln.lastvert, true, true, &c, &area,
                            &second);
      std::vector<entity> list;
      Point m{};
      double angle = 0;
      labels::LabelMidpointAndAngle(l.Ent, c, list, m, angle);
      // Shifts the label until its midpoint lies on the centroid of the outline: from a midpoint
      // (4, 5) to a centroid (6, 5) it moves by (2, 0). The height is not changed.
      moveLabel(Point{c.x - m.x, c.y - m.y, 0});
      endLabelEdit(l);
      return;
    }
    case fkey::F4:
      // Repeated presses swing the label between two readable positions. At 0 the sum is pi/2,
      // which reads well, so it turns by +pi/2. At pi/2 the sum would be pi, upside down, so it
      // turns back by -pi/2 to 0.
      turnLabel(l, readsUpsideDown(a + std::numbers::pi / 2) ? -std::numbers::pi / 2
                                                             : std::numbers::pi / 2);
      return;
    case fkey::F5:
      PushState(l, edit_state::LabelTurnBy);
      return;
    case fkey::F6:
      PushState(l, edit_state::LabelTurnTo);
      return;
    case fkey::F7:
      // Turning by the negative of the present angle brings the label to 0. The next key turns by
      // the difference to pi/2, so a label at 0.5 turns by about 1.07.
      turnLabel(l, -a);
      return;
    case fkey::F8:
      turnLabel(l, std::numbers::pi / 2 - a);
      return;
    case fkey::S0:
      endLabelEdit(l);
      return;
    default:
      Beep();
      return;
  }
}

// The keys shared by the states that wait for a point on the outline. A key that is not S0 never
// leaves the state here; beepOthers only decides whether an unknown one is heard.
void outlineStateKey(MacroLocals& l, bool beepOthers) {
  const std::int32_t fn = FunctionKey(l);
  if (LayerKey(l, fn)) return;
  if (fn == fkey::S0) {
    PopState(l);
  } else if (beepOthers) {
    Beep();
  }
}

// Menus whose vertex can no longer be read go back to the edit menu.
std::int32_t backToEditMenu(MacroLocals& l) {
  // The state is popped before the edit menu is drawn, so that the next input goes to the edit
  // menu. Returning its request means the caller still has one to hand on.
  PopState(l);
  return EditMenu(l);
}

void copyNumber(str9& to, const std::string& text) {
  // Longer text is cut, not refused: "GROUND-101A" becomes "GROUND-10".
  dcal::assign(to, text.substr(0, kNumberLength));
}

// Gives the space the number and makes it the last number given.
bool renumber(MacroLocals& l, entity& space, const std::string& number) {
  model::StandardAtr rec{};
  // Both failures return before NextNum changes, so a space that cannot be numbered does not use
  // up a number.
  if (!model::ReadSpaceAtr(space, rec)) return false;
  copyNumber(rec.Num, number);
  if (!model::WriteSpaceAtr(space, rec)) return false;
  updateSpace(l, space);
  copyNumber(l.NextNum, number);
  return true;
}

void proposeNumber(MacroLocals& l) {
  // Only the proposal in EditText is advanced. NextNum keeps the last number given, so showing the
  // menu again proposes the same number and does not count on.
  dcal::assign(l.EditText, NextNumber(dcal::str(l.NextNum), l.NumInc));
}

}  // namespace

std::string NextNumber(const std::string& text, std::int32_t step) {
  // A step of 0 repeats the same number, and text without digits is likewise returned unchanged
  // further down.
  if (step == 0 || text.empty()) return text;
  // The cast is needed because isdigit is undefined for negative values, which a plain char can
  // have for letters outside ASCII.
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::size_t end = text.size();
  while (end > 0 && !isDigit(text[end - 1])) --end;
  // Only the last run of digits counts, and the text around it is kept: "A-09b" splits into "A-",
  // "09" and "b", and a step of 1 gives "A-10b". In "1.02" only "02" is counted.
  std::size_t begin = end;
  while (begin > 0 && isDigit(text[begin - 1])) --begin;
  if (begin == end) return text;
  const std::string digits = text.substr(begin, end - begin);
  long long value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  value += step;
  std::string counted = std::to_string(value < 0 ? -value : value);
  // Leading zeros keep the width, so "007" becomes "008", while "99" may grow to "100".
  if (counted.size() < digits.size()) counted.insert(0, digits.size() - counted.size(), '0');
  // The sign is added after the padding so that it stands before the zeros: "05" with a step of -7
  // gives -2, then "02", then "-02".
  if (value < 0) counted.insert(0, 1, '-');
  return text.substr(0, begin) + counted + text.substr(end);
}

std::int32_t EditMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(10);
  // The chosen operation's key is shown switched on. Keys are set between Lblsinit and lblson,
  // which then displays them, and the other menus keep the same order.
  for (const auto& o : kOperations) SetKeyToggle(o.key, o.label, l.EditSel == o.number);
  SetKeyToggle(fkey::F6, 130, LayerSearchFlag());
  SetKeyLabel(fkey::S8, 86);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  const Operation* o = operationOf(l.EditSel);
  ShowPrompt(o ? o->prompt : 50);
  return RequestPoint(l);
}

void EditMenuInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    // Global keys are offered the key first, and only what they do not take reaches the menu's own
    // handler. The other Input functions do the same.
    if (!GlobalKey(l, l.InputResult.key)) editKey(l);
    return;
  }
  editPoint(l);
}

std::int32_t FamilyDragMenu(MacroLocals& l) {
  host().Lblsinit();
  const bool turn = turning(l);
  ShowMenuTitle(l.State == edit_state::Move ? 33 : l.State == edit_state::Copy ? 34 : 35);
  if (!turn) {
    SetLayerKeys();
    SetKeyLabel(fkey::F4, 44);
  }
  // A quarter turn may have changed the outline since the last display, and the keys offered
  // depend on its present direction.
  host().ent_get(&l.Ent, l.Ent.addr);
  if (axisParallel(l.Ent)) {
    for (const DragCorner& c : kDragCorners) SetKeyLabel(c.key, c.label);
  } else if (turn) {
    // Squaring up is offered only for a turn of a slanted space. familyDragKey tests the same
    // condition, and the two must stay in step.
    SetKeyLabel(fkey::F6, 49);
  }
  if (turn) SetKeyLabel(fkey::S6, 50);
  SetKeyLabel(fkey::S0, 15);
  host().lblson(0);
  mode_type m{};
  host().mode_init(&m);
  host().mode_ss(&m, model::kFamilySet);
  if (turn) {
    host().dragModeRot(&m, &l.Pnt1);
  } else {
    host().dragModeMove(&m, &l.Pnt1);
    // The rubber line belongs to a move or copy only. It stays on until endFamilyDrag or
    // dragFromCorner takes it off.
    host().rubln_on(&l.Pnt1);
  }
  return RequestPoint(l);
}

void FamilyDragInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) familyDragKey(l);
    return;
  }
  familyDragPoint(l);
}

std::int32_t LabelMenu(MacroLocals& l) {
  host().Lblsinit();
  ShowMenuTitle(37);
  SetKeyLabel(fkey::F1, 51);
  SetKeyLabel(fkey::F4, 44);
  SetKeyLabel(fkey::F5, 52);
  SetKeyLabel(fkey::F6, 53);
  SetKeyLabel(fkey::F7, 54);
  SetKeyLabel(fkey::F8, 55);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(kMsgLabelPosition);
  mode_type m = familyScan();
  // Pnt1 is the point picked in the edit menu. LabelInput moves the label by the way from there to
  // the new point, so the label need not be picked at its midpoint.
  host().dragModeMove(&m, &l.Pnt1);
  host().rubln_on(&l.Pnt1);
  return RequestPoint(l);
}

void LabelInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) labelKey(l);
    return;
  }
  const Point p = l.InputResult.pnt;
  moveLabel(Point{p.x - l.Pnt1.x, p.y - l.Pnt1.y, p.z - l.Pnt1.z});
  endLabelEdit(l);
}

std::int32_t LabelTurnMenu(MacroLocals& l) {
  host().Lblsinit();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  const bool relative = l.State == edit_state::LabelTurnBy;
  ShowPrompt(relative ? kMsgLabelTurnBy : kMsgLabelTurnTo);
  // Both proposals mean no change if accepted: a relative turn starts at 0, an absolute one at the
  // label's present angle.
  l.TurnAngle = relative ? 0 : labelAngle();
  return RequestAngle(l, l.TurnAngle, kAngleEntry);
}

void LabelTurnInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0) {
      PopState(l);
    } else {
      Beep();
    }
    return;
  }
  const double a = labelAngle();
  if (l.State == edit_state::LabelTurnTo) {
    // The typed angle is the one to reach, so the present one is subtracted: a label at 0.5 with 2
    // typed turns by 1.5. An absolute angle is taken as typed, even when it leaves the text upside
    // down.
    turnLabel(l, l.TurnAngle - a);
  } else if (l.TurnAngle != 0) {
    // A relative turn that would leave the text upside down turns half a turn further.
    turnLabel(l, readsUpsideDown(a + l.TurnAngle) ? l.TurnAngle + std::numbers::pi : l.TurnAngle);
  }
  // Returns to the label menu with the set still filled, so the label can be moved or turned
  // again. endLabelEdit empties it later.
  PopState(l);
}

std::int32_t TurnAngleMenu(MacroLocals& l) {
  host().Lblsinit();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(kMsgTurnAngle);
  l.TurnAngle = 0;
  return RequestAngle(l, l.TurnAngle, kAngleEntry);
}

void TurnAngleInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0) {
      PopState(l);
    } else {
      Beep();
    }
    return;
  }
  model::TurnSpace(l.Ent, l.Pnt1, l.TurnAngle, true, labelGeometry());
  updateSpace(l, l.Ent);
  // This leaves the angle state for the Turn state below it, and endFamilyDrag then pops that one
  // too. An angle of 0 stops after the first pop, and the drag goes on with its set intact.
  PopState(l);
  if (l.TurnAngle != 0) endFamilyDrag(l);
}

namespace {

constexpr std::int32_t kMarkerPixels = 5;
constexpr std::int32_t kFixedMarkerPixels = 9;
constexpr std::int32_t kMarkerColour = 1;
constexpr std::int32_t kFixedMarkerColour = 2;

void showCornerMarkers(const MacroLocals& l) {
  // The menu is drawn again after each change of corner, so the old markers go first. Otherwise
  // the previous fixed corner would still look fixed.
  host().mark_clear();
  for (int i = 0; i < 4; ++i) {
    const bool fixed = l.Corner == i + 1;
    host().mark_pnt(&l.ResizeInfo[i], fixed ? kFixedMarkerPixels : kMarkerPixels,
                    fixed ? kFixedMarkerColour : kMarkerColour);
  }
}

void nextCorner(MacroLocals& l) {
  // Runs 1, 2, 3, 4 and back to 1: 4 % 4 + 1 is 1. It never gives 0, which would match no corner.
  l.Corner = static_cast<std::uint8_t>(l.Corner % 4 + 1);
}

// Gives the space the typed size, the fixed corner staying where it is. A centre-line space
// is typed by its inside sizes: the wall thickness is added.
void resizeSpace(MacroLocals& l) {
  model::StandardAtr rec{};
  // For a centre-line space the outline lies half a wall outside the inner face on each side, so a
  // typed width of 3 with walls of 0.2 gives an outline 3.2 wide. If the record cannot be read,
  // the typed sizes are used as they are.
  if (model::ReadSpaceAtr(l.Ent, rec) &&
      !model::FlagSet(rec.Flags, model::space_flag::AtWallSurface)) {
    l.TypedWidth += rec.WallThick;
    l.TypedHeight += rec.WallThick;
  }
  // Erased while the entity still has its old shape, as the old lines could not be erased once the
  // new corners are written.
  host().ent_draw(&l.Ent, 0);
  geometry::ResizeRectangle(l.ResizeInfo, l.Corner, l.TypedWidth, l.TypedHeight);
  geometry::WriteRectangle(l.Ent, l.ResizeInfo);
  host().ent_draw(&l.Ent, 1);
  afterOutlineEdit(l);
}

}  // namespace

// Serves both the width and the height state, and the state decides which prompt is shown and
// which of the two sizes is asked for.
std::int32_t ResizeMenu(MacroLocals& l) {
  const bool width = l.State == edit_state::ResizeWidth;
  host().Lblsinit();
  SetKeyLabel(fkey::F1, 56);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  showCornerMarkers(l);
  ShowPrompt(width ? 115 : 116);
  return RequestDistance(l, width ? l.TypedWidth : l.TypedHeight);
}

void ResizeInput(MacroLocals& l) {
  const bool width = l.State == edit_state::ResizeWidth;
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    const std::int32_t fn = FunctionKey(l);
    if (fn == fkey::F1) {
      nextCorner(l);
    } else if (fn == fkey::S0) {
      // From the height, S0 goes back to the width, whose menu draws the markers again. They are
      // cleared only when the resize is left altogether.
      if (width) host().mark_clear();
      PopState(l);
    } else if (!(width &&
                 (fn == fkey::F2 || fn == fkey::F3 || fn == fkey::F4 || fn == fkey::F10))) {
      // F2, F3, F4 and F10 are passed over in silence while the width is asked for, and beep
      // during the height.
      Beep();
    }
    return;
  }
  // A rectangle needs a size: nothing or less is asked for again.
  if ((width ? l.TypedWidth : l.TypedHeight) <= 0) {
    Beep();
    return;
  }
  if (width) {
    PushState(l, edit_state::ResizeHeight);
    return;
  }
  resizeSpace(l);
  const str255 empty{};
  host().wrtmsg(&empty);
  host().mark_clear();
  // The height state was pushed on top of the width state, so both are popped to reach the edit
  // menu.
  PopState(l);
  PopState(l);
}

std::int32_t StepCornerMenu(MacroLocals& l) {
  host().Lblsinit();
  SetLayerKeys();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(kMsgStepPoint);
  host().rubln_on(&l.Pnt1);
  return RequestPoint(l);
}

void StepCornerInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) outlineStateKey(l, true);
    return;
  }
  host().rubln_off();
  const auto r =
      geometry::StepCorner(l.Ent, l.Pnt1, l.InputResult.pnt, geometry::PickTolerance(), &l.Pnt2);
  if (reportEdit(r)) afterOutlineEdit(l);
  // The state is left whether the step was made or refused, so another try begins with picking the
  // corner again. Moving a vertex or side and adding a vertex end the same way.
  PopState(l);
}

std::int32_t MoveVertexMenu(MacroLocals& l) {
  pvrec v{};
  // The remembered address is looked up at each display, as the preview needs the vertex's
  // neighbours and cannot be drawn without it.
  if (!host().polyvert_get(&v, l.PickedVertex, l.Ent.u.pln.frstvert)) return backToEditMenu(l);
  host().Lblsinit();
  SetLayerKeys();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(kMsgNewPosition);
  host().setrefpnt(&l.Pnt1);
  // The two sides that meet at the vertex are previewed from its neighbours to the cursor, since
  // these are the sides that change with it.
  const pvrec before = geometry::PrevVertex(l.Ent, v);
  const pvrec after = geometry::NextVertex(l.Ent, v);
  host().drag2Pt(&before.pnt, &after.pnt, l.Ent.color);
  host().hi_lite(true, &l.Ent, true, false);
  return RequestPoint(l);
}

void MoveVertexInput(MacroLocals& l) {
  // Undoes the menu's highlighting before the input is examined, so that every way out, by key or
  // point, leaves the space drawn normally. If the state stays, the menu highlights it again.
  unhighlight();
  host().ssClear(model::kFamilySet);
  host().ent_draw(&l.Ent, 1);
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) outlineStateKey(l, false);
    return;
  }
  if (reportEdit(geometry::MoveVertex(l.Ent, l.PickedVertex, l.InputResult.pnt)))
    afterOutlineEdit(l);
  PopState(l);
}

std::int32_t MoveSideMenu(MacroLocals& l) {
  host().Lblsinit();
  SetLayerKeys();
  // The two keys show one flag from both sides, so exactly one of them is switched on.
  SetKeyToggle(fkey::F5, 57, l.MoveConnected);
  SetKeyToggle(fkey::F6, 58, !l.MoveConnected);
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(kMsgNewPosition);
  geometry::SidePreview(l.Ent, l.PickedVertex, l.Pnt1, l.Ent.color);
  host().setrefpnt(&l.Pnt1);
  host().hi_lite(true, &l.Ent, true, false);
  return RequestPoint(l);
}

void MoveSideInput(MacroLocals& l) {
  unhighlight();
  host().ssClear(model::kFamilySet);
  host().ent_get(&l.Ent, l.Ent.addr);
  host().ent_draw(&l.Ent, 1);
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    const std::int32_t fn = FunctionKey(l);
    if (fn == fkey::F5 || fn == fkey::F6) {
      // F5 sets the flag and F6 clears it, and the choice is saved at once. The state stays, so
      // the menu and its preview are drawn again with the new setting.
      l.MoveConnected = fn == fkey::F5;
      model::SaveSpaceFlags(l);
      return;
    }
    outlineStateKey(l, false);
    return;
  }
  if (reportEdit(
          geometry::MoveSide(l.Ent, l.PickedVertex, l.Pnt1, l.InputResult.pnt, l.MoveConnected)))
    afterOutlineEdit(l);
  PopState(l);
}

std::int32_t AddVertexMenu(MacroLocals& l) {
  pvrec v{};
  if (!host().polyvert_get(&v, l.PickedVertex, l.Ent.u.pln.frstvert)) return backToEditMenu(l);
  host().Lblsinit();
  SetLayerKeys();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  ShowPrompt(kMsgNewVertex);
  // Previews the new corner as two lines from the ends of the picked side to the cursor.
  host().drag2Pt(&v.pnt, &v.nextpnt, l.Ent.color);
  return RequestPoint(l);
}

void AddVertexInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (!GlobalKey(l, l.InputResult.key)) outlineStateKey(l, true);
    return;
  }
  if (reportEdit(geometry::InsertVertex(l.Ent, l.PickedVertex, l.InputResult.pnt)))
    afterOutlineEdit(l);
  PopState(l);
}

std::int32_t RenumberMenu(MacroLocals& l) {
  host().Lblsinit();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  // With a last number of "101" and an increment of 1, "102" is offered, and the user may type
  // another instead.
  proposeNumber(l);
  ShowPrompt(kMsgNumber);
  return RequestText(l, l.EditText, kNumberLength);
}

void RenumberInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0) {
      PopState(l);
    } else {
      Beep();
    }
    return;
  }
  // On success the typed number has become NextNum, and counting goes on from it in the next
  // state. On failure this state stays and asks again.
  if (renumber(l, l.Ent, dcal::str(l.EditText))) PushState(l, edit_state::RenumberMore);
}

std::int32_t RenumberMoreMenu(MacroLocals& l) {
  host().Lblsinit();
  SetKeyLabel(fkey::S0, 20);
  host().lblson(0);
  proposeNumber(l);
  // The prompt names the number that the next picked space will receive.
  ShowPrompt(kMsgNumberPick, {dcal::str(l.EditText)});
  return RequestPoint(l);
}

void RenumberMoreInput(MacroLocals& l) {
  if (l.InputResult.gotkey) {
    if (GlobalKey(l, l.InputResult.key)) return;
    if (FunctionKey(l) == fkey::S0) {
      // RenumberMore lies on top of Renumber, so two pops are needed to get back to the edit menu.
      PopState(l);
      PopState(l);
    } else {
      Beep();
    }
    return;
  }
  std::string tag;
  entity space{};
  // Renumbering is tried only after a space was found. The state is kept either way: after a
  // success the menu proposes the following number, after a failure the same one. The space is
  // held locally, so l.Ent stays the one picked in the edit menu.
  if (!model::PickSpace(l.InputResult.pnt, false, false, tag, space) ||
      !renumber(l, space, dcal::str(l.EditText))) {
    ShowErrorLine(kMsgNoSpace);
    Beep();
  }
}

}  // namespace arvena::interaction
