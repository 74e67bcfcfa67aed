// Arcs: conversion between a polyline's bulge sides and centre/radius/angle arcs, and the
// measures of a bulge side (length, and the circular segment between the arc and its chord).
#pragma once

#include "contract/dcal.h"

namespace arvena::wb::geometry {

// A bulge below this (in absolute value) is a straight side: the arc's sagitta would be far below
// any drawing precision.
inline constexpr double kStraightBulge = 1e-12;

// An arc as centre, radius and angles. The arc runs counter-clockwise from bang to eang when ccw,
// clockwise from bang to eang otherwise. Both angles are in [0, 2π).
struct Arc {
  Point cent{};
  double rad = 0;
  double bang = 0;
  double eang = 0;
  bool ccw = true;
};

// The arc of a bulge side from p1 to p2 (bulge = tan of a quarter of the swept angle, positive
// counter-clockwise). A bulge of 0 or coincident end points give no arc: the radius is 0, the
// centre the chord's midpoint and both angles the chord's direction.
Arc bulgeToArc(const Point& p1, const Point& p2, double bulge);

// The bulge of the arc of the given centre and radius from bang to eang: positive for ccw, negative
// for clockwise. Equal angles (after normalising) give 0; the sweep is never a full circle.
double arcToBulge(const Point& cent, double rad, double bang, double eang, bool ccw);

// Swept angle of an arc from bang to eang in its direction, in [0, 2π).
double arcSweep(double bang, double eang, bool ccw);

// Length of the side from p1 to p2 with the given bulge (the chord when straight).
double bulgeSideLength(const Point& p1, const Point& p2, double bulge);

// The circular segment between a bulge side's arc and its chord: its area, signed positive when the
// arc bulges to the right of the direction p1 to p2 (a counter-clockwise arc), and its centroid.
struct CircularSegment {
  double area = 0;
  Point centroid{};
};
CircularSegment bulgeSegment(const Point& p1, const Point& p2, double bulge);

}  // namespace arvena::wb::geometry
