// The labels menu (state 51, main menu F10): refreshing every label, making every label again,
// making again the labels of the spaces in a window (52, 53) or of one picked space (54), and
// switching the surface and centre-line outlines on and off.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

namespace labels_state {
inline constexpr std::int32_t Menu = 51;
inline constexpr std::int32_t WindowFirst = 52;
inline constexpr std::int32_t WindowSecond = 53;
inline constexpr std::int32_t PickSpace = 54;
}  // namespace labels_state

std::int32_t LabelsMenu(MacroLocals& l);
void LabelsMenuInput(MacroLocals& l);
std::int32_t LabelsWindowMenu(MacroLocals& l);
void LabelsWindowInput(MacroLocals& l);
std::int32_t LabelsPickMenu(MacroLocals& l);
void LabelsPickInput(MacroLocals& l);

}  // namespace arvena::interaction
