// The built-in sample drawing: the office plan of sample_plan.h drawn into the open drawing through
// the host functions, as a user would draw it: plain lines on a layer named "Walls" and a title on
// a layer named "Text".
#pragma once

#include <string>

namespace arvena::wb::files {

inline constexpr const char* kSampleWallLayer = "Walls";
inline constexpr const char* kSampleTextLayer = "Text";

// Draws the sample into the open drawing, which is expected to be freshly reset: its current layer
// is renamed "Walls" and takes every wall line; the title goes on a new layer "Text". The walls
// layer is current afterwards. On failure returns false with the reason in *error.
bool buildSampleDrawing(std::string* error);

}  // namespace arvena::wb::files
