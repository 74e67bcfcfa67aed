/*
 * Turns the drawn entities near the cursor into straight and arc pieces and picks from them the
 * point a click should give. snapPoint is the way in for a click: it asks findObjectSnap first and
 * falls back to gridPoint and then orthoPoint. findObjectSnap collects pieces through
 * entityPieces, then offers each candidate point to a Best, which keeps the nearest within reach.
 * The geometry helpers rely on arcs being stored counter-clockwise with normalised angles, so
 * pieces should be built with segment or arcPiece. Nothing is kept between calls.
 */
#include "workbench/desktop/snapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/address.h"
#include "workbench/drawing/document.h"
#include "workbench/geometry/arcs.h"
#include "workbench/geometry/intersections.h"

namespace arvena::wb::desktop {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// Crossings are looked for among at most this many pieces round the cursor: a crowded spot of a
// huge plan at a far zoom would otherwise cost a square of its pieces per mouse move.
constexpr std::size_t kCrossingPieces = 256;

// A straight side or a counter-clockwise arc (a whole circle when `circle`).
struct Piece {
  bool arc = false;
  bool circle = false;
  Point a{}, b{};  // the side's ends, or the arc's start and end points
  Point cent{};
  // Angles are in radians, brought into one turn by arcPiece; the arc runs counter-clockwise from
  // bang to eang, even across angle 0.
  double rad = 0, bang = 0, eang = 0;
};

double dist(const Point& p, const Point& q) {
  return std::hypot(p.x - q.x, p.y - q.y);
}

// fmod keeps the sign of its argument, so a negative remainder gets a turn added: -pi/2 becomes
// 3pi/2.
double normalised(double ang) {
  ang = std::fmod(ang, kTurn);
  return ang < 0 ? ang + kTurn : ang;
}

Point onCircle(const Point& c, double r, double ang) {
  return Point{c.x + r * std::cos(ang), c.y + r * std::sin(ang), c.z};
}

Piece segment(const Point& a, const Point& b) {
  Piece p;
  p.a = a;
  p.b = b;
  return p;
}

// The end points are worked out here once, so that end-point snaps and nearestOn can read a and b
// for arcs just as for sides.
Piece arcPiece(const Point& cent, double rad, double bang, double eang) {
  Piece p;
  p.arc = true;
  p.cent = cent;
  p.rad = rad;
  p.bang = normalised(bang);
  p.eang = normalised(eang);
  p.a = onCircle(cent, rad, p.bang);
  p.b = onCircle(cent, rad, p.eang);
  return p;
}

// The counter-clockwise sweep of an arc from bang to eang (a whole turn when they meet).
double sweep(const Piece& p) {
  // The difference is normalised so that an arc running through angle 0 measures right: from 3pi/2
  // to pi/2 is -pi, which becomes pi.
  const double s = normalised(p.eang - p.bang);
  return s == 0 ? kTurn : s;
}

// A vertex's shape and bulge describe the side that leaves it for the next vertex. A closed chain
// has one more side, from the last vertex back to the first; an open one stops before it.
void chainPieces(const entity& e, std::vector<Piece>& out) {
  const std::vector<pvrec> chain = vertexChain(e);
  const std::size_t n = chain.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 1 == n && !e.u.pln.closed) break;
    const pvrec& v = chain[i];
    const Point& next = chain[(i + 1) % n].pnt;
    // A bulge too small to count as curved, or one that gives no radius, falls through to the
    // plain side below.
    if (v.shape == 1 && std::abs(v.bulge) > geometry::kStraightBulge) {
      const geometry::Arc a = geometry::bulgeToArc(v.pnt, next, v.bulge);
      if (a.rad > 0) {
        // A clockwise arc covers the same points as the counter-clockwise one with its ends
        // swapped, which is the form Piece needs.
        out.push_back(a.ccw ? arcPiece(a.cent, a.rad, a.bang, a.eang)
                            : arcPiece(a.cent, a.rad, a.eang, a.bang));
        continue;
      }
    }
    out.push_back(segment(v.pnt, next));
  }
  // An open chain of one vertex leaves the loop without a side; this zero-length piece still lets
  // the cursor snap to the vertex.
  if (n == 1) out.push_back(segment(chain[0].pnt, chain[0].pnt));
}

void entityPieces(const entity& e, std::vector<Piece>& out) {
  switch (e.enttype) {
    case entlin:
      out.push_back(segment(e.u.lin.pt1, e.u.lin.pt2));
      break;
    case entarc:
      if (e.u.arc.rad > 0)
        out.push_back(arcPiece(e.u.arc.cent, e.u.arc.rad, e.u.arc.bang, e.u.arc.eang));
      break;
    case entcrc:
      if (e.u.arc.rad > 0) {
        // Equal angles put a and b at the same place on the circle. The circle flag makes
        // findObjectSnap leave out its end points and midpoint, and makes the arc tests accept
        // every angle.
        Piece c = arcPiece(e.u.arc.cent, e.u.arc.rad, 0, 0);
        c.circle = true;
        out.push_back(c);
      }
      break;
    case entply:
    case entslb: {
      // The stored count is clamped to the size of the point array before it is used as an index.
      // The modulo then closes the outline: four points give sides 0-1, 1-2, 2-3 and 3-0.
      const int n = std::clamp(e.u.ply.npnt, 0, DCAL_MAX_POLY);
      for (int i = 0; i < n; ++i) out.push_back(segment(e.u.ply.pnt[i], e.u.ply.pnt[(i + 1) % n]));
      break;
    }
    case entpln:
      chainPieces(e, out);
      break;
    default:
      break;  // texts, dimensions, splines and symbols offer no snap points here
  }
}

Point nearestOn(const Piece& p, const Point& at) {
  if (p.arc) {
    const double ang = normalised(std::atan2(at.y - p.cent.y, at.x - p.cent.x));
    if (p.circle || geometry::angleOnArc(ang, p.bang, p.eang, 0))
      return onCircle(p.cent, p.rad, ang);
    // Outside the sweep, the nearest point of an arc is whichever end is closer.
    return dist(at, p.a) <= dist(at, p.b) ? p.a : p.b;
  }
  const double dx = p.b.x - p.a.x, dy = p.b.y - p.a.y;
  const double len2 = dx * dx + dy * dy;
  // A side whose ends coincide has no direction, and the division below would be by zero.
  if (len2 == 0) return p.a;
  // t is how far along the side the cursor's foot falls, held to the side's ends. For a side from
  // (0,0) to (10,0), a cursor at (3,4) gives 0.3 and the point (3,0); one at (13,4) gives 1.3,
  // clamped to 1, and the point (10,0).
  const double t = std::clamp(((at.x - p.a.x) * dx + (at.y - p.a.y) * dy) / len2, 0.0, 1.0);
  return Point{p.a.x + t * dx, p.a.y + t * dy, p.a.z};
}

// The small angular tolerance keeps a crossing that falls right on an arc's end from being lost to
// rounding.
bool onPiece(const Piece& p, double ang) {
  return p.circle || geometry::angleOnArc(normalised(ang), p.bang, p.eang, 1e-9);
}

// Where two pieces cross (up to two points).
int crossings(const Piece& p, const Piece& q, Point out[2]) {
  if (!p.arc && !q.arc) return geometry::intersectLines(p.a, p.b, q.a, q.b, out[0], true);
  // Swapping puts the side first, so the mixed case below is written once; the swapped call cannot
  // come back here.
  if (p.arc && !q.arc) return crossings(q, p, out);
  if (!p.arc) {
    // A side and an arc (or circle).
    if (q.circle) {
      Point i[2];
      const int n = geometry::intersectLineCircle(p.a, p.b, q.cent, q.rad, i[0], i[1]);
      // The unbounded line's points that lie on the side.
      int on = 0;
      // A point is on the side when its nearest point on the side is itself, within a tolerance
      // that grows with the radius: 1e-9 for small circles, 5e-6 for a radius of 5000.
      for (int k = 0; k < n; ++k)
        if (dist(nearestOn(p, i[k]), i[k]) <= 1e-9 * std::max(1.0, q.rad)) out[on++] = i[k];
      return on;
    }
    return geometry::intersectLineArc(p.a, p.b, q.cent, q.rad, q.bang, q.eang, out[0], out[1],
                                      true);
  }
  Point i1{}, i2{};
  // The arcs are crossed as whole circles first; a point counts when it lies within the sweep of
  // both.
  const int n = geometry::intersectCircles(p.cent, p.rad, q.cent, q.rad, i1, i2);
  int on = 0;
  for (int k = 0; k < n; ++k) {
    const Point& i = k == 0 ? i1 : i2;
    if (onPiece(p, std::atan2(i.y - p.cent.y, i.x - p.cent.x)) &&
        onPiece(q, std::atan2(i.y - q.cent.y, i.x - q.cent.x)))
      out[on++] = i;
  }
  return on;
}

struct Best {
  std::optional<SnapResult> found;
  double distance = 0;
  // A tie keeps the earlier offer. End points are offered before crossings, so a corner equally
  // far as both is reported as Endpoint. The result's z is set to 0. distance means nothing until
  // found is set.
  void offer(const Point& p, SnapKind kind, const Point& at, double radius) {
    const double d = dist(p, at);
    if (d > radius || (found && d >= distance)) return;
    found = SnapResult{Point{p.x, p.y, 0}, kind};
    distance = d;
  }
};

}  // namespace

const char* snapKindName(SnapKind kind) {
  switch (kind) {
    case SnapKind::Endpoint:
      return "Endpoint";
    case SnapKind::Midpoint:
      return "Midpoint";
    case SnapKind::Intersection:
      return "Intersection";
    case SnapKind::Centre:
      return "Centre";
    case SnapKind::Nearest:
      return "Nearest";
    case SnapKind::Grid:
      return "Grid";
    case SnapKind::Ortho:
      return "Ortho";
    case SnapKind::None:
      break;
  }
  return "";
}

std::optional<SnapResult> findObjectSnap(const Point& at, double radius,
                                         const SnapSettings& kinds) {
  // Written as a negation so that a radius that is not a number is refused along with zero and
  // negative ones.
  if (!(radius > 0) || !std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
  if (!kinds.endpoint && !kinds.midpoint && !kinds.intersection && !kinds.centre && !kinds.nearest)
    return std::nullopt;
  Document& doc = document();
  // The search box is a square, so its corners lie beyond the radius (about 14.1 away for a radius
  // of 10); Best::offer applies the true distance.
  const auto ids =
      doc.entitiesMeeting(PlanBox{at.x - radius, at.y - radius, at.x + radius, at.y + radius});
  std::vector<Piece> pieces;
  for (const Id id : ids) {
    if (doc.display().isErased(id)) continue;
    entity e{};
    if (!ent_get(&e, entityAddr(id)) || !lyr_ison(e.lyr)) continue;
    entityPieces(e, pieces);
  }
  Best exact, near;
  for (const Piece& p : pieces) {
    if (kinds.endpoint && !p.circle) {
      exact.offer(p.a, SnapKind::Endpoint, at, radius);
      exact.offer(p.b, SnapKind::Endpoint, at, radius);
    }
    if (kinds.midpoint && !p.circle) {
      // An arc's midpoint is taken half-way along its sweep, not half-way along the chord.
      const Point mid = p.arc ? onCircle(p.cent, p.rad, p.bang + sweep(p) / 2)
                              : Point{(p.a.x + p.b.x) / 2, (p.a.y + p.b.y) / 2, 0};
      exact.offer(mid, SnapKind::Midpoint, at, radius);
    }
    if (kinds.centre && p.arc) exact.offer(p.cent, SnapKind::Centre, at, radius);
    if (kinds.nearest) near.offer(nearestOn(p, at), SnapKind::Nearest, at, radius);
  }
  if (kinds.intersection) {
    // The pieces passing nearest the cursor are the ones whose crossings can be within reach.
    std::vector<std::pair<double, std::size_t>> close;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // A crossing lies on both pieces, so a piece that stays outside the radius cannot give one
      // within it.
      const double d = dist(nearestOn(pieces[i], at), at);
      if (d <= radius) close.emplace_back(d, i);
    }
    if (close.size() > kCrossingPieces) {
      // Moves the 256 nearest pieces to the front without sorting them, which leaves at most
      // 32,640 pairs to cross.
      std::nth_element(close.begin(), close.begin() + kCrossingPieces, close.end());
      close.resize(kCrossingPieces);
    }
    for (std::size_t i = 0; i < close.size(); ++i) {
      for (std::size_t j = i + 1; j < close.size(); ++j) {
        Point x[2];
        const int n = crossings(pieces[close[i].second], pieces[close[j].second], x);
        for (int k = 0; k < n; ++k) exact.offer(x[k], SnapKind::Intersection, at, radius);
      }
    }
  }
  return exact.found ? exact.found : near.found;
}

// Halves round away from zero. With a spacing of 384, x = 600 is 1.5625 steps, which rounds to 2
// and gives 768. A spacing that is not positive leaves the point where it is.
Point gridPoint(const Point& at, double spacing) {
  if (!(spacing > 0)) return at;
  return Point{std::round(at.x / spacing) * spacing, std::round(at.y / spacing) * spacing, at.z};
}

// Equal distances go to the horizontal: from (0,0), a cursor at (5,5) gives (5,0).
Point orthoPoint(const Point& from, const Point& at) {
  if (std::abs(at.x - from.x) >= std::abs(at.y - from.y)) return Point{at.x, from.y, at.z};
  return Point{from.x, at.y, at.z};
}

SnapResult snapPoint(const Point& at, double radius, const SnapSettings& settings, bool objectSnap,
                     bool ortho, const std::optional<Point>& from) {
  if (objectSnap) {
    // An object snap returns at once, so neither grid nor ortho moves it off the drawn geometry.
    if (auto snap = findObjectSnap(at, radius, settings)) return *snap;
  }
  SnapResult r{at, SnapKind::None};
  if (settings.gridSnap) r = {gridPoint(at, settings.gridSpacing), SnapKind::Grid};
  // Ortho works on the grid point, not on the raw cursor. From (100,100) with a spacing of 384, a
  // cursor at (600,150) goes to (768,0) and then to (768,100), so the coordinate taken from `from`
  // need not be on the grid.
  if (ortho && from) r = {orthoPoint(*from, r.at), SnapKind::Ortho};
  return r;
}

}  // namespace arvena::wb::desktop
