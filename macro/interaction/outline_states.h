// The states in which the outline of a new space or of a void is entered: a rectangle by two
// corners (2; void 43), a rectangle by a corner and a typed size (10, 11; void 47, 48) and its
// angle (12), a polyline (3; void 44) and a rectangle by three points (4, 5; void 45, 46). The
// void states add to the space in MacroLocals' Ent (picked in state 8, void_states.h).
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

namespace outline_state {
inline constexpr std::int32_t Rectangle = 2, Polyline = 3, FirstSide = 4, OppositeSide = 5;
inline constexpr std::int32_t TypedWidth = 10, TypedHeight = 11, TypedAngle = 12;
inline constexpr std::int32_t VoidRectangle = 43, VoidPolyline = 44, VoidFirstSide = 45,
                              VoidOppositeSide = 46, VoidTypedWidth = 47, VoidTypedHeight = 48;
}  // namespace outline_state

std::int32_t RectangleMenu(MacroLocals& l);
void RectangleInput(MacroLocals& l);
std::int32_t TypedSizeMenu(MacroLocals& l);
void TypedSizeInput(MacroLocals& l);
std::int32_t TypedAngleMenu(MacroLocals& l);
void TypedAngleInput(MacroLocals& l);
std::int32_t PolylineMenu(MacroLocals& l);
void PolylineInput(MacroLocals& l);
std::int32_t ThreePointMenu(MacroLocals& l);
void ThreePointInput(MacroLocals& l);
// Takes away the first side that the third-point states show, when l is in one of them.
void EraseFirstSide(const MacroLocals& l);

// Adds the outline in l.Ent2 as a void of the space in l.Ent after checking it (closed, an area,
// not crossing itself, inside the space; otherwise its message and nothing changes), then stores
// the space's measurements again. True when the void was added.
bool AddVoidToSpace(MacroLocals& l);

// The message of an outline that cannot be a space or void, or 0 when it can.
int OutlineFaultMessage(const entity& outline);

}  // namespace arvena::interaction
