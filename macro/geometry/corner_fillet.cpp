/*
 * Works out the arc for one corner from plan coordinates alone, without the host or the drawing;
 * heights play no part in the lengths or the turn, and both arc ends take b's z.
 */
#include "macro/geometry/corner_fillet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "macro/geometry/tolerance.h"

namespace arvena::geometry {

std::optional<CornerFillet> FilletCorner(const Point& a, const Point& b, const Point& c,
                                         double percent) {
  const double inX = b.x - a.x, inY = b.y - a.y;
  const double outX = c.x - b.x, outY = c.y - b.y;
  const double inLength = std::hypot(inX, inY), outLength = std::hypot(outX, outY);
  if (inLength <= kPointTolerance || outLength <= kPointTolerance) return std::nullopt;
  // The turn from the first side's direction to the second's, positive counter-clockwise.
  const double turn = std::atan2(inX * outY - inY * outX, inX * outX + inY * outY);
  if (std::fabs(turn) <= 1e-9 || std::fabs(turn) >= std::numbers::pi - 1e-9) return std::nullopt;
  const double share = std::clamp(percent, 0.01, 49.0) / 100.0;
  // A share below one half of the shorter side keeps the cuts at both ends of a side from
  // overlapping. Sides of 4 and 10 at 25 per cent give a cut of 1, and a left turn of 90 degrees
  // gives a bulge of tan(22.5°), about 0.414.
  const double cut = share * std::min(inLength, outLength);
  return CornerFillet{Point{b.x - inX / inLength * cut, b.y - inY / inLength * cut, b.z},
                      Point{b.x + outX / outLength * cut, b.y + outY / outLength * cut, b.z},
                      std::tan(turn / 4)};
}

}  // namespace arvena::geometry
