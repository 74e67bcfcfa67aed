// Lengths written as feet and whole inches: 12'-6" for 4800 drawing units.
#pragma once

#include <cstdint>
#include <string>

namespace arvena::labels {

// Drawing units are 32 to the inch, 384 to the foot. The feet are cut toward zero; the inches
// left over are rounded by `round` (0 down, 2 up, any other value nearest with halves to even);
// twelve inches carry into the next foot. Negative lengths are written as the magnitude with a
// leading minus sign.
std::string FeetInchesText(double length, std::uint8_t round, bool commas);

}  // namespace arvena::labels
