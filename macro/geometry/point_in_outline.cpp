#include "macro/geometry/point_in_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// A point this close to an arc lies on it.
constexpr double kOnArcTolerance = 1e-12;
constexpr int kRayAttempts = 13;
// A ray closer than this (relative to the radius) to an arc's tangent only touches the arc.
constexpr double kGrazeTolerance = 1e-7;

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

// How a ray touches an arc's circle without crossing it.
enum class Graze {
  None,    // the ray does not run along the circle's tangent
  Miss,    // it does, at a point off the arc or off the ray
  Inside,  // it touches the arc inside its sweep: no crossing
  AtEnd,   // it touches the arc at one of its ends: the count cannot be trusted
};

// Whether the ray from p to r is tangent to the arc's circle (within a relative 1e-7, wider than
// the host's own tolerance for a single meeting point) and where it touches. Within that
// tolerance the ray may still cut the circle twice very near the touching point; when an end of
// the arc or of the ray lies between those two points the touch is AtEnd.
Graze grazing(const Point& p, const Point& r, const LinCurv& s) {
  const double dx = r.x - p.x, dy = r.y - p.y;
  const double len = std::hypot(dx, dy);
  if (len == 0) return Graze::None;
  const double ux = dx / len, uy = dy / len;
  const double along = (s.cntr.x - p.x) * ux + (s.cntr.y - p.y) * uy;
  const Point foot{p.x + along * ux, p.y + along * uy, 0};
  const double h = std::hypot(s.cntr.x - foot.x, s.cntr.y - foot.y);
  if (std::abs(h - s.radius) > kGrazeTolerance * std::max(s.radius, 1.0)) return Graze::None;
  // Half the length of the chord the ray may cut, and the angle it spans seen from the centre.
  const double half = h < s.radius ? std::sqrt((s.radius - h) * (s.radius + h)) : 0;
  const double window = (h < s.radius ? std::acos(h / s.radius) : 0) + 1e-9;
  if (along + half < 0 || along - half > len) return Graze::Miss;
  if (along - half <= 0 || along + half >= len) return Graze::AtEnd;
  if (SamePoint(foot, s.p1) || SamePoint(foot, s.p2)) return Graze::AtEnd;
  // The arc runs counter-clockwise from bang to eang.
  const double turn = 2 * std::numbers::pi;
  const double at = std::atan2(foot.y - s.cntr.y, foot.x - s.cntr.x);
  const double fromStart = std::fmod(std::fmod(at - s.bang, turn) + turn, turn);
  double sweep = std::fmod(std::fmod(s.eang - s.bang, turn) + turn, turn);
  if (sweep == 0) sweep = turn;
  const auto near = [&](double a, double b) {
    const double gap = std::abs(a - b);
    return std::min(gap, turn - gap) < window;
  };
  if (sweep < turn && (near(fromStart, 0) || near(fromStart, sweep))) return Graze::AtEnd;
  return fromStart < sweep ? Graze::Inside : Graze::Miss;
}

RayCount countCrossings(const Point& p, const Point& r, const std::vector<LinCurv>& sides) {
  RayCount c;
  for (const LinCurv& s : sides) {
    Point i1{}, i2{};
    if (s.shape == 1) {
      if (host().dis_from_arc(&s.cntr, s.radius, s.bang, s.eang, &p) < kOnArcTolerance) {
        c.onArc = true;
        return c;
      }
      // A ray that only touches an arc (tangent to a round void, or along the apex of an arc
      // side) does not cross it: it adds nothing, unless it touches at an end of the arc, where
      // the neighbouring side decides and the ray is moved instead.
      const Graze g = grazing(p, r, s);
      if (g == Graze::AtEnd) {
        c.clean = false;
        continue;
      }
      if (g != Graze::None) continue;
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
