#include "workbench/geometry/arcs.h"

#include <cmath>

#include "workbench/geometry/angles.h"

namespace arvena::wb::geometry {

namespace {

// t - sin t without the cancellation that ruins it for small t (flat arcs).
double angleMinusSine(double t) {
  if (std::abs(t) >= 0.1) return t - std::sin(t);
  const double t2 = t * t;
  // Taylor series: t^3/6 - t^5/120 + t^7/5040 - t^9/362880; the next term is below 1e-19 relative.
  return t * t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72)));
}

}  // namespace

double arcSweep(double bang, double eang, bool ccw) {
  const double s = ccw ? eang - bang : bang - eang;
  return normalizeAngle(s);
}

Arc bulgeToArc(const Point& p1, const Point& p2, double bulge) {
  Arc a;
  a.ccw = bulge >= 0;
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  if (std::abs(bulge) < kStraightBulge || !std::isfinite(bulge) || (dx == 0 && dy == 0)) {
    a.cent = mid(p1, p2);
    a.bang = a.eang = normalizeAngle(std::atan2(dy, dx));
    return a;
  }
  // The centre lies on the chord's perpendicular bisector, at (c/2)·cot(θ/2) to the left of the
  // chord; with b = tan(θ/4), cot(θ/2) = (1 - b²) / (2b).
  const double k = (1 - bulge * bulge) / (4 * bulge);
  a.cent = Point{(p1.x + p2.x) / 2 - dy * k, (p1.y + p2.y) / 2 + dx * k, p1.z};
  a.rad = planDistance(a.cent, p1);
  a.bang = normalizeAngle(direction(a.cent, p1));
  a.eang = normalizeAngle(direction(a.cent, p2));
  return a;
}

double arcToBulge(const Point& cent, double rad, double bang, double eang, bool ccw) {
  const double sweep = arcSweep(normalizeAngle(bang), normalizeAngle(eang), ccw);
  if (sweep == 0 || rad <= 0) return 0;
  const double b = std::tan(sweep / 4);
  return ccw ? b : -b;
}

double bulgeSideLength(const Point& p1, const Point& p2, double bulge) {
  const double c = planDistance(p1, p2);
  if (std::abs(bulge) < kStraightBulge || !std::isfinite(bulge) || c == 0) return c;
  const double t = 4 * std::atan(std::abs(bulge));
  // r = (c/2) / sin(t/2); the length r·t stays exact for flat arcs because sin(t/2) does not
  // cancel.
  return c / 2 * t / std::sin(t / 2);
}

CircularSegment bulgeSegment(const Point& p1, const Point& p2, double bulge) {
  CircularSegment s;
  s.centroid = mid(p1, p2);
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  const double c = std::hypot(dx, dy);
  if (std::abs(bulge) < kStraightBulge || !std::isfinite(bulge) || c == 0) return s;
  const double a = c / 2;
  const double t = 4 * std::atan(std::abs(bulge));
  const double u = t / 2;
  const double su = std::sin(u);
  const double tms = angleMinusSine(t);
  const double area = a * a * tms / (2 * su * su);
  // Distance of the segment's centroid from the circle's centre, then from the chord.
  const double fromCentre = 4 * a * su * su / (3 * tms);
  const double fromChord = fromCentre - a * std::cos(u) / su;
  // A counter-clockwise arc bulges to the right of the chord's direction, a clockwise one to the
  // left.
  const double side = bulge > 0 ? 1.0 : -1.0;
  s.area = side * area;
  s.centroid.x += side * fromChord * dy / c;
  s.centroid.y -= side * fromChord * dx / c;
  return s;
}

}  // namespace arvena::wb::geometry
