#include "macro/geometry/outline_checks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"

namespace arvena::geometry {

namespace {

double cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int side(const Point& o, const Point& a, const Point& b) {
  const double c = cross(o, a, b);
  const double scale = std::hypot(a.x - o.x, a.y - o.y);
  if (std::fabs(c) <= kPointTolerance * scale) return 0;
  return c > 0 ? 1 : -1;
}

// p lies on segment a-b, knowing the three are on one line.
bool withinBox(const Point& a, const Point& b, const Point& p) {
  return p.x >= std::min(a.x, b.x) - kPointTolerance &&
         p.x <= std::max(a.x, b.x) + kPointTolerance &&
         p.y >= std::min(a.y, b.y) - kPointTolerance && p.y <= std::max(a.y, b.y) + kPointTolerance;
}

// Segments a-b and c-d share a point.
bool segmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) {
  const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  if (s1 * s2 < 0 && s3 * s4 < 0) return true;
  return (s1 == 0 && withinBox(a, b, c)) || (s2 == 0 && withinBox(a, b, d)) ||
         (s3 == 0 && withinBox(c, d, a)) || (s4 == 0 && withinBox(c, d, b));
}

// Some side of loop a meets some side of loop b.
bool loopsMeet(const std::vector<Point>& a, const std::vector<Point>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j)
      if (segmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
  return false;
}

// p lies inside the loop, counted by the crossings of a ray to the right (a point on a side may
// go either way; callers have made sure no side passes through it).
bool insideLoop(const Point& p, const std::vector<Point>& loop) {
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Point& a = loop[i];
    const Point& b = loop[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

double twiceArea(const std::vector<Point>& p) {
  double sum = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % p.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

}  // namespace

OutlineFault CheckLoop(const std::vector<Point>& input) {
  // Repeated corners (a closing vertex on the first one, a double click) are one corner.
  std::vector<Point> p;
  for (const Point& q : input)
    if (p.empty() || !SamePoint(p.back(), q)) p.push_back(q);
  while (p.size() > 1 && SamePoint(p.front(), p.back())) p.pop_back();
  if (p.size() < 3) return OutlineFault::NoArea;
  double extent = 0.0;
  for (const Point& q : p)
    extent = std::max({extent, std::fabs(q.x - p[0].x), std::fabs(q.y - p[0].y)});
  if (std::fabs(twiceArea(p)) <= kPointTolerance * extent) return OutlineFault::NoArea;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing side follows the first one
      if (segmentsMeet(p[i], p[i + 1], p[j], p[(j + 1) % n])) return OutlineFault::CrossesItself;
    }
  }
  return OutlineFault::None;
}

bool VoidsInside(const std::vector<Point>& outer, const std::vector<std::vector<Point>>& voids) {
  for (std::size_t v = 0; v < voids.size(); ++v) {
    const std::vector<Point>& hole = voids[v];
    if (hole.empty()) continue;
    // With no sides meeting, one corner tells on which side of another loop a whole loop lies.
    if (loopsMeet(hole, outer) || !insideLoop(hole[0], outer)) return false;
    for (std::size_t w = v + 1; w < voids.size(); ++w) {
      const std::vector<Point>& other = voids[w];
      if (other.empty()) continue;
      if (loopsMeet(hole, other) || insideLoop(hole[0], other) || insideLoop(other[0], hole))
        return false;
    }
  }
  return true;
}

OutlineFault CheckOutline(const entity& polyline) {
  if (!IsPolyline(polyline) || !polyline.u.pln.closed) return OutlineFault::NotClosed;
  std::vector<Point> corners;
  for (const pvrec& v : ReadOuterLoop(polyline)) corners.push_back(v.pnt);
  return CheckLoop(corners);
}

}  // namespace arvena::geometry
