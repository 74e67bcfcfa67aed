// Keys and states shared by the point-picking menus: setting the current layer's reference
// point (state 28) and its spacing (state 29), resetting the reference point to the origin, and
// the host's tangent menu (state 49).
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

inline constexpr std::int32_t kLayerRefPointState = 28;
inline constexpr std::int32_t kLayerSpacingState = 29;
inline constexpr std::int32_t kTangentState = 49;

// Labels F1 (reference point), F2 (spacing) and S7 (reset the reference point), set together.
void SetLayerKeys();

// Handles function key fn when it is one of the layer keys: F1 enters state 28, F2 state 29, S7
// puts the current layer's reference point at the origin. False for any other key.
bool LayerKey(MacroLocals& l, std::int32_t fn);

std::int32_t LayerRefPointMenu(MacroLocals& l);
void LayerRefPointInput(MacroLocals& l);

std::int32_t LayerSpacingMenu(MacroLocals& l);
void LayerSpacingInput(MacroLocals& l);

std::int32_t TangentMenu(MacroLocals& l);
void TangentInput(MacroLocals& l);

}  // namespace arvena::interaction
