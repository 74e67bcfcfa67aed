// Whether a point or a segment lies inside a space outline. The tests run over the whole vertex
// chain, voids and their connectors included: a point inside a void is outside the space, and a
// segment that crosses a void's side or touches a connector is not inside, although connectors
// are never drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "contract/dcal.h"

namespace arvena::geometry {

// One side of the chain, built afresh for every test. Arcs always run counter-clockwise from bang
// to eang (the angles are swapped for a clockwise side), as the host's arc functions expect.
struct LinCurv {
  std::int32_t shape = 0;  // 0 straight, 1 arc
  Point p1{};              // the vertex's point
  Point p2{};              // the next vertex's point
  Point cntr{};
  double radius = 0;
  double bang = 0;
  double eang = 0;
};

// Every side of the polyline's chain, outer loop, connectors and voids alike.
std::vector<LinCurv> ChainSides(const entity& polyline);

// Where a point lies relative to an outline.
inline constexpr std::int32_t kNotPolyline = -2;
inline constexpr std::int32_t kOutside = -1;
inline constexpr std::int32_t kOnArc = 0;
inline constexpr std::int32_t kInside = 1;

// kInside or kOutside by counting the crossings of a ray from the point; kOnArc when the point lies
// on an arc side; kNotPolyline when the outline is no polyline. A point exactly on a straight side
// is decided by the count. When the ray passes through a vertex the count is unreliable, so the
// ray is moved and counted again, at most 13 times in all; the last count decides.
std::int32_t PointInPln(const Point& p, const entity& polyline);

// True when both ends lie inside the outline (not on it) and the segment meets no side of the
// chain.
bool LineInPln(const Point& a, const Point& b, const entity& polyline);

// True when every side of the closed polygon through the points (the last joined to the first)
// passes LineInPln; true for no points.
bool PointsInPln(const entity& polyline, const Point* points, int n);

}  // namespace arvena::geometry
