// The host requests a menu ends with. Each asks the host for one answer, to be written into the
// state block (the input result and, for values, the variable named); the result is the want code
// that the menu step returns to the host.
#pragma once

#include <cstdint>

#include "contract/dcal.h"
#include "macro/host/macro_locals.h"

namespace arvena::interaction {

std::int32_t RequestPoint(MacroLocals& l);
std::int32_t RequestDistance(MacroLocals& l, double& value);
// A real number; kind is the host's kind of real value.
std::int32_t RequestReal(MacroLocals& l, double& value, std::int32_t kind);
std::int32_t RequestInteger(MacroLocals& l, std::int32_t& value);
std::int32_t RequestColour(MacroLocals& l, std::int32_t& value);
// An angle; kind is the host's kind of angle entry.
std::int32_t RequestAngle(MacroLocals& l, double& value, std::int32_t kind);
// The host's polyline input: further vertices appended to the chain of polyline, which holds the
// first one; l.InputResult.cancelled tells whether the input was cancelled.
std::int32_t RequestPolyline(MacroLocals& l, entity& polyline);
// A text of at most maxLength characters.
std::int32_t RequestText(MacroLocals& l, str255& value, std::int32_t maxLength);

// The system beep for a key that means nothing in the current menu.
void Beep();

// The function-key number (1 to 20) of the key that ended the last request, or a negative value
// for any other key.
std::int32_t FunctionKey(const MacroLocals& l);

// Function-key numbers by name: F1 = 1 ... F10 = 10, S1 = 11 ... S0 = 20.
namespace fkey {
inline constexpr std::int32_t F1 = 1, F2 = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8,
                              F9 = 9, F10 = 10;
inline constexpr std::int32_t S1 = 11, S2 = 12, S3 = 13, S4 = 14, S5 = 15, S6 = 16, S7 = 17,
                              S8 = 18, S9 = 19, S0 = 20;
}  // namespace fkey

}  // namespace arvena::interaction
