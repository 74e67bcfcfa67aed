/*
 * Fills row-major 4 × 4 matrices for turns about a vertical axis and applies such a matrix to a
 * point.
 */
#include "workbench/geometry/transforms.h"

#include <cmath>

namespace arvena::wb::geometry {

void rotationMatrix(double m[16], double ang) {
  const double c = std::cos(ang), s = std::sin(ang);
  const double r[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) m[i] = r[i];
}

void rotationAboutMatrix(double m[16], double ang, const Point& centre) {
  // Must run first, because the translation terms are computed from the rotation terms it writes.
  rotationMatrix(m, ang);
  // Translate the centre to the origin, turn, and translate back: t = centre - R·centre.
  m[3] = centre.x - (m[0] * centre.x + m[1] * centre.y);
  // A quarter turn about (2, 0) gives m[3] = 2 and m[7] = -2, which maps the centre onto itself.
  m[7] = centre.y - (m[4] * centre.x + m[5] * centre.y);
}

Point transformPoint(const Point& p, const double m[16]) {
  return Point{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
               m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
               m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

}  // namespace arvena::wb::geometry
