// The outlines a person draws for a new space or void: a rectangle by two opposite corners, a
// parallelogram by three points, and a rectangle hung from one of its corners with a typed size,
// turned about that corner. The corners are plain points; MakeClosedOutline turns them into a
// closed polyline that is not yet in the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "contract/dcal.h"

namespace arvena::geometry {

using Quad = std::array<Point, 4>;

// Which corner of a typed rectangle the first point is.
namespace rect_corner {
inline constexpr std::uint8_t UpperLeft = 1;
inline constexpr std::uint8_t UpperRight = 2;
inline constexpr std::uint8_t LowerRight = 3;
inline constexpr std::uint8_t LowerLeft = 4;
}  // namespace rect_corner

// a, (c.x, a.y), c, (a.x, c.y); every corner at a's elevation.
Quad RectangleByCorners(const Point& a, const Point& c);

// p1, p2, p3 and p3 + (p1 - p2): the parallelogram whose sides run along p1-p2 and p2-p3.
Quad ParallelogramByThreePoints(const Point& p1, const Point& p2, const Point& p3);

// The rectangle of the given width (along x) and height (along y) whose corner `corner`
// (rect_corner) lies at p, turned about p by angle (radians). A corner outside 1..4 counts as
// the upper left one.
Quad RectangleFromCorner(const Point& p, std::uint8_t corner, double width, double height,
                         double angle);

// True when the outline encloses no area: fewer than three distinct corners, or all on one line.
bool IsDegenerate(const Quad& q);

// Makes outline a new closed polyline (not in the drawing) through the points, in order, with
// the host's default base and top elevation.
void MakeClosedOutline(entity& outline, std::span<const Point> points);

}  // namespace arvena::geometry
