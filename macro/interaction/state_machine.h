// The plug-in's state machine: one input step and one menu step per host call.
#pragma once

#include <cstdint>

namespace arvena::interaction {

// Consumes the answer to the previous input request for the current state.
void InputStep();

// Shows the menu of the current state and issues exactly one host input request; returns the
// want code that request wrote, or 0 when the macro is to end (state 0).
int32_t MenuStep();

}  // namespace arvena::interaction
