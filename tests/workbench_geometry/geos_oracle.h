// GEOS as an independent oracle for plane geometry: polygon areas, centroids and lengths, and
// distances and intersection tests of points and line strings.
#pragma once

#include <array>
#include <vector>

#include "tests/support/geos.h"

namespace arvena::testing {

using Xy = std::array<double, 2>;
using Ring = std::vector<Xy>;  // open ring: the first point is not repeated at the end

class GeosOracle {
 public:
  struct PolygonFigures {
    double area = 0;
    double length = 0;  // outer ring and every hole
    double cx = 0, cy = 0;
    bool valid = false;
  };
  PolygonFigures polygon(const Ring& outer, const std::vector<Ring>& holes);

  // Shortest distance from a point to a line string.
  double distanceToLineString(const Xy& p, const std::vector<Xy>& line);

  // Whether two line strings have a point in common.
  bool intersects(const std::vector<Xy>& a, const std::vector<Xy>& b);

  // The points two line strings have in common (points only; an overlap gives nothing).
  std::vector<Xy> intersectionPoints(const std::vector<Xy>& a, const std::vector<Xy>& b);

 private:
  Geos geos_;
};

}  // namespace arvena::testing
