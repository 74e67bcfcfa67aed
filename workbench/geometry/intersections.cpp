/*
 * Solves plane intersections of lines, circles and arcs in closed form, returning how many points
 * exist and writing them through the caller's references. The arc case filters the candidates of
 * the line-circle case by angle and, on request, by position on the segment. A return of 0 leaves
 * the output points untouched, so callers must test the count before reading them.
 */
#include "workbench/geometry/intersections.h"

#include <algorithm>
#include <cmath>

#include "workbench/geometry/angles.h"

namespace arvena::wb::geometry {

namespace {

bool parameterWithin(double t) {
  return t >= -kWithinTolerance && t <= 1 + kWithinTolerance;
}

// Parameter of p along a1-a2 (0 at a1, 1 at a2); the segment must have a length.
double parameterOn(const Point& a1, const Point& a2, const Point& p) {
  const double dx = a2.x - a1.x, dy = a2.y - a1.y;
  return ((p.x - a1.x) * dx + (p.y - a1.y) * dy) / (dx * dx + dy * dy);
}

}  // namespace

// Solves a1 + t * da = b1 + u * db by cross products. For (0,0)-(4,0) against (1,-1)-(1,1), den is
// 8, t is 2/8 = 0.25 and u is 4/8 = 0.5, which gives (1,0).
int intersectLines(const Point& a1, const Point& a2, const Point& b1, const Point& b2, Point& ip,
                   bool within) {
  const double dax = a2.x - a1.x, day = a2.y - a1.y;
  const double dbx = b2.x - b1.x, dby = b2.y - b1.y;
  const double la = std::hypot(dax, day), lb = std::hypot(dbx, dby);
  if (la == 0 || lb == 0) return 0;
  const double den = dax * dby - day * dbx;
  // Parallel when the sine of the angle between the lines vanishes.
  if (std::abs(den) <= 1e-14 * la * lb) return 0;
  const double ex = b1.x - a1.x, ey = b1.y - a1.y;
  const double t = (ex * dby - ey * dbx) / den;
  const double u = (ex * day - ey * dax) / den;
  if (within && (!parameterWithin(t) || !parameterWithin(u))) return 0;
  ip = Point{a1.x + t * dax, a1.y + t * day, a1.z};
  return 1;
}

int intersectLineCircle(const Point& a1, const Point& a2, const Point& cent, double rad, Point& ip1,
                        Point& ip2) {
  const double dx = a2.x - a1.x, dy = a2.y - a1.y;
  const double len = std::hypot(dx, dy);
  // The negated test refuses a NaN radius as well as a negative one.
  if (len == 0 || !(rad >= 0)) return 0;
  const double ux = dx / len, uy = dy / len;
  // Foot of the perpendicular from the centre, measured along the line from a1.
  const double s = (cent.x - a1.x) * ux + (cent.y - a1.y) * uy;
  const double fx = a1.x + s * ux, fy = a1.y + s * uy;
  const double h = std::hypot(cent.x - fx, cent.y - fy);
  const double tol = kWithinTolerance * std::max(rad, 1.0);
  if (h > rad + tol) return 0;
  // Near tangency both outputs get the foot. Beyond this branch h is below rad, so the square root
  // is real: rad 5 and h 3 give half = sqrt(2 * 8) = 4.
  if (h >= rad - tol) {
    ip1 = ip2 = Point{fx, fy, a1.z};
    return 1;
  }
  const double half = std::sqrt((rad - h) * (rad + h));
  ip1 = Point{fx - half * ux, fy - half * uy, a1.z};
  ip2 = Point{fx + half * ux, fy + half * uy, a1.z};
  return 2;
}

int intersectCircles(const Point& c1, double r1, const Point& c2, double r2, Point& ip1,
                     Point& ip2) {
  const double dx = c2.x - c1.x, dy = c2.y - c1.y;
  const double d = std::hypot(dx, dy);
  if (d == 0 || !(r1 >= 0) || !(r2 >= 0)) return 0;
  const double tol = kWithinTolerance * std::max({r1, r2, 1.0});
  if (d > r1 + r2 + tol || d < std::abs(r1 - r2) - tol) return 0;
  // Distance from c1 to the chord through the two points, along c1-c2.
  const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  // With both radii 5 and d = 8, a is 4 and h2 is 25 - 16 = 9, so the points lie 3 to either side
  // of the line of centres.
  const double h2 = r1 * r1 - a * a;
  const double ux = dx / d, uy = dy / d;
  const double mx = c1.x + a * ux, my = c1.y + a * uy;
  if (d >= r1 + r2 - tol || d <= std::abs(r1 - r2) + tol || h2 <= 0) {
    ip1 = ip2 = Point{mx, my, c1.z};
    return 1;
  }
  const double h = std::sqrt(h2);
  ip1 = Point{mx - h * uy, my + h * ux, c1.z};
  ip2 = Point{mx + h * uy, my - h * ux, c1.z};
  return 2;
}

bool angleOnArc(double ang, double bang, double eang, double tol) {
  // Tested before normalizing, which would hide a full turn.
  if (eang - bang >= kTwoPi || bang - eang >= kTwoPi) return true;
  // Measuring both angles from bang lets an arc cross zero: from 350 to 10 degrees the sweep is
  // 20, and direction 0 has offset 10.
  const double sweep = normalizeAngle(eang - bang);
  const double off = normalizeAngle(ang - bang);
  // An offset just below a full turn lies just before the start.
  return off <= sweep + tol || off >= kTwoPi - tol;
}

int intersectLineArc(const Point& a1, const Point& a2, const Point& cent, double rad, double bang,
                     double eang, Point& ip1, Point& ip2, bool within) {
  Point c[2];
  const int n = intersectLineCircle(a1, a2, cent, rad, c[0], c[1]);
  // Below radius 1 the tolerance acts as a length along the arc, so dividing by rad makes it an
  // angle: rad 0.01 gives 1e-7.
  const double angTol = rad > 0 ? kWithinTolerance * std::max(1.0, 1.0 / rad) : kWithinTolerance;
  int kept = 0;
  Point out[2];
  for (int i = 0; i < n; ++i) {
    if (within && !parameterWithin(parameterOn(a1, a2, c[i]))) continue;
    if (!angleOnArc(direction(cent, c[i]), bang, eang, angTol)) continue;
    out[kept++] = c[i];
  }
  if (kept > 0) ip1 = out[0];
  if (kept > 1) ip2 = out[1];
  // A single surviving point fills both outputs, as a tangent does in intersectLineCircle.
  if (kept == 1) ip2 = out[0];
  return kept;
}

}  // namespace arvena::wb::geometry
