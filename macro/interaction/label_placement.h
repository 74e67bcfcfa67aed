// Placing the label of a new space by hand (automatic placement off): state 33 drags the label to
// its place, with a quarter turn on a key; state 34, when asked for, turns it about that place.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

inline constexpr std::int32_t kLabelPlacementState = 33;
inline constexpr std::int32_t kLabelAngleState = 34;

std::int32_t LabelPlacementMenu(MacroLocals& l);
void LabelPlacementInput(MacroLocals& l);
std::int32_t LabelAngleMenu(MacroLocals& l);
void LabelAngleInput(MacroLocals& l);

}  // namespace arvena::interaction
