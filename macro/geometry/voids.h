// Voids: holes in a space (shafts, columns) held in the space outline's own vertex chain. Each void
// is appended after the outer loop as a hidden connector from the outline's start point, the void's
// vertices, and a hidden vertex back at the void's first point whose side leads back to the start.
// The two connector runs cancel out in area and are taken out of the perimeters (chain_lengths.h).
#pragma once

#include <cstdint>

#include "contract/dcal.h"

namespace arvena::geometry {

// Whether the sides of a void appended to this space are hidden: exactly when outlines of the
// space's kind are hidden by the display mode showPlin (bit 0 shows surface outlines, bit 1
// centre-line outlines). A polyline that is no space, or display mode 3, shows them.
bool VoidSidesHidden(entity& space, std::uint8_t showPlin);

// Appends the void's outline to the space's chain and saves the space. The void is first made
// clockwise (it may be reversed in the drawing); otherwise it stays as it is, and what becomes of
// it is the caller's. Only the void's outer loop is taken. The display mode is MacroLocals'
// ShowPlin. False, with message 100 and the space unchanged, when either chain cannot be read or
// the void has fewer than two vertices.
bool AddVoid(entity& space, entity& voidOutline);
bool AddVoid(entity& space, entity& voidOutline, std::uint8_t showPlin);

}  // namespace arvena::geometry
