// The copy menu (state 55, edit menu S8): copying spaces with their families by a displacement,
// one picked space at a time or every space inside a window (57). Without a displacement the first
// point starts one (56). The displacement is kept in Pnt2; the host keeps the last one used.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

namespace copy_state {
inline constexpr std::int32_t Menu = 55;
inline constexpr std::int32_t Displacement = 56;
inline constexpr std::int32_t Window = 57;
}  // namespace copy_state

std::int32_t CopyMenu(MacroLocals& l);
void CopyMenuInput(MacroLocals& l);
std::int32_t CopyDisplacementMenu(MacroLocals& l);
void CopyDisplacementInput(MacroLocals& l);
std::int32_t CopyWindowMenu(MacroLocals& l);
void CopyWindowInput(MacroLocals& l);

}  // namespace arvena::interaction
