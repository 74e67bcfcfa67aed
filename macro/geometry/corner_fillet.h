// Rounding the corner of an open polyline with an arc whose size follows the sides meeting there.
#pragma once

#include <optional>

#include "contract/dcal.h"

namespace arvena::geometry {

// The arc that replaces the corner b between the sides a-b and b-c: it leaves the first side at
// start and meets the second at end, both `percent` per cent (clamped to 0.01 to 49) of the
// shorter side away from b, so that the arc touches both sides; bulge is the host's bulge of the
// arc side from start (positive counter-clockwise).
struct CornerFillet {
  Point start;
  Point end;
  double bulge;
};

// No fillet when a side has no length, or the second side runs straight on or straight back.
std::optional<CornerFillet> FilletCorner(const Point& a, const Point& b, const Point& c,
                                         double percent);

}  // namespace arvena::geometry
