// Plane angles and points: directions, normalisation, polar offsets.
#pragma once

#include <cmath>
#include <numbers>

#include "contract/dcal.h"

namespace arvena::wb::geometry {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * std::numbers::pi;

// The angle brought into [0, 2π).
inline double normalizeAngle(double a) {
  if (!std::isfinite(a)) return 0;
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  // fmod of a value just below a multiple of 2π can round up to 2π itself; -0 becomes 0.
  if (r >= kTwoPi || r == 0) r = 0;
  return r;
}

// Direction from a to b in (-π, π]; 0 when the points coincide in plan.
inline double direction(const Point& a, const Point& b) {
  return std::atan2(b.y - a.y, b.x - a.x);
}

// Distance in plan (z ignored).
inline double planDistance(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

inline Point add(const Point& a, const Point& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Point sub(const Point& a, const Point& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Point mid(const Point& a, const Point& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

// The point at distance r in direction ang from the origin, at height z.
inline Point polar(double r, double ang, double z = 0) {
  return {r * std::cos(ang), r * std::sin(ang), z};
}

}  // namespace arvena::wb::geometry
