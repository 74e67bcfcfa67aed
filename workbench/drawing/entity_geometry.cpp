/*
 * Works out what an entity covers and how far it lies from a point in plan, and moves or turns the
 * fields of an in-memory record. The main functions switch on the entity type, and extents and
 * distances share the helpers for arcs, polygon points, polyline sides and symbol boxes. Polyline
 * vertices and symbol definitions are read from storage, while the other types need only the
 * record itself. Nothing here writes to storage, so a moved or turned record and its new extent
 * are left for the caller to store.
 */
#include "workbench/drawing/entity_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "workbench/drawing/storage.h"
#include "workbench/geometry/angles.h"
#include "workbench/geometry/arcs.h"
#include "workbench/geometry/text_metrics.h"

namespace arvena::wb {

namespace g = geometry;

double vertexBulge(const VertexRecord& v) {
  double b;
  std::memcpy(&b, v.bulge, sizeof b);
  return b;
}

uint16_t vertexMarker(const VertexRecord& v) {
  uint16_t m;
  std::memcpy(&m, v.bulge, sizeof m);
  return m;
}

bool isArcSide(const VertexRecord& v) {
  if (v.shape != 1) return false;
  const double b = vertexBulge(v);
  // An infinite or NaN value, or one too small to tell from a straight line, makes the side
  // straight.
  return std::isfinite(b) && std::fabs(b) > g::kStraightBulge;
}

// A positive angle turns counter-clockwise: (1, 0) about the origin by a quarter turn gives (0,
// 1).
Point rotatePoint(const Point& p, const Point& c, double ang) {
  const double cs = std::cos(ang), sn = std::sin(ang);
  const double dx = p.x - c.x, dy = p.y - c.y;
  return {c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs, p.z};
}

namespace {

// A side of an outline: straight, or an arc given by centre, radius and sweep.
struct Side {
  Point a, b;
  bool arc = false;
  g::Arc circle;
};

// Whether angle t lies on the arc that starts at bang and sweeps `sweep` in the arc's direction.
bool onSweep(double t, double bang, double sweep, bool ccw) {
  // Measures the way from the start to t in the arc's own direction; the small slack keeps an end
  // point that rounding pushed just past the sweep.
  const double d = ccw ? g::normalizeAngle(t - bang) : g::normalizeAngle(bang - t);
  return d <= sweep + 1e-12;
}

// Equal start and end angles give a sweep of 0, which is taken as a full circle.
double arcSweepOf(const g::Arc& a) {
  const double s = g::arcSweep(a.bang, a.eang, a.ccw);
  return s == 0 ? g::kTwoPi : s;
}

void addArcExtent(Extent& ex, const g::Arc& a, double z) {
  const double sweep = arcSweepOf(a);
  ex.add(Point{a.cent.x + a.rad * std::cos(a.bang), a.cent.y + a.rad * std::sin(a.bang), z});
  ex.add(Point{a.cent.x + a.rad * std::cos(a.bang + (a.ccw ? sweep : -sweep)),
               a.cent.y + a.rad * std::sin(a.bang + (a.ccw ? sweep : -sweep)), z});
  // An arc can reach beyond its ends only at the four axis directions. From 45° to 135° with
  // radius 2 about the origin, the ends are at y = 1.41, but the crossing at 90° raises the top to
  // 2.
  for (int k = 0; k < 4; ++k) {
    const double t = k * g::kPi / 2;
    if (onSweep(t, a.bang, sweep, a.ccw))
      ex.add(Point{a.cent.x + a.rad * std::cos(t), a.cent.y + a.rad * std::sin(t), z});
  }
}

double segmentDistance(const Point& a, const Point& b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // The foot of the perpendicular is held within the segment; a segment of zero length is treated
  // as the point a. From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, held to 1, and a
  // distance of 5.
  double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// If the direction from the centre falls within the sweep, the nearest point lies along that
// radius; otherwise it is one of the ends, which the caller supplies.
double arcDistance(const g::Arc& a, const Point& from, const Point& to, double x, double y) {
  const double t = std::atan2(y - a.cent.y, x - a.cent.x);
  if (onSweep(t, a.bang, arcSweepOf(a), a.ccw))
    return std::fabs(std::hypot(x - a.cent.x, y - a.cent.y) - a.rad);
  return std::min(std::hypot(x - from.x, y - from.y), std::hypot(x - to.x, y - to.y));
}

// Each side takes its shape from the vertex it starts at. The walk begins at the chain's first
// vertex, whichever vertex the record names. Four vertices give three sides when open and four
// when closed.
std::vector<Side> polylineSides(const entity& e, const Storage& s) {
  std::vector<Side> sides;
  const VertexRecord* first = s.vertex(vertexId(e.u.pln.frstvert));
  if (!first) return sides;
  const Id chain = first->chain;
  const ChainRecord* c = s.chain(chain);
  if (!c) return sides;
  first = s.vertex(c->first);
  for (const VertexRecord* v = first; v;) {
    const VertexRecord* n = v->next ? s.vertex(v->next) : nullptr;
    const VertexRecord* to = n ? n : (e.u.pln.closed && v != first ? first : nullptr);
    if (to) {
      Side side;
      side.a = v->pnt;
      side.b = to->pnt;
      if (isArcSide(*v)) {
        side.arc = true;
        side.circle = g::bulgeToArc(v->pnt, to->pnt, vertexBulge(*v));
        if (side.circle.rad <= 0) side.arc = false;
      }
      sides.push_back(side);
    }
    v = n;
  }
  return sides;
}

// Points along a side, for the inside test of outlines with arcs.
void sampleSide(const Side& sd, std::vector<Point>& out) {
  // The end point is left out because the next side starts with it. A half circle gets 31 points
  // in between, 5.625° apart.
  out.push_back(sd.a);
  if (!sd.arc) return;
  const double sweep = arcSweepOf(sd.circle);
  const int n = 32;
  for (int k = 1; k < n; ++k) {
    const double t = sd.circle.bang + (sd.circle.ccw ? 1 : -1) * sweep * k / n;
    out.push_back(Point{sd.circle.cent.x + sd.circle.rad * std::cos(t),
                        sd.circle.cent.y + sd.circle.rad * std::sin(t), 0});
  }
}

// Even-odd test over closed rings given as point lists (each ring closes on itself).
bool insideRing(const std::vector<Point>& ring, double x, double y) {
  bool in = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point& a = ring[i];
    const Point& b = ring[j];
    // An edge counts only if exactly one of its ends lies above y, which skips level edges and so
    // keeps the divisor from being zero. In the square from 0 to 4, the point (1, 2) has only the
    // right edge beyond it, one crossing, so it is inside.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return n >= 3 && in;
}

std::vector<Point> polygonPoints(const ent_polygon& p) {
  const int n = std::clamp<int32_t>(p.npnt, 0, DCAL_MAX_POLY);
  return std::vector<Point>(p.pnt, p.pnt + n);
}

void textCorners(const ent_text& t, Point c[4]) {
  g::textBox(t, c);
}

// Built from the extents stored with the definition's entities, so these must be current. An
// instance within the definition counts by its stored box, with no recursion.
Extent symbolExtent(const ent_symbol& sym, const Storage& s) {
  Extent def;
  if (const IdList* ids = s.entitiesOnLayer(layerId(sym.symaddr))) {
    for (Id id : *ids) def.add(s.entity(id)->extent);
  }
  Extent out;
  out.nonFinite = def.nonFinite;
  if (def.empty) return out;
  const Point corners[4] = {{def.lo.x, def.lo.y, def.lo.z},
                            {def.hi.x, def.lo.y, def.lo.z},
                            {def.hi.x, def.hi.y, def.hi.z},
                            {def.lo.x, def.hi.y, def.hi.z}};
  for (const Point& c : corners) {
    // Scale, then turn, then move, in that order. A box from (0, 0) to (2, 1), scaled by 3, turned
    // 90° and placed at (10, 0), covers x 7 to 10 and y 0 to 6.
    Point p{c.x * sym.xscale, c.y * sym.yscale, c.z};
    p = rotatePoint(p, Point{0, 0, 0}, sym.ang);
    out.add(Point{p.x + sym.inspt.x, p.y + sym.inspt.y, p.z + sym.inspt.z});
  }
  return out;
}

double ringDistance(const std::vector<Point>& pts, double x, double y, bool filled) {
  if (pts.empty()) return std::numeric_limits<double>::infinity();
  if (filled && insideRing(pts, x, y)) return 0;
  double d = std::hypot(pts[0].x - x, pts[0].y - y);
  for (std::size_t i = 0; i < pts.size(); ++i)
    d = std::min(d, segmentDistance(pts[i], pts[(i + 1) % pts.size()], x, y));
  return d;
}

}  // namespace

Extent entityExtent(const entity& e, const Storage& s) {
  Extent ex;
  switch (e.enttype) {
    case entlin:
      ex.add(e.u.lin.pt1);
      ex.add(e.u.lin.pt2);
      break;
    case entarc: {
      const g::Arc a{e.u.arc.cent, e.u.arc.rad, g::normalizeAngle(e.u.arc.bang),
                     g::normalizeAngle(e.u.arc.eang), true};
      addArcExtent(ex, a, e.u.arc.cent.z);
      break;
    }
    case entcrc: {
      const double r = std::fabs(e.u.arc.rad);
      const Point c = e.u.arc.cent;
      ex.add(Point{c.x - r, c.y - r, c.z});
      ex.add(Point{c.x + r, c.y + r, c.z});
      break;
    }
    case enttxt: {
      Point c[4];
      textCorners(e.u.txt, c);
      for (const Point& p : c) ex.add(p);
      break;
    }
    case entdim:
      ex.add(e.u.dim.pt1);
      ex.add(e.u.dim.pt2);
      ex.add(e.u.dim.txtpnt);
      break;
    case entbsp:
      for (int i = 0; i < std::clamp<int32_t>(e.u.bsp.npnt, 0, DCAL_MAX_SPLINE); ++i)
        ex.add(e.u.bsp.pnt[i]);
      break;
    case entply:
    case entslb:
      for (const Point& p : polygonPoints(e.u.ply)) {
        ex.add(p);
        if (e.enttype == entslb)
          ex.add(Point{p.x + e.u.ply.offset.x, p.y + e.u.ply.offset.y, p.z + e.u.ply.offset.z});
      }
      break;
    case entsym:
      ex = symbolExtent(e.u.sym, s);
      break;
    case entpln: {
      const double zlo = std::min(e.u.pln.base, e.u.pln.hite);
      const double zhi = std::max(e.u.pln.base, e.u.pln.hite);
      const VertexRecord* first = s.vertex(vertexId(e.u.pln.frstvert));
      const ChainRecord* c = first ? s.chain(first->chain) : nullptr;
      if (!c) break;
      for (const Side& sd : polylineSides(e, s)) {
        if (sd.arc) addArcExtent(ex, sd.circle, zlo);
      }
      // The vertices are added apart from the sides so that a chain of one vertex still has an
      // extent.
      for (const VertexRecord* v = s.vertex(c->first); v; v = v->next ? s.vertex(v->next) : nullptr)
        ex.add(Point{v->pnt.x, v->pnt.y, zlo});
      // The height range comes from base and hite, in either order, and not from the vertices' z;
      // an empty extent is left empty.
      if (!ex.empty) {
        ex.lo.z = zlo;
        ex.hi.z = zhi;
      }
      break;
    }
    default:
      break;
  }
  return ex;
}

// An infinite distance means there is nothing to measure, as with an unknown type, a spline
// without points or an empty symbol.
double entityDistance(const entity& e, const Storage& s, double x, double y) {
  const double inf = std::numeric_limits<double>::infinity();
  switch (e.enttype) {
    case entlin:
      return segmentDistance(e.u.lin.pt1, e.u.lin.pt2, x, y);
    case entdim:
      return std::min(segmentDistance(e.u.dim.pt1, e.u.dim.pt2, x, y),
                      std::hypot(e.u.dim.txtpnt.x - x, e.u.dim.txtpnt.y - y));
    case entarc: {
      const g::Arc a{e.u.arc.cent, std::fabs(e.u.arc.rad), g::normalizeAngle(e.u.arc.bang),
                     g::normalizeAngle(e.u.arc.eang), true};
      const Point from{a.cent.x + a.rad * std::cos(a.bang), a.cent.y + a.rad * std::sin(a.bang), 0};
      const Point to{a.cent.x + a.rad * std::cos(a.eang), a.cent.y + a.rad * std::sin(a.eang), 0};
      return arcDistance(a, from, to, x, y);
    }
    case entcrc:
      // Only the line counts, so the centre of a circle of radius 5 is 5 away.
      return std::fabs(std::hypot(x - e.u.arc.cent.x, y - e.u.arc.cent.y) - std::fabs(e.u.arc.rad));
    case enttxt: {
      Point c[4];
      textCorners(e.u.txt, c);
      return ringDistance(std::vector<Point>(c, c + 4), x, y, true);
    }
    case entbsp: {
      const int n = std::clamp<int32_t>(e.u.bsp.npnt, 0, DCAL_MAX_SPLINE);
      if (n == 0) return inf;
      double d = std::hypot(e.u.bsp.pnt[0].x - x, e.u.bsp.pnt[0].y - y);
      // Measured along straight lines between the record's points, not along a curve.
      for (int i = 0; i + 1 < n; ++i)
        d = std::min(d, segmentDistance(e.u.bsp.pnt[i], e.u.bsp.pnt[i + 1], x, y));
      return d;
    }
    case entply:
    case entslb:
      return ringDistance(polygonPoints(e.u.ply), x, y, true);
    case entsym: {
      const Extent ex = symbolExtent(e.u.sym, s);
      if (ex.empty) return inf;
      // The distance is to the instance's box, and 0 inside it. For x 7 to 10 and y 0 to 6, the
      // point (13, 10) gives 3 and 4, so 5.
      const double dx = std::max({ex.lo.x - x, 0.0, x - ex.hi.x});
      const double dy = std::max({ex.lo.y - y, 0.0, y - ex.hi.y});
      return std::hypot(dx, dy);
    }
    case entpln: {
      const std::vector<Side> sides = polylineSides(e, s);
      if (sides.empty()) {
        const VertexRecord* v = s.vertex(vertexId(e.u.pln.frstvert));
        return v ? std::hypot(v->pnt.x - x, v->pnt.y - y) : inf;
      }
      double d = inf;
      for (const Side& sd : sides)
        d = std::min(d, sd.arc ? arcDistance(sd.circle, sd.a, sd.b, x, y)
                               : segmentDistance(sd.a, sd.b, x, y));
      // Only a closed polyline has an inside. The whole chain is one ring, voids included; where
      // the sides leading to and from a void coincide, they are crossed together and cancel, so a
      // point in the void stays outside.
      if (e.u.pln.closed && d > 0) {
        std::vector<Point> ring;
        for (const Side& sd : sides) sampleSide(sd, ring);
        if (insideRing(ring, x, y)) return 0;
      }
      return d;
    }
    default:
      return inf;
  }
}

void translateEntity(entity& e, double dx, double dy, double dz) {
  auto mv = [&](Point& p) {
    p.x += dx;
    p.y += dy;
    p.z += dz;
  };
  switch (e.enttype) {
    case entlin:
      mv(e.u.lin.pt1);
      mv(e.u.lin.pt2);
      break;
    case entarc:
    case entcrc:
      mv(e.u.arc.cent);
      break;
    case enttxt:
      mv(e.u.txt.pnt);
      break;
    case entdim:
      mv(e.u.dim.pt1);
      mv(e.u.dim.pt2);
      mv(e.u.dim.txtpnt);
      break;
    case entbsp:
      for (int i = 0; i < std::clamp<int32_t>(e.u.bsp.npnt, 0, DCAL_MAX_SPLINE); ++i)
        mv(e.u.bsp.pnt[i]);
      break;
    case entply:
    case entslb:
      // A slab's offset is relative to its points, so it does not move with them.
      for (int i = 0; i < std::clamp<int32_t>(e.u.ply.npnt, 0, DCAL_MAX_POLY); ++i)
        mv(e.u.ply.pnt[i]);
      break;
    case entsym:
      mv(e.u.sym.inspt);
      break;
    case entpln:
      e.u.pln.base += dz;
      e.u.pln.hite += dz;
      break;
    default:
      break;
  }
}

void rotateEntity(entity& e, const Point& c, double ang) {
  auto rot = [&](Point& p) { p = rotatePoint(p, c, ang); };
  switch (e.enttype) {
    case entlin:
      rot(e.u.lin.pt1);
      rot(e.u.lin.pt2);
      break;
    case entarc:
      rot(e.u.arc.cent);
      // Turning both angles by the same amount keeps the sweep; 350° turned by 20° becomes 10°.
      e.u.arc.bang = g::normalizeAngle(e.u.arc.bang + ang);
      e.u.arc.eang = g::normalizeAngle(e.u.arc.eang + ang);
      break;
    case entcrc:
      rot(e.u.arc.cent);
      break;
    case enttxt:
      rot(e.u.txt.pnt);
      e.u.txt.ang = g::normalizeAngle(e.u.txt.ang + ang);
      break;
    case entdim:
      rot(e.u.dim.pt1);
      rot(e.u.dim.pt2);
      rot(e.u.dim.txtpnt);
      break;
    case entbsp:
      for (int i = 0; i < std::clamp<int32_t>(e.u.bsp.npnt, 0, DCAL_MAX_SPLINE); ++i)
        rot(e.u.bsp.pnt[i]);
      break;
    case entply:
    case entslb:
      for (int i = 0; i < std::clamp<int32_t>(e.u.ply.npnt, 0, DCAL_MAX_POLY); ++i)
        rot(e.u.ply.pnt[i]);
      // The offset is a displacement, so it turns about the origin whatever the centre is: (0, 1)
      // turned by 90° becomes (-1, 0).
      e.u.ply.offset = rotatePoint(e.u.ply.offset, Point{0, 0, 0}, ang);
      break;
    case entsym:
      rot(e.u.sym.inspt);
      e.u.sym.ang = g::normalizeAngle(e.u.sym.ang + ang);
      break;
    default:
      break;
  }
}

}  // namespace arvena::wb
