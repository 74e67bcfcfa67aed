// Rounding of real values to whole numbers, as used by inch and fraction counts.
#pragma once

#include <cmath>

namespace arvena::labels {

// Nearest whole number; an exact half goes to the even neighbour (2.5 gives 2, 3.5 gives 4).
// Written out rather than left to the floating-point environment's current rounding mode.
inline double RoundHalfEven(double x) {
  const double lower = std::floor(x);
  const double diff = x - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1.0;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace arvena::labels
