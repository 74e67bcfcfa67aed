// Plane regions given as rings (an outer boundary and holes): the point of a region farthest from
// its boundary, the signed distance of a point from the boundary, and whether a quadrilateral lies
// inside the region clear of its holes. Label placement uses them to put a room's label where it
// has the most room around it.
#pragma once

#include <optional>
#include <vector>

#include "contract/dcal.h"

namespace arvena::geometry {

// A closed ring of points (the last joined to the first, not repeated); only x and y are used.
using Ring = std::vector<Point>;

// Distance from p to the nearest side of any ring: positive when p lies inside the region (inside
// an odd number of rings), negative outside.
double SignedDistanceToRings(const std::vector<Ring>& rings, const Point& p);

struct Pole {
  Point point{};
  double distance = 0.0;  // from the nearest side; the radius of the largest circle there
};

// The pole of inaccessibility: the point of the region (the first ring less the holes) whose
// distance from every side is largest, found within `precision` by the grid search of polylabel
// (cells covering the extent, split where they could still hold a better point, best first).
// `guess` is tried first and kept unless a point lies more than rounding farther from the sides,
// so that a symmetric room keeps its centre. Empty when the rings enclose no area.
std::optional<Pole> PoleOfInaccessibility(const std::vector<Ring>& rings, double precision,
                                          const std::optional<Point>& guess = std::nullopt);

// True when the quadrilateral through the four corners (convex, in either order) lies inside the
// region: every corner inside, no side of any ring meeting or touching one of its sides, and no
// ring's corner inside it (which finds a hole that the quadrilateral would cover whole).
bool QuadClearInRings(const std::vector<Ring>& rings, const Point (&corners)[4]);

}  // namespace arvena::geometry
