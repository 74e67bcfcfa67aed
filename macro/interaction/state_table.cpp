/*
 * Ties state numbers to the functions that run them, so the state machine can work from l.State
 * alone. InputStep looks up the current state and hands its input function the last answer, which
 * may push or pop a state; MenuStep then looks up whatever state is current and asks for the next
 * input. The table is constant and holds no progress of its own; that lives in MacroLocals and the
 * state history. EnterMenu is the guarded way in for a number that may have no menu.
 */
#include "macro/interaction/state_table.h"

#include <array>

#include "macro/host/state_history.h"
#include "macro/interaction/all_rooms.h"
#include "macro/interaction/copy_states.h"
#include "macro/interaction/details_states.h"
#include "macro/interaction/edit_states.h"
#include "macro/interaction/excel_menu.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/label_placement.h"
#include "macro/interaction/labels_menu.h"
#include "macro/interaction/leader_states.h"
#include "macro/interaction/main_menu.h"
#include "macro/interaction/outline_states.h"
#include "macro/interaction/reports_menu.h"
#include "macro/interaction/requests.h"
#include "macro/interaction/shared_states.h"
#include "macro/interaction/void_states.h"

namespace arvena::interaction {

namespace {

// FindState returns the first match, so a number may stand here once; a second row for it would
// never be reached. One pair of functions can serve several rows, as RectangleMenu and
// RectangleInput do for 2 and 43. The plain numbers have to agree with the constants given to
// PushState, for example 43 with outline_state::VoidRectangle and 27 with kReportWindowState.
// State 0 has no row, and that is how the macro ends: MenuStep finds no entry, runs the exit
// cleanup and returns 0. A null input, as in 21, makes InputStep drop the answer.
constexpr std::array kStates{
    StateEntry{1, MainMenu, MainMenuInput},
    // Outlines of new spaces.
    StateEntry{2, RectangleMenu, RectangleInput},
    StateEntry{3, PolylineMenu, PolylineInput},
    StateEntry{4, ThreePointMenu, ThreePointInput},
    StateEntry{5, ThreePointMenu, ThreePointInput},
    StateEntry{10, TypedSizeMenu, TypedSizeInput},
    StateEntry{11, TypedSizeMenu, TypedSizeInput},
    StateEntry{12, TypedAngleMenu, TypedAngleInput},
    StateEntry{33, LabelPlacementMenu, LabelPlacementInput},
    StateEntry{34, LabelAngleMenu, LabelAngleInput},
    // Every room in a window.
    StateEntry{kAllRoomsState, AllRoomsMenu, AllRoomsInput},
    StateEntry{kAllRoomsCornerState, AllRoomsCornerMenu, AllRoomsCornerInput},
    // Voids added to a space.
    StateEntry{8, VoidMenu, VoidMenuInput},
    StateEntry{43, RectangleMenu, RectangleInput},
    StateEntry{44, PolylineMenu, PolylineInput},
    StateEntry{45, ThreePointMenu, ThreePointInput},
    StateEntry{46, ThreePointMenu, ThreePointInput},
    StateEntry{47, TypedSizeMenu, TypedSizeInput},
    StateEntry{48, TypedSizeMenu, TypedSizeInput},
    // Editing existing spaces.
    StateEntry{edit_state::Menu, EditMenu, EditMenuInput},
    StateEntry{edit_state::Move, FamilyDragMenu, FamilyDragInput},
    StateEntry{edit_state::Copy, FamilyDragMenu, FamilyDragInput},
    StateEntry{edit_state::Turn, FamilyDragMenu, FamilyDragInput},
    StateEntry{edit_state::TurnAngle, TurnAngleMenu, TurnAngleInput},
    StateEntry{edit_state::Label, LabelMenu, LabelInput},
    StateEntry{edit_state::LabelTurnBy, LabelTurnMenu, LabelTurnInput},
    StateEntry{edit_state::LabelTurnTo, LabelTurnMenu, LabelTurnInput},
    StateEntry{edit_state::ResizeWidth, ResizeMenu, ResizeInput},
    StateEntry{edit_state::ResizeHeight, ResizeMenu, ResizeInput},
    StateEntry{edit_state::StepCorner, StepCornerMenu, StepCornerInput},
    StateEntry{edit_state::MoveVertex, MoveVertexMenu, MoveVertexInput},
    StateEntry{edit_state::MoveSide, MoveSideMenu, MoveSideInput},
    StateEntry{edit_state::AddVertex, AddVertexMenu, AddVertexInput},
    StateEntry{edit_state::Renumber, RenumberMenu, RenumberInput},
    StateEntry{edit_state::RenumberMore, RenumberMoreMenu, RenumberMoreInput},
    // Copying spaces by a displacement.
    StateEntry{copy_state::Menu, CopyMenu, CopyMenuInput},
    StateEntry{copy_state::Displacement, CopyDisplacementMenu, CopyDisplacementInput},
    StateEntry{copy_state::Window, CopyWindowMenu, CopyWindowInput},
    // The space details.
    StateEntry{details_state::Pick, DetailsPickMenu, DetailsPickInput},
    StateEntry{details_state::Show, DetailsMenu, DetailsInput},
    // The labels menu.
    StateEntry{labels_state::Menu, LabelsMenu, LabelsMenuInput},
    StateEntry{labels_state::WindowFirst, LabelsWindowMenu, LabelsWindowInput},
    StateEntry{labels_state::WindowSecond, LabelsWindowMenu, LabelsWindowInput},
    StateEntry{labels_state::PickSpace, LabelsPickMenu, LabelsPickInput},
    // Leader arrows.
    StateEntry{leader_state::Start, LeaderMenu, LeaderInput},
    StateEntry{leader_state::Points, LeaderMenu, LeaderInput},
    StateEntry{leader_state::Size, ArrowValueMenu, ArrowValueInput},
    StateEntry{leader_state::Aspect, ArrowValueMenu, ArrowValueInput},
    StateEntry{leader_state::Weight, ArrowValueMenu, ArrowValueInput},
    StateEntry{leader_state::Colour, ArrowValueMenu, ArrowValueInput},
    // The Excel menu.
    StateEntry{kExcelMenuState, ExcelMenu, ExcelMenuInput},
    StateEntry{20, HostKeyMenu, HostKeyInput},
    StateEntry{21, HostKeyMenu, nullptr},
    // 85 is the state the host-key menu of 21 leaves behind; it only takes the host's answer.
    StateEntry{85, nullptr, AfterHostOperationInput},
    StateEntry{28, LayerRefPointMenu, LayerRefPointInput},
    StateEntry{29, LayerSpacingMenu, LayerSpacingInput},
    StateEntry{49, TangentMenu, TangentInput},
    StateEntry{26, ReportsMenu, ReportsMenuInput},
    StateEntry{27, ReportWindowMenu, ReportWindowInput},
    StateEntry{59, PlaceReportMenu, PlaceReportInput},
};

}  // namespace

// The pointer leads into the constant table and stays valid for the whole run. Callers have to
// test it: for null, InputStep does nothing and MenuStep ends the macro.
const StateEntry* FindState(std::int32_t state) {
  for (const auto& e : kStates)
    if (e.state == state) return &e;
  return nullptr;
}

// Stricter than being in the table: 85 has a row but no menu, so the result for it is false, as it
// is for an unknown number.
bool HasMenu(std::int32_t state) {
  const StateEntry* e = FindState(state);
  return e != nullptr && e->menu != nullptr;
}

bool EnterMenu(MacroLocals& l, std::int32_t n) {
  // The test comes before the push because a state without a menu would end the macro at the next
  // menu step. With n = 85 the history stays as it was and the user hears a beep.
  if (!HasMenu(n)) {
    Beep();
    return false;
  }
  PushState(l, n);
  return true;
}

}  // namespace arvena::interaction
