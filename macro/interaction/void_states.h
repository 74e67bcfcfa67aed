// Adding a void to an existing space: the space is picked in the main menu (input mode 8), then
// state 8 chooses how the void's outline is entered and takes its first point; the outline states
// (outline_states.h) take the rest.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

inline constexpr std::int32_t kVoidState = 8;

// The main menu's point in input mode 8: the space at l.Pnt1 into l.Ent, highlighted, and state
// 8 entered; no space there: message 29 on the error line and the state stays.
void PickSpaceForVoid(MacroLocals& l);

std::int32_t VoidMenu(MacroLocals& l);
void VoidMenuInput(MacroLocals& l);

}  // namespace arvena::interaction
