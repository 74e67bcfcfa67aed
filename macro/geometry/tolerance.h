// Tolerances of outline geometry. Drawing units are small (32 to the inch), so these are far below
// anything a user can draw or see; they only absorb the rounding of computed points.
#pragma once

#include <cmath>

#include "contract/dcal.h"

namespace arvena::geometry {

// Two points are the same point when X and Y each differ by less than this; Z is not compared.
inline constexpr double kPointTolerance = 1e-5;

// Stored dimensions match recomputed ones within this.
inline constexpr double kDimensionTolerance = 1e-5;

inline bool SamePoint(const Point& a, const Point& b) {
  return std::abs(a.x - b.x) < kPointTolerance && std::abs(a.y - b.y) < kPointTolerance;
}

}  // namespace arvena::geometry
