// The states the state machine knows: for each, the menu that shows its labels and prompt and
// issues its one input request, and the input that consumes the answer. A state without a menu
// ends the macro when it reaches the menu step; a state without an input ignores answers.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

// Shows the state's menu and issues its request; returns the request's want code.
using MenuFn = std::int32_t (*)(MacroLocals&);
// Consumes the answer to the state's request.
using InputFn = void (*)(MacroLocals&);

struct StateEntry {
  std::int32_t state;
  MenuFn menu;
  InputFn input;
};

// The entry of a state, or nothing for a state the macro does not know.
const StateEntry* FindState(std::int32_t state);

// Whether the state has a menu, i.e. entering it shows something rather than ending the macro.
bool HasMenu(std::int32_t state);

// Enters sub-menu n when it has a menu (true); otherwise beeps and stays (false).
bool EnterMenu(MacroLocals& l, std::int32_t n);

}  // namespace arvena::interaction
