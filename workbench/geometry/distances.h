// Distances from a point to lines, segments and arcs, projections, and where a point lies along a
// line. All in plan: z is ignored.
#pragma once

#include "contract/dcal.h"

namespace arvena::wb::geometry {

// Perpendicular distance from p to the unbounded line through a and b (the distance to a when the
// two coincide).
double distanceToLine(const Point& a, const Point& b, const Point& p);

// Squared distance from p to the segment a-b.
double squaredDistanceToSegment(const Point& a, const Point& b, const Point& p);

// Squared distance from p to the arc of the given centre and radius running counter-clockwise from
// bang to eang (angles that differ by a full turn or more give the whole circle).
double squaredDistanceToArc(const Point& cent, double rad, double bang, double eang,
                            const Point& p);

// Foot of the perpendicular from p on the line through a and b (a itself when they coincide); the
// foot keeps p's z.
Point projectOnLine(const Point& a, const Point& b, const Point& p);

// Where p lies along the line through a and b, judged by its projection (a relative tolerance of
// 1e-9 of the length a-b includes the end points):
inline constexpr int kBetween = 0;        // between a and b, ends included
inline constexpr int kBeforeFirst = -1;   // beyond a, on the side away from b
inline constexpr int kBeyondSecond = -2;  // beyond b, on the side away from a
// When a and b coincide: kBetween when p coincides with them too, else kBeforeFirst.
int locateAlong(const Point& a, const Point& b, const Point& p);

}  // namespace arvena::wb::geometry
