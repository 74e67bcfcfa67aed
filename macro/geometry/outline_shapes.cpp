/*
 * Works out the four corners of rectangles and parallelograms with plain arithmetic, and passes
 * points to the host only in MakeClosedOutline. Corners follow one another round the outline, so
 * consecutive points are its sides. Nothing here calls IsDegenerate; callers must test a quad
 * themselves.
 */
#include "macro/geometry/outline_shapes.h"

#include <algorithm>
#include <cmath>

#include "macro/geometry/tolerance.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

Point turnedAbout(const Point& p, const Point& centre, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return Point{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, p.z};
}

}  // namespace

Quad RectangleByCorners(const Point& a, const Point& c) {
  return Quad{a, Point{c.x, a.y, a.z}, Point{c.x, c.y, a.z}, Point{a.x, c.y, a.z}};
}

Quad ParallelogramByThreePoints(const Point& p1, const Point& p2, const Point& p3) {
  return Quad{p1, p2, p3, Point{p3.x + p1.x - p2.x, p3.y + p1.y - p2.y, p3.z + p1.z - p2.z}};
}

Quad RectangleFromCorner(const Point& p, std::uint8_t corner, double width, double height,
                         double angle) {
  // The opposite corner: leftwards from a right-hand corner, upwards from a lower one.
  const bool right = corner == rect_corner::UpperRight || corner == rect_corner::LowerRight;
  const bool lower = corner == rect_corner::LowerRight || corner == rect_corner::LowerLeft;
  // For LowerRight at (10, 0), width 4 and height 3, this is (6, 3), and the quad runs (10, 0),
  // (6, 0), (6, 3), (10, 3): clockwise, so winding depends on the corner.
  const Point opposite{right ? p.x - width : p.x + width, lower ? p.y + height : p.y - height, p.z};
  Quad q = RectangleByCorners(p, opposite);
  if (angle != 0.0)
    for (Point& c : q) c = turnedAbout(c, p, angle);
  return q;
}

bool IsDegenerate(const Quad& q) {
  // Twice the signed area of the quadrilateral; zero when it encloses nothing.
  double twiceArea = 0.0;
  double extent = 0.0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    const Point& a = q[i];
    const Point& b = q[(i + 1) % q.size()];
    twiceArea += a.x * b.y - b.x * a.y;
    extent = std::max({extent, std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
  }
  // Scaling by extent makes this a test of thickness: a 10 by h rectangle gives 20h against 10
  // tolerances, so it fails up to half a tolerance thick.
  return extent <= kPointTolerance || std::fabs(twiceArea) <= kPointTolerance * extent;
}

void MakeClosedOutline(entity& outline, std::span<const Point> points) {
  host().ent_init(&outline, entpln);
  // The flag supplies the last side, so points must not repeat the first one.
  outline.u.pln.closed = 1;
  for (const Point& p : points) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = p;
    host().polyvert_add(&v, &outline.u.pln.frstvert, &outline.u.pln.lastvert);
  }
}

}  // namespace arvena::geometry
