/*
 * Searches a ringed region for its deepest inner point by splitting square cells, most promising
 * first, and tests quadrilaterals against the same rings. SignedDistanceToRings is the measure
 * behind both: makeCell takes it at a cell's centre and adds the cell's reach, giving the bound
 * that orders the queue and decides which cells are dropped. QuadClearInRings applies it to the
 * corners first, then compares sides by the signs of cross products. No state outlives a call and
 * the rings are only read.
 */
#include "macro/geometry/pole_of_inaccessibility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace arvena::geometry {

namespace {

// A point that improves on the best one found by less than this share of the extent is no
// better: it only differs by rounding.
constexpr double kRounding = 1e-9;

double segmentDistanceSquared(const Point& p, const Point& a, const Point& b) {
  double x = a.x;
  double y = a.y;
  const double dx = b.x - x;
  const double dy = b.y - y;
  // A side of zero length skips the projection, which would divide by zero, and counts as the
  // point a. Otherwise t places the foot of the perpendicular and is held to the side: from (0,0)
  // to (10,0), p (12,3) gives t = 1.2, so b is nearest and the result is 4 + 9 = 13.
  if (dx != 0.0 || dy != 0.0) {
    const double t = ((p.x - x) * dx + (p.y - y) * dy) / (dx * dx + dy * dy);
    if (t > 1.0) {
      x = b.x;
      y = b.y;
    } else if (t > 0.0) {
      x += dx * t;
      y += dy * t;
    }
  }
  const double ex = p.x - x;
  const double ey = p.y - y;
  return ex * ex + ey * ey;
}

// A square cell of the search: its centre, half its side, the distance of its centre from the
// sides, and the largest distance any point of the cell could have.
struct Cell {
  Point centre{};
  double half = 0.0;
  double distance = 0.0;
  double potential = 0.0;
};

Cell makeCell(const std::vector<Ring>& rings, double x, double y, double half) {
  Cell c;
  c.centre = Point{x, y, 0.0};
  c.half = half;
  c.distance = SignedDistanceToRings(rings, c.centre);
  // The signed distance changes by no more than the distance moved, and a corner, the farthest
  // point of the cell, is half * sqrt(2) from the centre. With distance 3 and half 5 no point of
  // the cell can exceed about 10.07.
  c.potential = c.distance + half * std::sqrt(2.0);
  return c;
}

// std::priority_queue keeps its greatest element on top, so this less-than brings out the cell
// with the highest bound first.
struct ByPotential {
  bool operator()(const Cell& a, const Cell& b) const { return a.potential < b.potential; }
};

double cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Only a bounding box test: it is right only for a p already known to lie on the line through a
// and b, which segmentsMeet establishes by a zero cross product.
bool onSegment(const Point& p, const Point& a, const Point& b) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// True when the segments meet, touching included.
bool segmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) {
  const double d1 = cross(c, d, a);
  const double d2 = cross(c, d, b);
  const double d3 = cross(a, b, c);
  const double d4 = cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  // A zero cross product puts an end on the other segment's line; the box test then tells a touch
  // or a collinear overlap from a mere alignment farther along.
  return (d1 == 0 && onSegment(a, c, d)) || (d2 == 0 && onSegment(b, c, d)) ||
         (d3 == 0 && onSegment(c, a, b)) || (d4 == 0 && onSegment(d, a, b));
}

// True when p lies strictly inside the convex quadrilateral.
bool insideQuad(const Point& p, const Point (&q)[4]) {
  bool positive = false;
  bool negative = false;
  for (int i = 0; i < 4; ++i) {
    // The corners may run either way round, so p is inside when all four signs agree. A zero sets
    // both flags, which makes a point on a side fail.
    const double c = cross(q[i], q[(i + 1) % 4], p);
    if (c >= 0) positive = true;
    if (c <= 0) negative = true;
  }
  return positive != negative;
}

}  // namespace

double SignedDistanceToRings(const std::vector<Ring>& rings, const Point& p) {
  bool inside = false;
  double best = std::numeric_limits<double>::infinity();
  for (const Ring& ring : rings) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const Point& a = ring[i];
      const Point& b = ring[j];
      // Counting one end as above only when strictly higher makes a corner at p's height count
      // consistently for its two sides, and keeps horizontal sides away from the division.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
      best = std::min(best, segmentDistanceSquared(p, a, b));
    }
  }
  if (!std::isfinite(best)) return -std::numeric_limits<double>::infinity();
  return (inside ? 1.0 : -1.0) * std::sqrt(best);
}

std::optional<Pole> PoleOfInaccessibility(const std::vector<Ring>& rings, double precision,
                                          const std::optional<Point>& guess) {
  if (rings.empty() || rings.front().size() < 3) return std::nullopt;
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  for (const Point& p : rings.front()) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  const double width = maxX - minX;
  const double height = maxY - minY;
  const double size = std::min(width, height);
  // Besides enclosing nothing, a flat extent would give cells of side 0, and the loops that lay
  // them out would never advance.
  if (!(size > 0.0)) return std::nullopt;
  // This floor stops a precision of 0 from splitting cells over rounding differences; a shorter
  // side of 1000 gives 1e-6.
  precision = std::max(precision, size * kRounding);
  const double better = std::max(width, height) * kRounding;

  // The extent covered by square cells as large as its shorter side.
  std::priority_queue<Cell, std::vector<Cell>, ByPotential> queue;
  const double half = size / 2;
  // An extent 10 by 4 gets three cells of side 4, starting at x = 0, 4 and 8. The last overhangs
  // the extent, which does no harm because points outside have negative distances.
  for (double x = minX; x < maxX; x += size)
    for (double y = minY; y < maxY; y += size)
      queue.push(makeCell(rings, x + half, y + half, half));

  Cell best = makeCell(rings, guess ? guess->x : minX + width / 2,
                       guess ? guess->y : minY + height / 2, 0.0);
  const Cell middle = makeCell(rings, minX + width / 2, minY + height / 2, 0.0);
  if (middle.distance > best.distance + better) best = middle;

  // A child's bound is never above its parent's, rounding aside, so cells come off in falling
  // order. Once one is dropped the others are too, and the loop ends by draining the queue.
  while (!queue.empty()) {
    const Cell cell = queue.top();
    queue.pop();
    // The margin settles ties for the point found earlier: in a 10 by 4 rectangle a whole run of
    // points has distance 2, and without a guess the extent's centre stays.
    if (cell.distance > best.distance + better) best = cell;
    // No point of this cell can beat the best by more than the precision: not worth splitting.
    if (cell.potential - best.distance <= precision) continue;
    const double h = cell.half / 2;
    queue.push(makeCell(rings, cell.centre.x - h, cell.centre.y - h, h));
    queue.push(makeCell(rings, cell.centre.x + h, cell.centre.y - h, h));
    queue.push(makeCell(rings, cell.centre.x - h, cell.centre.y + h, h));
    queue.push(makeCell(rings, cell.centre.x + h, cell.centre.y + h, h));
  }
  if (!(best.distance > 0.0)) return std::nullopt;
  return Pole{best.centre, best.distance};
}

bool QuadClearInRings(const std::vector<Ring>& rings, const Point (&corners)[4]) {
  if (rings.empty()) return false;
  for (const Point& c : corners)
    if (!(SignedDistanceToRings(rings, c) > 0.0)) return false;
  for (const Ring& ring : rings) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      if (insideQuad(ring[i], corners)) return false;
      for (int k = 0; k < 4; ++k)
        if (segmentsMeet(ring[j], ring[i], corners[k], corners[(k + 1) % 4])) return false;
    }
  }
  return true;
}

}  // namespace arvena::geometry
