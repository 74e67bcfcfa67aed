// The edit menu (state 23) and its operations on existing spaces: moving, copying and turning a
// space with its family (states 100, 101, 103, 104), a quarter turn, moving and turning a label
// (105 to 107), resizing a rectangle (108, 109), stepping a corner (111), moving a vertex or a side
// (112, 113), inserting a vertex (114), deleting a vertex or a void, and renumbering (115, 116).
// Every change of a space recalculates it and its labels; a pick that finds nothing, S0 and a
// refused edit leave the drawing as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

namespace edit_state {
inline constexpr std::int32_t Menu = 23;
inline constexpr std::int32_t Move = 100;
inline constexpr std::int32_t Copy = 101;
inline constexpr std::int32_t Turn = 103;
inline constexpr std::int32_t TurnAngle = 104;
inline constexpr std::int32_t Label = 105;
inline constexpr std::int32_t LabelTurnBy = 106;
inline constexpr std::int32_t LabelTurnTo = 107;
inline constexpr std::int32_t ResizeWidth = 108;
inline constexpr std::int32_t ResizeHeight = 109;
inline constexpr std::int32_t StepCorner = 111;
inline constexpr std::int32_t MoveVertex = 112;
inline constexpr std::int32_t MoveSide = 113;
inline constexpr std::int32_t AddVertex = 114;
inline constexpr std::int32_t Renumber = 115;
inline constexpr std::int32_t RenumberMore = 116;
}  // namespace edit_state

// The number after text by step: the last run of digits (before any trailing non-digits) counts
// up by step, keeping at least its former number of digits. A text without digits, an empty text
// or a step of 0 gives the text unchanged.
std::string NextNumber(const std::string& text, std::int32_t step);

// The entities of the family set (host selection set 10), read afresh.
std::vector<entity> FamilySetMembers();

// Recalculates the space from the drawing and brings its record and labels up to date.
void RecalculateSpace(MacroLocals& l, entity& space);

std::int32_t EditMenu(MacroLocals& l);
void EditMenuInput(MacroLocals& l);

// Move, copy and turn (100, 101, 103) and the typed turn (104).
std::int32_t FamilyDragMenu(MacroLocals& l);
void FamilyDragInput(MacroLocals& l);
std::int32_t TurnAngleMenu(MacroLocals& l);
void TurnAngleInput(MacroLocals& l);

// Moving and turning a space's label (105), turning it by (106) or to (107) a typed angle.
std::int32_t LabelMenu(MacroLocals& l);
void LabelInput(MacroLocals& l);
std::int32_t LabelTurnMenu(MacroLocals& l);
void LabelTurnInput(MacroLocals& l);

// Resizing a rectangular space: its width (108) and height (109), F1 choosing the fixed corner.
std::int32_t ResizeMenu(MacroLocals& l);
void ResizeInput(MacroLocals& l);

std::int32_t StepCornerMenu(MacroLocals& l);
void StepCornerInput(MacroLocals& l);
std::int32_t MoveVertexMenu(MacroLocals& l);
void MoveVertexInput(MacroLocals& l);
std::int32_t MoveSideMenu(MacroLocals& l);
void MoveSideInput(MacroLocals& l);
std::int32_t AddVertexMenu(MacroLocals& l);
void AddVertexInput(MacroLocals& l);

std::int32_t RenumberMenu(MacroLocals& l);
void RenumberInput(MacroLocals& l);
std::int32_t RenumberMoreMenu(MacroLocals& l);
void RenumberMoreInput(MacroLocals& l);

}  // namespace arvena::interaction
