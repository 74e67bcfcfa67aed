// The main menu (state 1): how a new space outline is entered (the input modes), the entries to
// every sub-menu, the settings and About dialogs, and the exit. A picked point starts a new space
// in the current input mode.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

// Input modes: how a new space outline is entered.
namespace input_mode {
inline constexpr std::int32_t Rectangle = 2;    // two corners
inline constexpr std::int32_t Polyline = 3;     // a drawn polyline
inline constexpr std::int32_t ThreePoints = 4;  // rectangle by three points
inline constexpr std::int32_t Contour = 6;      // walls traced from a point inside the room
inline constexpr std::int32_t Existing = 7;     // an existing polyline
inline constexpr std::int32_t AddVoid = 8;      // a void added to an existing space
}  // namespace input_mode

std::int32_t MainMenu(MacroLocals& l);
void MainMenuInput(MacroLocals& l);

// The host flag that F6 shows and toggles in the picking menus: whether picks search every layer
// that is on or the current layer only.
bool LayerSearchFlag();
void ToggleLayerSearchFlag();

}  // namespace arvena::interaction
