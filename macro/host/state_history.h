// The state history: the six most recent menu states, newest first, over the main menu as floor.
// Sub-menus are entered with PushState and left with PopState.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena {

// Makes n the current state: the history moves one place down (the oldest entry is dropped) and n
// becomes its newest entry.
void PushState(MacroLocals& l, std::int32_t n);

// Returns to the previous state: the history moves one place up, the main menu fills the freed
// oldest place, and the state becomes the newest entry. Popping an all-main-menu history stays in
// the main menu.
void PopState(MacroLocals& l);

// The same on the current call's block.
void PushState(std::int32_t n);
void PopState();

}  // namespace arvena
