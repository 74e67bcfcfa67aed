/*
 * Measures and turns single entities for the label code. Boxes grow from an empty state by points
 * and by other boxes, and the host's entity extents are wrapped in them. Turning a polyline writes
 * its vertices to the drawing, while the turned record of another entity is left for the caller to
 * save.
 */
#include "macro/labels/label_geometry.h"

#include <algorithm>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::labels {

void Extent::add(const Point& p) {
  // The first point sets both corners, so the zeros they start with do not stretch the box to the
  // origin.
  if (empty) {
    lo = hi = p;
    empty = false;
    return;
  }
  lo = Point{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = Point{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

void Extent::add(const Extent& other) {
  if (other.empty) return;
  add(other.lo);
  add(other.hi);
}

Point Extent::mid() const {
  return Point{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
}

Extent EntityExtent(entity& e) {
  Extent x;
  Point lo{};
  Point hi{};
  host().ent_extent(&e, &lo, &hi);
  x.add(lo);
  x.add(hi);
  return x;
}

void EntityCorners(entity& e, Point corners[4]) {
  if (e.enttype == enttxt) {
    host().txtbox(&e, corners);
    return;
  }
  Point lo{};
  Point hi{};
  host().ent_extent(&e, &lo, &hi);
  corners[0] = lo;
  corners[1] = Point{hi.x, lo.y, lo.z};
  corners[2] = hi;
  corners[3] = Point{lo.x, hi.y, lo.z};
}

Point OutlineCentroid(const entity& outline) {
  Point c{};
  Point second{};
  double area = 0.0;
  host().pline_centroid(outline.u.pln.frstvert, outline.u.pln.lastvert, true, true, &c, &area,
                        &second);
  return c;
}

Point TurnedPoint(const Point& p, const Point& centre, double angle) {
  double m[16];
  host().setrotrel(m, angle, &centre);
  Point out{};
  host().xformpt(&p, m, &out);
  return out;
}

void TurnEntity(entity& e, const Point& centre, double angle) {
  if (e.enttype != entpln) {
    host().ent_rotate(&e, &centre, angle);
    return;
  }
  double m[16];
  host().setrotrel(m, angle, &centre);
  for (lgl_addr a = e.u.pln.frstvert; !dcal::isNil(a);) {
    pvrec v{};
    if (!host().polyvert_get(&v, a, e.u.pln.frstvert)) break;
    Point turned{};
    host().xformpt(&v.pnt, m, &turned);
    v.pnt = turned;
    host().polyvert_update(&v);
    // Stopping at the vertex marked last keeps a chain that leads back to its start from being
    // turned twice.
    if (v.last) break;
    a = v.next;
  }
}

}  // namespace arvena::labels
