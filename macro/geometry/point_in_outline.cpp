#include "macro/geometry/point_in_outline.h"

#include <cmath>
#include <utility>

#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// A point this close to an arc lies on it.
constexpr double kOnArcTolerance = 1e-12;
constexpr int kRayAttempts = 13;

struct Extent {
  Point low{};
  Point high{};
};

Extent outlineExtent(const entity& polyline) {
  Extent e;
  entity copy = polyline;
  host().ent_extent(&copy, &e.low, &e.high);
  return e;
}

bool outsideExtent(const Point& p, const Extent& e) {
  return p.x < e.low.x || p.x > e.high.x || p.y < e.low.y || p.y > e.high.y;
}

// Crossings of the ray segment from p to r with the chain; clean is cleared when the ray passes
// through a side's start point or touches an arc, where a crossing may be counted once, twice or
// not at all.
struct RayCount {
  int crossings = 0;
  bool clean = true;
  bool onArc = false;
};

RayCount countCrossings(const Point& p, const Point& r, const std::vector<LinCurv>& sides) {
  RayCount c;
  for (const LinCurv& s : sides) {
    Point i1{}, i2{};
    if (s.shape == 1) {
      if (host().dis_from_arc(&s.cntr, s.radius, s.bang, s.eang, &p) < kOnArcTolerance) {
        c.onArc = true;
        return c;
      }
      const int n = host().intr_linarc(&p, &r, &s.cntr, s.radius, s.bang, s.eang, &i1, &i2, 1);
      if (n == 1) {
        const double fromCentre = host().distance(&p, &s.cntr);
        if (std::abs(fromCentre - s.radius) < kPointTolerance || SamePoint(i1, s.p1)) {
          c.clean = false;
        } else {
          c.crossings += 1;
        }
      } else if (n >= 2) {
        c.crossings += 2;
      }
    } else if (host().intr_linlin(&p, &r, &s.p1, &s.p2, &i1, 1)) {
      if (SamePoint(i1, s.p1)) {
        c.clean = false;
      } else {
        c.crossings += 1;
      }
    }
  }
  return c;
}

}  // namespace

std::vector<LinCurv> ChainSides(const entity& polyline) {
  std::vector<LinCurv> sides;
  for (const pvrec& v : ReadChain(polyline)) {
    LinCurv s;
    s.p1 = v.pnt;
    s.p2 = v.nextpnt;
    if (IsArcVertex(v)) {
      dcal_bool ccw = 1;
      host().bulge_to_arc(&v.pnt, &v.nextpnt, v.bulge, &s.cntr, &s.radius, &s.bang, &s.eang, &ccw);
      // A bulge of zero describes no arc: the side is straight.
      if (s.radius > 0 && std::isfinite(s.radius)) {
        s.shape = 1;
        if (!ccw) std::swap(s.bang, s.eang);
      }
    }
    sides.push_back(s);
  }
  return sides;
}

std::int32_t PointInPln(const Point& p, const entity& polyline) {
  if (!IsPolyline(polyline)) return kNotPolyline;
  const Extent e = outlineExtent(polyline);
  if (outsideExtent(p, e)) return kOutside;
  const std::vector<LinCurv> sides = ChainSides(polyline);

  // The ray starts to the left of the outline at mid height. Each time it passes through a vertex
  // it is tilted a little more; from the seventh attempt on it points to the right instead, and
  // the twelfth aims at the top edge of the extent.
  Point r{e.low.x - 1, (e.low.y + e.high.y) / 2, 0};
  RayCount count;
  for (int k = 1; k <= kRayAttempts; ++k) {
    count = countCrossings(p, r, sides);
    if (count.onArc) return kOnArc;
    if (count.clean || k == kRayAttempts) break;
    r.y = k == 11 ? e.high.y : r.y + k;
    if (k >= 6) r.x = e.high.x + 1;
  }
  return count.crossings % 2 == 1 ? kInside : kOutside;
}

bool LineInPln(const Point& a, const Point& b, const entity& polyline) {
  if (!IsPolyline(polyline)) return false;
  const Extent e = outlineExtent(polyline);
  if (outsideExtent(a, e) || outsideExtent(b, e)) return false;
  if (PointInPln(a, polyline) < kInside || PointInPln(b, polyline) < kInside) return false;
  for (const LinCurv& s : ChainSides(polyline)) {
    Point i1{}, i2{};
    if (s.shape == 1) {
      if (host().intr_linarc(&a, &b, &s.cntr, s.radius, s.bang, s.eang, &i1, &i2, 1) >= 1) {
        return false;
      }
    } else if (host().intr_linlin(&a, &b, &s.p1, &s.p2, &i1, 1)) {
      return false;
    }
  }
  return true;
}

bool PointsInPln(const entity& polyline, const Point* points, int n) {
  for (int i = 0; i < n; ++i) {
    if (!LineInPln(points[i], points[(i + 1) % n], polyline)) return false;
  }
  return true;
}

}  // namespace arvena::geometry
