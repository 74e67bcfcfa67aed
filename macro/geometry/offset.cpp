#include "macro/geometry/offset.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// A point closer than this to a line lies on it: two neighbouring sides that continue one line
// are joined without intersecting them (their lines would be parallel).
constexpr double kOnLineTolerance = 1e-4;

// ---- plane arithmetic (x and y only) ----

Point xy(double x, double y) {
  return Point{x, y, 0};
}
Point operator+(const Point& a, const Point& b) {
  return xy(a.x + b.x, a.y + b.y);
}
Point operator-(const Point& a, const Point& b) {
  return xy(a.x - b.x, a.y - b.y);
}
Point operator*(double k, const Point& a) {
  return xy(k * a.x, k * a.y);
}
double dot(const Point& a, const Point& b) {
  return a.x * b.x + a.y * b.y;
}
double cross(const Point& a, const Point& b) {
  return a.x * b.y - a.y * b.x;
}
double length(const Point& a) {
  return std::hypot(a.x, a.y);
}
Point unit(const Point& a) {
  const double l = length(a);
  return l > 0 ? (1 / l) * a : xy(0, 0);
}
Point onCircle(const Point& c, double r, double ang) {
  return c + xy(r * std::cos(ang), r * std::sin(ang));
}
// An angle reduced into (−π, π].
double wrapAngle(double a) {
  a = std::remainder(a, 2 * std::numbers::pi);
  return a <= -std::numbers::pi ? a + 2 * std::numbers::pi : a;
}

bool isArc(const LineTyp& s) {
  return s.shape == 1;
}

// Distance from p to the side (a segment, or an arc from its start to its end angle).
double distanceToSide(const Point& p, const LineTyp& s) {
  if (isArc(s)) {
    const double sweep =
        s.ccw ? std::fmod(s.eang - s.bang + 8 * std::numbers::pi, 2 * std::numbers::pi)
              : std::fmod(s.bang - s.eang + 8 * std::numbers::pi, 2 * std::numbers::pi);
    const Point v = p - s.cntr;
    const double at = std::atan2(v.y, v.x);
    const double fromStart =
        std::fmod((s.ccw ? at - s.bang : s.bang - at) + 8 * std::numbers::pi, 2 * std::numbers::pi);
    if (fromStart <= sweep) return std::abs(length(v) - s.rad);
    return std::min(length(p - s.pt1), length(p - s.pt2));
  }
  const Point d = s.pt2 - s.pt1;
  const double l2 = dot(d, d);
  const double t = l2 > 0 ? std::clamp(dot(p - s.pt1, d) / l2, 0.0, 1.0) : 0.0;
  return length(p - (s.pt1 + t * d));
}

// Whether the segments ab and cd share a point (touching counts), tol absorbing rounding.
bool segmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d, double tol) {
  const auto side = [&](const Point& p, const Point& q, const Point& r) {
    const double v = cross(q - p, r - p);
    const double scale = std::max(length(q - p), 1e-300);
    return std::abs(v) / scale < tol ? 0 : (v > 0 ? 1 : -1);
  };
  const auto within = [&](const Point& p, const Point& q, const Point& r) {
    return std::min(p.x, q.x) - tol <= r.x && r.x <= std::max(p.x, q.x) + tol &&
           std::min(p.y, q.y) - tol <= r.y && r.y <= std::max(p.y, q.y) + tol;
  };
  const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  if (s1 * s2 < 0 && s3 * s4 < 0) return true;
  return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) ||
         (s3 == 0 && within(c, d, a)) || (s4 == 0 && within(c, d, b));
}

// Distance between the segments ab and cd.
double segmentDistance(const Point& a, const Point& b, const Point& c, const Point& d) {
  if (segmentsMeet(a, b, c, d, 0)) return 0;
  const auto toSegment = [](const Point& p, const Point& s, const Point& e) {
    const Point v = e - s;
    const double l2 = dot(v, v);
    const double t = l2 > 0 ? std::clamp(dot(p - s, v) / l2, 0.0, 1.0) : 0.0;
    return length(p - (s + t * v));
  };
  return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

// One side of the outer loop at the offset distance: the line it lies on (through base, along
// the source side's direction dir) or its circle (the source's centre, the new radius).
struct Carrier {
  bool arc = false;
  Point dir{};     // unit direction of a straight source side
  Point normal{};  // unit direction in which a straight side moves
  Point base{};    // the source's start point moved
  Point moved2{};  // the source's end point moved
  Point cntr{};
  double rad = 0;
  double midAngle = 0;  // the direction from the centre to the middle of the source arc
  double sweep = 0;     // the source arc's sweep, positive
  bool ccw = true;
};

// How two neighbouring sides meet: at one point, or through a straight bridge from the end of the
// first to the start of the second. vanish: the two sides run back along each other closer than
// twice the distance, so both disappear.
struct Join {
  Point end{};    // where the first side ends
  Point start{};  // where the second side starts
  bool vanish = false;
  bool chord = false;  // a bridge between arcs that no longer meet: it cuts the corner
};

// One offset of one outline: the sides of the outer loop, moved and joined, then written out.
//
// Each side is moved sideways to its carrier. Neighbours are joined where their carriers meet;
// where they do not, or where a mitre would reach farther than kMitreLimit times the distance, a
// straight bridge joins them. A side whose piece between its two joins runs backwards (or has no
// length) vanishes at this distance: it is dropped and its neighbours are joined again, one side
// at a time in the order in which they vanish as the distance grows. The result must then be a
// simple loop of the source's orientation that keeps at least the distance from the source;
// otherwise the offset is refused.
class OutlineOffset {
 public:
  // A negative distance goes to the other side.
  OutlineOffset(const entity& source, int side, double distance)
      : source_(source),
        left_((side != kSideRight) != (distance < 0)),
        distance_(std::abs(distance)),
        base_(source.u.pln.base),
        hite_(source.u.pln.hite) {}

  bool run(entity& target, bool updateExisting, bool copyVoids) {
    if (!IsPolyline(source_)) return false;
    if (!std::isfinite(distance_) || distance_ < 0) return false;
    collectSides();
    closeLoop();
    if (sides_.size() < 2) return false;
    setTolerances();
    for (std::size_t k = 0; k < sides_.size(); ++k) alive_.push_back(k);
    place(0);
    if (!dropVanishingSides()) return false;
    const std::vector<pvrec> outer = outerVertices();
    if (outer.size() < 2 || !soundResult(outer)) return false;
    if (updateExisting) return rewrite(target, outer);
    return addNew(target, outer, copyVoids && voidsFollow_);
  }

 private:
  // The sides of the outer loop, skipping sides of zero length.
  void collectSides() {
    chain_ = ReadChain(source_);
    voidStart_ = chain_.size();
    for (std::size_t i = 0; i < chain_.size(); ++i) {
      const pvrec& v = chain_[i];
      if (StartsVoidPart(v)) {
        voidStart_ = i;
        voidsFollow_ = IsVoidConnector(v);
        break;
      }
      if (SamePoint(v.pnt, v.nextpnt)) continue;
      LineTyp s;
      s.pt1 = v.pnt;
      s.pt2 = v.nextpnt;
      s.hidden = v.hidden != 0;
      if (IsArcVertex(v)) {
        dcal_bool ccw = 1;
        host().bulge_to_arc(&v.pnt, &v.nextpnt, v.bulge, &s.cntr, &s.rad, &s.bang, &s.eang, &ccw);
        s.ccw = ccw != 0;
        // A bulge of zero describes no arc: the side is straight.
        if (s.rad > 0 && std::isfinite(s.rad)) s.shape = 1;
      }
      sides_.push_back(s);
    }
  }

  void closeLoop() {
    if (sides_.empty()) return;
    if (SamePoint(sides_.back().pt2, sides_.front().pt1)) return;
    LineTyp closing;
    closing.pt1 = sides_.back().pt2;
    closing.pt2 = sides_.front().pt1;
    sides_.push_back(closing);
  }

  // Lengths below tol_ count as none. Far from the origin the rounding of coordinates sets the
  // limit instead of the point tolerance.
  void setTolerances() {
    double scale = distance_;
    for (const LineTyp& s : sides_) {
      scale = std::max({scale, std::abs(s.pt1.x), std::abs(s.pt1.y)});
    }
    tol_ = std::max(kPointTolerance, scale * 1e-12);
  }

  // Every side to its carrier at distance dist. An arc keeps its centre: to the left of a
  // counter-clockwise arc lies its centre, so the radius shrinks there and grows on the other
  // side; an arc whose radius drops to nothing has no offset and vanishes.
  void place(double dist) {
    dist_ = dist;
    carriers_.resize(sides_.size());
    for (std::size_t k = 0; k < sides_.size(); ++k) {
      const LineTyp& s = sides_[k];
      Carrier& c = carriers_[k];
      if (isArc(s)) {
        double change = left_ ? dist : -dist;
        if (s.ccw) change = -change;
        c.arc = true;
        c.cntr = s.cntr;
        c.rad = s.rad + change;
        c.ccw = s.ccw;
        const double sweep = s.ccw ? s.eang - s.bang : s.bang - s.eang;
        c.sweep = std::fmod(sweep + 8 * std::numbers::pi, 2 * std::numbers::pi);
        if (c.sweep == 0) c.sweep = 2 * std::numbers::pi;
        c.midAngle = s.bang + (s.ccw ? c.sweep / 2 : -c.sweep / 2);
        continue;
      }
      c.dir = unit(s.pt2 - s.pt1);
      c.normal = left_ ? xy(-c.dir.y, c.dir.x) : xy(c.dir.y, -c.dir.x);
      c.base = s.pt1 + dist * c.normal;
      c.moved2 = s.pt2 + dist * c.normal;
    }
  }

  // A carrier's end as the source side left it, and its start.
  Point carrierEnd(std::size_t k) const {
    const Carrier& c = carriers_[k];
    return c.arc ? onCircle(c.cntr, c.rad, sides_[k].eang) : c.moved2;
  }
  Point carrierStart(std::size_t k) const {
    const Carrier& c = carriers_[k];
    return c.arc ? onCircle(c.cntr, c.rad, sides_[k].bang) : c.base;
  }

  // Whether a turn of the outline (positive: counter-clockwise) goes away from the offset side:
  // the moved sides then leave a gap at the corner instead of overlapping.
  bool gapTurn(double turn) const { return left_ ? turn < 0 : turn > 0; }

  // The direction in which side k leaves its start, or arrives at its end.
  Point tangent(std::size_t k, bool atEnd) const {
    const LineTyp& s = sides_[k];
    if (!isArc(s)) return unit(s.pt2 - s.pt1);
    const double a = atEnd ? s.eang : s.bang;
    return s.ccw ? xy(-std::sin(a), std::cos(a)) : xy(std::sin(a), -std::cos(a));
  }

  // Twice the signed area of the source's outer loop (positive counter-clockwise).
  double sourceArea2() const {
    double area = 0;
    for (std::size_t k = 0; k < sides_.size(); ++k) {
      const LineTyp& s = sides_[k];
      area += cross(s.pt1, s.pt2);
      // An arc adds (or, turning clockwise, takes away) the segment between it and its chord.
      const double sweep = carriers_[k].sweep;
      if (isArc(s)) area += (s.ccw ? 1 : -1) * s.rad * s.rad * (sweep - std::sin(sweep));
    }
    return area;
  }

  // The turn at the corner from side ki to side kj. Where the outline nearly doubles back, the
  // sign of the local turn is at the mercy of rounding (or of a side too short to keep): there
  // the rest of the loop decides.
  double cornerTurn(std::size_t ki, std::size_t kj) const {
    const Point u = tangent(ki, true), w = tangent(kj, false);
    const double turn = std::atan2(cross(u, w), dot(u, w));
    return std::abs(turn) > std::numbers::pi - 1e-6 ? turnBetween(ki, kj) : turn;
  }

  // How far the source turns from the end of side ki to the start of side kj (counter-clockwise
  // positive). Where it doubles back the local directions cannot tell a left from a right turn:
  // a simple loop turns once round in all, so the turn is what the rest of the loop leaves over.
  double turnBetween(std::size_t ki, std::size_t kj) const {
    const std::size_t n = sides_.size();
    double rest = 0;
    for (std::size_t k = kj; k != ki; k = (k + 1) % n) {
      const Point u = tangent(k, true), w = tangent((k + 1) % n, false);
      rest += std::atan2(cross(u, w), dot(u, w));
    }
    for (std::size_t k = kj;; k = (k + 1) % n) {
      if (isArc(sides_[k])) rest += (sides_[k].ccw ? 1 : -1) * carriers_[k].sweep;
      if (k == ki) break;
    }
    return (sourceArea2() < 0 ? -2 : 2) * std::numbers::pi - rest;
  }

  // A bridge across a corner at v whose mitre would reach too far: it runs across the bisector
  // direction w at kMitreLimit times the distance from v, from i's line to j's line.
  Join bevel(const Carrier& i, const Carrier& j, const Point& v, const Point& w) const {
    const double reach = kMitreLimit * dist_;
    const auto onLine = [&](const Carrier& c) {
      const double along = dot(c.dir, w);
      return c.base + ((reach - dot(c.base - v, w)) / along) * c.dir;
    };
    return Join{onLine(i), onLine(j), false};
  }

  Join joinLines(std::size_t ki, std::size_t kj) const {
    const Carrier& i = carriers_[ki];
    const Carrier& j = carriers_[kj];
    const bool adjacent = SamePoint(sides_[ki].pt2, sides_[kj].pt1);
    const double turn = cross(i.dir, j.dir);
    const double ahead = dot(i.dir, j.dir);
    // Sides that continue one line (a vertex in the middle of a wall) meet at j's start.
    if (ahead > 0 && std::abs(cross(i.dir, j.base - i.base)) < kOnLineTolerance) {
      return Join{j.base, j.base, false};
    }
    if (std::abs(turn) < 1e-12) {
      if (ahead > 0) return Join{i.moved2, j.base, false};
      // Running back along each other: facing (j's source lies on i's offset side) they vanish
      // when closer than twice the distance; back to back they are capped. On one line, the way
      // the outline turns between them decides.
      double apart = dot(sides_[kj].pt1 - sides_[ki].pt2, i.normal);
      if (std::abs(apart) <= tol_) apart = gapTurn(turnBetween(ki, kj)) ? -INFINITY : 0;
      if (apart > -tol_) {
        if (apart < 2 * dist_ + tol_) return Join{{}, {}, true};
        return Join{i.moved2, j.base, false};
      }
      const Point tip =
          dot(sides_[kj].pt1 - sides_[ki].pt2, i.dir) > 0 ? sides_[kj].pt1 : sides_[ki].pt2;
      return bevel(i, j, tip, i.dir);
    }
    const double t = cross(j.base - i.base, j.dir) / turn;
    const Point p = i.base + t * i.dir;
    if (adjacent && gapTurn(cornerTurn(ki, kj))) {
      // The mitre points away from the corner between the two directions; where the lines
      // nearly double back their crossing may come out on the wrong side: that mitre is endless.
      const Point v = sides_[ki].pt2;
      const Point w = unit(i.dir - j.dir);
      if (dot(p - v, w) <= 0 || length(p - v) > kMitreLimit * dist_) return bevel(i, j, v, w);
    }
    return Join{p, p, false};
  }

  // Meeting points of a carrier line (through b along u) with a circle.
  static int lineCircle(const Point& b, const Point& u, const Point& c, double r, Point& p1,
                        Point& p2) {
    const Point f = b - c;
    const double h = dot(f, u);
    const double disc = h * h - (dot(f, f) - r * r);
    if (disc < 0) return 0;
    const double root = std::sqrt(disc);
    p1 = b + (-h - root) * u;
    p2 = b + (-h + root) * u;
    return root == 0 ? 1 : 2;
  }

  static int circleCircle(const Carrier& a, const Carrier& b, Point& p1, Point& p2) {
    const Point d = b.cntr - a.cntr;
    const double l = length(d);
    if (l == 0 || l > a.rad + b.rad || l < std::abs(a.rad - b.rad)) return 0;
    const double along = (l * l + a.rad * a.rad - b.rad * b.rad) / (2 * l);
    const double h = std::sqrt(std::max(0.0, a.rad * a.rad - along * along));
    const Point m = a.cntr + (along / l) * d;
    const Point n = xy(-d.y / l, d.x / l);
    p1 = m + h * n;
    p2 = m - h * n;
    return h == 0 ? 1 : 2;
  }

  // Joins with an arc: where the carriers meet nearest the corner; a straight bridge from one
  // carrier's end to the other's start where they do not meet.
  Join joinWithArc(std::size_t ki, std::size_t kj) const {
    const Carrier& i = carriers_[ki];
    const Carrier& j = carriers_[kj];
    if ((i.arc && i.rad <= 0) || (j.arc && j.rad <= 0)) {
      return Join{carrierEnd(ki), carrierStart(kj), false, true};
    }
    const Point near = i.arc ? carrierEnd(ki) : (j.arc ? i.moved2 : carrierStart(kj));
    Point p1{}, p2{};
    int n = 0;
    if (!i.arc) {
      n = lineCircle(i.base, i.dir, j.cntr, j.rad, p1, p2);
    } else if (!j.arc) {
      n = lineCircle(j.base, j.dir, i.cntr, i.rad, p1, p2);
    } else {
      n = circleCircle(i, j, p1, p2);
    }
    if (n < 1) return Join{carrierEnd(ki), carrierStart(kj), false, true};
    const Point p = n >= 2 && length(p2 - near) < length(p1 - near) ? p2 : p1;
    return Join{p, p, false};
  }

  Join join(std::size_t ki, std::size_t kj) const {
    if (!carriers_[ki].arc && !carriers_[kj].arc) return joinLines(ki, kj);
    return joinWithArc(ki, kj);
  }

  // The signed length of side k's piece from start to end: negative when it runs backwards.
  double pieceLength(std::size_t k, const Point& start, const Point& end) const {
    const Carrier& c = carriers_[k];
    if (!c.arc) return dot(end - start, c.dir);
    if (c.rad <= tol_) return c.rad - tol_;
    // Angles measured along the arc from its start, taken within half a turn of its middle.
    const auto along = [&](const Point& p) {
      const Point v = p - c.cntr;
      const double off = wrapAngle(std::atan2(v.y, v.x) - c.midAngle);
      return c.sweep / 2 + (c.ccw ? off : -off);
    };
    return c.rad * (along(end) - along(start));
  }

  // Joins all neighbours at the current distance; gives the length of the shortest piece (minus
  // infinity where two sides vanish together) and its place in alive_.
  double shortestPiece(std::size_t& which) {
    const std::size_t n = alive_.size();
    joins_.assign(n, Join{});
    for (std::size_t a = 0; a < n; ++a) joins_[a] = join(alive_[a], alive_[(a + 1) % n]);
    which = 0;
    double shortest = INFINITY;
    for (std::size_t a = 0; a < n; ++a) {
      const Join& before = joins_[(a + n - 1) % n];
      const Join& after = joins_[a];
      const double l = before.vanish || after.vanish
                           ? -INFINITY
                           : pieceLength(alive_[a], before.start, after.end);
      if (l < shortest) {
        which = a;
        shortest = l;
      }
    }
    return shortest;
  }

  // Drops sides in the order in which they vanish as the distance grows from 0: the distance at
  // which the first piece shrinks to nothing is found by halving, that side is dropped and its
  // neighbours joined, and so on until every piece has a length at the full distance. False when
  // fewer than two sides are left. On success joins_ hold the joins at the full distance.
  bool dropVanishingSides() {
    double sound = 0;  // the remaining sides all have pieces up to this distance
    for (;;) {
      if (alive_.size() < 2) return false;
      std::size_t which = 0;
      place(distance_);
      if (shortestPiece(which) > tol_) return true;
      double lo = sound, hi = distance_;
      for (int k = 0; k < 60 && hi - lo > 0; ++k) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        place(mid);
        if (shortestPiece(which) > tol_) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      place(hi);
      shortestPiece(which);
      alive_.erase(alive_.begin() + static_cast<std::ptrdiff_t>(which));
      sound = lo;
    }
  }

  // One vertex per remaining side at its start (an arc with the bulge of its new sweep), and one
  // per bridge; vertices that would start a side of no length are left out. exact_ tells for
  // each vertex whether its side is straight and lies wholly at the distance or beyond.
  std::vector<pvrec> outerVertices() {
    std::vector<pvrec> raw;
    std::vector<bool> exact;
    const std::size_t n = alive_.size();
    for (std::size_t a = 0; a < n; ++a) {
      const std::size_t k = alive_[a];
      const LineTyp& s = sides_[k];
      const Carrier& c = carriers_[k];
      const Point start = joins_[(a + n - 1) % n].start;
      const Point end = joins_[a].end;
      Point at = start;
      at.z = s.pt1.z;
      double bulge = 0;
      if (c.arc) {
        const double bang = std::atan2(start.y - c.cntr.y, start.x - c.cntr.x);
        const double eang = std::atan2(end.y - c.cntr.y, end.x - c.cntr.x);
        bulge = host().arc_to_bulge(&c.cntr, c.rad, bang, eang, c.ccw ? 1 : 0);
      }
      raw.push_back(MakeVertex(at, bulge != 0 ? 1 : 0, bulge, s.hidden));
      exact.push_back(!c.arc);
      if (!SamePoint(end, joins_[a].start)) {
        Point b = end;
        b.z = s.pt2.z;
        raw.push_back(MakeVertex(b, 0, 0, false));
        exact.push_back(!joins_[a].chord);
      }
    }
    std::vector<pvrec> out;
    exact_.clear();
    for (std::size_t k = 0; k < raw.size(); ++k) {
      if (SamePoint(raw[k].pnt, raw[(k + 1) % raw.size()].pnt)) continue;
      out.push_back(raw[k]);
      exact_.push_back(exact[k]);
    }
    return out;
  }

  // The result's sides as straight pieces, arcs cut into chords of at most π/16.
  std::vector<Point> tracePoints(const std::vector<pvrec>& outer) const {
    std::vector<Point> pts;
    for (std::size_t k = 0; k < outer.size(); ++k) {
      const pvrec& v = outer[k];
      const Point& next = outer[(k + 1) % outer.size()].pnt;
      pts.push_back(v.pnt);
      if (!IsArcVertex(v)) continue;
      Point c{};
      double r = 0, bang = 0, eang = 0;
      dcal_bool ccw = 1;
      host().bulge_to_arc(&v.pnt, &next, v.bulge, &c, &r, &bang, &eang, &ccw);
      const double sweep = 4 * std::atan(std::abs(v.bulge));
      const int parts = std::max(2, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 16))));
      for (int m = 1; m < parts; ++m) {
        const double t = bang + (ccw ? 1 : -1) * sweep * m / parts;
        pts.push_back(onCircle(c, r, t));
      }
    }
    return pts;
  }

  // The result is a simple loop that turns the way the source does, and none of its points lies
  // nearer to the source than the distance (within rounding).
  bool soundResult(const std::vector<pvrec>& outer) const {
    const std::vector<Point> pts = tracePoints(outer);
    const std::size_t m = pts.size();
    if (m < 2) return false;
    double area = 0, sourceArea = 0;
    for (std::size_t k = 0; k < m; ++k) area += cross(pts[k], pts[(k + 1) % m]);
    sourceArea = sourceArea2();
    if (std::abs(area) <= tol_ * tol_ || (area > 0) != (sourceArea > 0)) return false;
    const double near = distance_ * (1 - 1e-9) - 10 * tol_;
    for (const Point& p : pts) {
      for (const LineTyp& s : sides_) {
        if (distanceToSide(p, s) < near) return false;
      }
    }
    // Straight sides are checked whole against the straight sides of the source.
    for (std::size_t k = 0; k < outer.size(); ++k) {
      if (!exact_[k]) continue;
      const Point& p = outer[k].pnt;
      const Point& q = outer[(k + 1) % outer.size()].pnt;
      for (const LineTyp& s : sides_) {
        if (!isArc(s) && segmentDistance(p, q, s.pt1, s.pt2) < near) return false;
      }
    }
    if (m < 4) return true;
    for (std::size_t a = 0; a < m; ++a) {
      for (std::size_t b = a + 2; b < m; ++b) {
        if (a == 0 && b == m - 1) continue;  // neighbours across the loop's start
        if (segmentsMeet(pts[a], pts[(a + 1) % m], pts[b], pts[(b + 1) % m], tol_)) return false;
      }
    }
    return true;
  }

  // Overwrites the target's vertices in order, deletes the surplus and appends what is missing.
  bool rewrite(entity& target, const std::vector<pvrec>& outer) {
    if (!IsPolyline(target)) return false;
    ent_polyline& pl = target.u.pln;
    std::size_t k = 0;
    lgl_addr at = pl.frstvert;
    while (!dcal::isNil(at) && k < outer.size()) {
      pvrec v{};
      if (!host().polyvert_get(&v, at, pl.frstvert)) break;
      const lgl_addr next = v.last ? dcal::nilAddr() : v.next;
      v.pnt = outer[k].pnt;
      v.shape = outer[k].shape;
      v.bulge = outer[k].bulge;
      v.hidden = outer[k].hidden;
      host().polyvert_update(&v);
      ++k;
      at = next;
    }
    while (!dcal::isNil(at)) {
      pvrec v{};
      if (!host().polyvert_get(&v, at, pl.frstvert)) break;
      const lgl_addr next = v.last ? dcal::nilAddr() : v.next;
      host().polyvert_del(at, &pl.frstvert, &pl.lastvert);
      at = next;
    }
    for (; k < outer.size(); ++k) {
      pvrec v = outer[k];
      host().polyvert_add(&v, &pl.frstvert, &pl.lastvert);
    }
    pl.base = base_;
    pl.hite = hite_;
    return host().ent_update(&target) != 0;
  }

  // A new closed polyline: the offset outer loop, then the voids with their connectors moved to
  // the new start point.
  bool addNew(entity& target, const std::vector<pvrec>& outer, bool withVoids) {
    host().ent_init(&target, entpln);
    ent_polyline& pl = target.u.pln;
    for (pvrec v : outer) host().polyvert_add(&v, &pl.frstvert, &pl.lastvert);
    if (withVoids) {
      for (std::size_t i = voidStart_; i < chain_.size(); ++i) {
        const pvrec& src = chain_[i];
        pvrec v = MakeVertex(src.pnt, IsArcVertex(src) ? 1 : 0, src.bulge, src.hidden != 0,
                             VertexMarker(src));
        if (IsVoidConnector(src)) v.pnt = outer.front().pnt;
        host().polyvert_add(&v, &pl.frstvert, &pl.lastvert);
      }
    }
    pl.base = base_;
    pl.hite = hite_;
    pl.closed = 1;
    if (host().ent_add(&target)) return true;
    while (!dcal::isNil(pl.frstvert)) {
      if (!host().polyvert_del(pl.frstvert, &pl.frstvert, &pl.lastvert)) break;
    }
    return false;
  }

  const entity& source_;
  const bool left_;
  const double distance_;
  double dist_ = 0;    // the distance the carriers are placed at
  const double base_;  // elevations of the source, read before the target may be rewritten
  const double hite_;
  std::vector<pvrec> chain_;
  std::vector<LineTyp> sides_;
  std::vector<Carrier> carriers_;
  std::vector<std::size_t> alive_;  // the sides still there, in order
  std::vector<Join> joins_;         // joins_[a]: between alive_[a] and the next
  std::vector<bool> exact_;         // per result vertex: its side is straight and exact
  double tol_ = kPointTolerance;
  std::size_t voidStart_ = 0;
  bool voidsFollow_ = false;
};

}  // namespace

bool OffsetOutline(const entity& source, entity& target, bool updateExisting, int side,
                   double distance, bool copyVoids) {
  OutlineOffset offset(source, side, distance);
  return offset.run(target, updateExisting, copyVoids);
}

bool OffsetCopy(const entity& source, entity& target, bool updateExisting, int side,
                double distance) {
  return OffsetOutline(source, target, updateExisting, side, distance, true);
}

}  // namespace arvena::geometry
