// Plane rotations as 4 × 4 matrices of homogeneous coordinates.
//
// Layout: m[4 * row + col], row-major, applied to column vectors: the transformed point is
// (m[0]x + m[1]y + m[2]z + m[3], m[4]x + m[5]y + m[6]z + m[7], m[8]x + m[9]y + m[10]z + m[11]).
// The bottom row is (0, 0, 0, 1).
#pragma once

#include "contract/dcal.h"

namespace arvena::wb::geometry {

// Rotation by ang (radians, counter-clockwise) about the Z axis through the origin.
void rotationMatrix(double m[16], double ang);

// Rotation by ang about the vertical axis through centre (z is left unchanged).
void rotationAboutMatrix(double m[16], double ang, const Point& centre);

// p transformed by m.
Point transformPoint(const Point& p, const double m[16]);

}  // namespace arvena::wb::geometry
