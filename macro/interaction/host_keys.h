// Keys that belong to the host. A key that is not a function key ends the macro's request but
// means something to the host (a zoom, a pan, a layer operation ...): the macro hands it over in
// the host-key states and shows its own menu again when the host is done.
//
// States: 20 hands over keys of the host's own menus and comes back; 21 hands over any other key
// and then waits in 85, which refreshes the labels (when the option to refresh them at start-up
// is on) because the host operation may have changed the drawing.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

inline constexpr std::int32_t kHostMenuKeyState = 20;
inline constexpr std::int32_t kHostKeyState = 21;
inline constexpr std::int32_t kAfterHostOperationState = 85;

// Keys the host handles in menus of its own.
bool IsHostMenuKey(std::int32_t key);

// The host-key test of every input step: a function key is the menu's own (false); any other key
// enters state 20 or 21 and is handed to the host (true).
bool GlobalKey(MacroLocals& l, std::int32_t key);
bool GlobalKey(std::int32_t key);

// States 20 and 21.
std::int32_t HostKeyMenu(MacroLocals& l);
void HostKeyInput(MacroLocals& l);
// State 85.
void AfterHostOperationInput(MacroLocals& l);

}  // namespace arvena::interaction
