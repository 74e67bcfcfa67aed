#include "macro/geometry/offset.h"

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

// Moves p to q in plan; p keeps its own height.
void setPlan(Point& p, const Point& q) {
  p.x = q.x;
  p.y = q.y;
}

Point polar(const Point& from, double r, double ang) {
  Point step{};
  host().cylind_cart(r, ang, 0, &step);
  Point out{};
  host().addpnt(&from, &step, &out);
  return out;
}

bool isArc(const LineTyp& s) {
  return s.shape == 1;
}

// An arc's start and end as they stand after its radius and angles changed.
Point arcStart(const LineTyp& s) {
  Point p = polar(s.cntr, s.rad, s.bang);
  p.z = s.pt1.z;
  return p;
}
Point arcEnd(const LineTyp& s) {
  Point p = polar(s.cntr, s.rad, s.eang);
  p.z = s.pt2.z;
  return p;
}

// Of two intersection points, the one nearer to p; on a tie the first.
Point nearer(const Point& p, const Point& first, const Point& second) {
  return host().distance(&second, &p) < host().distance(&first, &p) ? second : first;
}

// One offset of one outline: the sides of the outer loop, moved and joined, then written out.
class OutlineOffset {
 public:
  OutlineOffset(const entity& source, int side, double distance)
      : source_(source),
        left_(side != kSideRight),
        distance_(distance),
        base_(source.u.pln.base),
        hite_(source.u.pln.hite) {}

  bool run(entity& target, bool updateExisting, bool copyVoids) {
    if (!IsPolyline(source_)) return false;
    collectSides();
    closeLoop();
    if (sides_.size() < 2) return false;
    offsetSides();
    if (!joinNeighbours()) return false;
    const std::vector<pvrec> outer = outerVertices();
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

  void moveSideways(LineTyp& s) {
    const double a = host().angle(&s.pt1, &s.pt2);
    const double dir = left_ ? a + std::numbers::pi / 2 : a - std::numbers::pi / 2;
    Point step{};
    host().cylind_cart(distance_, dir, 0, &step);
    Point moved{};
    host().addpnt(&s.pt1, &step, &moved);
    s.pt1 = moved;
    host().addpnt(&s.pt2, &step, &moved);
    s.pt2 = moved;
  }

  // An arc keeps its centre: to the left of a counter-clockwise arc lies its centre, so the radius
  // shrinks there and grows on the other side. An arc that would shrink to nothing is replaced by
  // its chord, moved like a straight side.
  void offsetSides() {
    for (LineTyp& s : sides_) {
      if (isArc(s)) {
        double change = left_ ? distance_ : -distance_;
        if (s.ccw) change = -change;
        const double r = s.rad + change;
        if (r > 0) {
          s.rad = r;
          continue;
        }
        s.shape = 0;
      }
      moveSideways(s);
    }
  }

  bool joinNeighbours() {
    for (std::size_t i = 0; i < sides_.size(); ++i) {
      const std::size_t j = (i + 1) % sides_.size();
      LineTyp& a = sides_[i];
      LineTyp& b = sides_[j];
      if (!isArc(a) && !isArc(b)) {
        if (!joinLines(a, b)) return false;
        continue;
      }
      if (joinWithArc(a, b)) continue;
      // The neighbours no longer meet: bridge the gap with a straight side.
      LineTyp bridge;
      bridge.pt1 = isArc(a) ? arcEnd(a) : a.pt2;
      bridge.pt2 = isArc(b) ? arcStart(b) : b.pt1;
      if (SamePoint(bridge.pt1, bridge.pt2)) continue;
      if (j == 0) {
        sides_.push_back(bridge);
      } else {
        sides_.insert(sides_.begin() + static_cast<std::ptrdiff_t>(j), bridge);
      }
      ++i;
    }
    return true;
  }

  static bool joinLines(LineTyp& a, LineTyp& b) {
    // Sides that continue one line (a vertex in the middle of a wall) stay as they are.
    if (host().dis_from_line(&a.pt1, &a.pt2, &b.pt1) < kOnLineTolerance) {
      setPlan(a.pt2, b.pt1);
      return true;
    }
    Point ip{};
    if (!host().intr_linlin(&a.pt1, &a.pt2, &b.pt1, &b.pt2, &ip, 0)) return false;
    setPlan(a.pt2, ip);
    setPlan(b.pt1, ip);
    return true;
  }

  static bool joinWithArc(LineTyp& a, LineTyp& b) {
    Point p1{}, p2{};
    if (!isArc(a)) {
      const int n = host().intr_lincrc(&a.pt1, &a.pt2, &b.cntr, b.rad, &p1, &p2);
      if (n < 1) return false;
      const Point p = n >= 2 ? nearer(a.pt2, p1, p2) : p1;
      setPlan(a.pt2, p);
      b.bang = host().angle(&b.cntr, &p);
      return true;
    }
    if (!isArc(b)) {
      const int n = host().intr_lincrc(&b.pt1, &b.pt2, &a.cntr, a.rad, &p1, &p2);
      if (n < 1) return false;
      const Point p = n >= 2 ? nearer(b.pt1, p1, p2) : p1;
      setPlan(b.pt1, p);
      a.eang = host().angle(&a.cntr, &p);
      return true;
    }
    const int n = host().intr_crccrc(&a.cntr, a.rad, &b.cntr, b.rad, &p1, &p2);
    if (n < 1) return false;
    const Point p = n >= 2 ? nearer(arcEnd(a), p1, p2) : p1;
    a.eang = host().angle(&a.cntr, &p);
    b.bang = host().angle(&b.cntr, &p);
    return true;
  }

  // One vertex per side: its start point, and for an arc the bulge of its new sweep.
  std::vector<pvrec> outerVertices() const {
    std::vector<pvrec> out;
    out.reserve(sides_.size());
    for (const LineTyp& s : sides_) {
      if (isArc(s)) {
        const double bulge = host().arc_to_bulge(&s.cntr, s.rad, s.bang, s.eang, s.ccw ? 1 : 0);
        if (bulge != 0) {
          out.push_back(MakeVertex(arcStart(s), 1, bulge, s.hidden));
          continue;
        }
      }
      out.push_back(MakeVertex(isArc(s) ? arcStart(s) : s.pt1, 0, 0, s.hidden));
    }
    return out;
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
  const double base_;  // elevations of the source, read before the target may be rewritten
  const double hite_;
  std::vector<pvrec> chain_;
  std::vector<LineTyp> sides_;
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
