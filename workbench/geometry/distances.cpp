#include "workbench/geometry/distances.h"

#include <algorithm>
#include <cmath>

#include "workbench/geometry/angles.h"
#include "workbench/geometry/intersections.h"

namespace arvena::wb::geometry {

namespace {

double squared(double v) {
  return v * v;
}

double squaredPlanDistance(const Point& a, const Point& b) {
  return squared(b.x - a.x) + squared(b.y - a.y);
}

// Parameter of p's projection along a-b, 0 at a and 1 at b; the segment must have a length.
double projectionParameter(const Point& a, const Point& b, const Point& p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

}  // namespace

double distanceToLine(const Point& a, const Point& b, const Point& p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  if (len == 0) return planDistance(a, p);
  return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

double squaredDistanceToSegment(const Point& a, const Point& b, const Point& p) {
  if (a.x == b.x && a.y == b.y) return squaredPlanDistance(a, p);
  const double t = std::clamp(projectionParameter(a, b, p), 0.0, 1.0);
  const Point f{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
  return squaredPlanDistance(f, p);
}

double squaredDistanceToArc(const Point& cent, double rad, double bang, double eang,
                            const Point& p) {
  const double r = std::abs(rad);
  const double d = planDistance(cent, p);
  // The nearest point of the whole circle lies on the ray from the centre through p; when that ray
  // meets the arc, it is the nearest point of the arc too. Otherwise an end point is nearest.
  if (d > 0 && angleOnArc(direction(cent, p), bang, eang, 0.0)) return squared(d - r);
  if (d == 0) return r * r;
  const Point e1 = add(cent, polar(r, bang));
  const Point e2 = add(cent, polar(r, eang));
  return std::min(squaredPlanDistance(e1, p), squaredPlanDistance(e2, p));
}

Point projectOnLine(const Point& a, const Point& b, const Point& p) {
  if (a.x == b.x && a.y == b.y) return Point{a.x, a.y, p.z};
  const double t = projectionParameter(a, b, p);
  return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), p.z};
}

int locateAlong(const Point& a, const Point& b, const Point& p) {
  if (a.x == b.x && a.y == b.y) return (p.x == a.x && p.y == a.y) ? kBetween : kBeforeFirst;
  const double t = projectionParameter(a, b, p);
  if (t < -kWithinTolerance) return kBeforeFirst;
  if (t > 1 + kWithinTolerance) return kBeyondSecond;
  return kBetween;
}

}  // namespace arvena::wb::geometry
