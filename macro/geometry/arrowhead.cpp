/*
 * Lays out an arrowhead in a frame of its own, with the tip at the origin and the x axis running
 * back along the leader, then turns and moves each point into the drawing.
 */
#include "macro/geometry/arrowhead.h"

#include <cmath>

namespace arvena::geometry {

namespace {

// The point (x, y) of the head's own frame (origin at the tip, x axis towards `from`) in the
// drawing.
Point placed(const Point& tip, double c, double s, double x, double y, double z) {
  return Point{tip.x + x * c - y * s, tip.y + x * s + y * c, z};
}

}  // namespace

Arrowhead BuildArrowhead(const Point& tip, const Point& from, std::int32_t style, double u,
                         double aspect, double z) {
  // When both points coincide the angle is 0, and the head lies along the drawing's x axis.
  const double angle = std::atan2(from.y - tip.y, from.x - tip.x);
  const double c = std::cos(angle), s = std::sin(angle);
  const auto at = [&](double x, double y) { return placed(tip, c, s, x, y, z); };
  Arrowhead head{};
  switch (style) {
    case arrowhead_style::HalfCircle:
    case arrowhead_style::Circle:
      // The two points lie u apart and each bulge of 1 makes a half circle: closing the outline
      // adds the second arc, while an open one shows the first alone.
      head.vertices = {{at(-u / 2, 0), 1.0}, {at(u / 2, 0), 1.0}};
      head.closed = style == arrowhead_style::Circle;
      head.end = head.vertices.front().pnt;
      break;
    case arrowhead_style::Stroke:
      head.vertices = {{at(0, 0), 0.0}, {at(u, 0), 0.0}};
      head.closed = false;
      head.end = head.vertices.front().pnt;
      break;
    default: {
      // With u 4 and aspect 3 the length is 6: in the head's frame the corners are (6, 2) and (6,
      // -2), and the leader ends midway at (6, 0).
      const double length = u * aspect / 2;
      head.vertices = {{at(length, u / 2), 0.0}, {at(0, 0), 0.0}, {at(length, -u / 2), 0.0}};
      head.closed = style == arrowhead_style::Triangle;
      const Point& a = head.vertices.front().pnt;
      const Point& b = head.vertices.back().pnt;
      head.end = Point{(a.x + b.x) / 2, (a.y + b.y) / 2, z};
      break;
    }
  }
  return head;
}

}  // namespace arvena::geometry
