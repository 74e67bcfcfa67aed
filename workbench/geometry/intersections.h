// Intersections of lines, circles and arcs in plan (z of the results: the first line's start).
//
// Segments are given by two points. "Within" a segment means between its end points, ends
// included with a relative tolerance of 1e-9 of the segment's length, so that a segment meeting
// another exactly at a shared end point is seen to meet it.
#pragma once

#include "contract/dcal.h"

namespace arvena::wb::geometry {

// Relative tolerance used for "within a segment" and "on an arc".
inline constexpr double kWithinTolerance = 1e-9;

// Lines a1-a2 and b1-b2. Returns 1 and the crossing point when they meet, 0 when they are parallel
// (collinear included) or either is a single point, or, with within, when the crossing lies
// outside either segment.
int intersectLines(const Point& a1, const Point& a2, const Point& b1, const Point& b2, Point& ip,
                   bool within);

// The unbounded line a1-a2 and the circle. Returns 0, 1 (tangent) or 2 points, ip1 the one met
// first going from a1 towards a2. A line whose two points coincide meets nothing.
int intersectLineCircle(const Point& a1, const Point& a2, const Point& cent, double rad, Point& ip1,
                        Point& ip2);

// Two circles. Returns 0 (apart, one inside the other, or concentric), 1 (touching) or 2 points;
// ip1 lies to the left of the direction from c1 to c2, ip2 to its right.
int intersectCircles(const Point& c1, double r1, const Point& c2, double r2, Point& ip1,
                     Point& ip2);

// The line a1-a2 and the arc running counter-clockwise from bang to eang (angles that differ by a
// full turn or more give the whole circle). Points are kept only when they lie on the arc and, with
// within, also on the segment a1-a2. Order as intersectLineCircle, ip1 first.
int intersectLineArc(const Point& a1, const Point& a2, const Point& cent, double rad, double bang,
                     double eang, Point& ip1, Point& ip2, bool within);

// Whether the direction ang (radians) from the arc's centre lies on the counter-clockwise arc from
// bang to eang, with an angular tolerance tol.
bool angleOnArc(double ang, double bang, double eang, double tol);

}  // namespace arvena::wb::geometry
