// The space details (main menu S4): state 35 asks for a space, state 50 shows its measurements on
// the function keys (each key puts its line on the clipboard), its side lengths beside the sides,
// and, when asked for, the "Space Details" window. Picking another space in state 50 shows that
// one.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

namespace details_state {
inline constexpr std::int32_t Pick = 35;
inline constexpr std::int32_t Show = 50;
}  // namespace details_state

std::int32_t DetailsPickMenu(MacroLocals& l);
void DetailsPickInput(MacroLocals& l);
std::int32_t DetailsMenu(MacroLocals& l);
void DetailsInput(MacroLocals& l);

}  // namespace arvena::interaction
