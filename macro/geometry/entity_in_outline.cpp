/*
 * Tests an entity against a polyline outline by handing points that stand for it to PointsInPln.
 * The entity's type decides which points: its own ends or vertices, a text's box, or else the
 * corners of its extent. The turned variant rotates a copy first and then goes through the same
 * test, so both answer by the same rules.
 */
#include "macro/geometry/entity_in_outline.h"

#include <algorithm>
#include <vector>

#include "macro/geometry/point_in_outline.h"
#include "macro/geometry/scratch_layer.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

bool extentInPln(const entity& e, const entity& outline) {
  entity copy = e;
  Point low{}, high{};
  host().ent_extent(&copy, &low, &high);
  // The box stands in for the shape, so the test is stricter than the shape itself: a circle of
  // radius 2 is judged by corners about 2.83 from its centre.
  const Point corners[4] = {
      {low.x, low.y, 0}, {low.x, high.y, 0}, {high.x, high.y, 0}, {high.x, low.y, 0}};
  return PointsInPln(outline, corners, 4);
}

bool polygonInPln(const ent_polygon& ply, const entity& outline, bool withOffset) {
  // The count is held to the size of the point array, so a damaged entity cannot cause a read past
  // its end.
  const int n = std::clamp<int>(ply.npnt, 0, DCAL_MAX_POLY);
  if (!PointsInPln(outline, ply.pnt, n)) return false;
  if (!withOffset) return true;
  std::vector<Point> moved(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) host().addpnt(&ply.pnt[i], &ply.offset, &moved[i]);
  return PointsInPln(outline, moved.data(), n);
}

}  // namespace

bool EntityInPln(const entity& e, const entity& outline) {
  if (!IsPolyline(outline)) return false;
  switch (e.enttype) {
    case enttxt: {
      entity copy = e;
      Point box[4]{};
      host().txtbox(&copy, box);
      return PointsInPln(outline, box, 4);
    }
    case entlin: {
      const Point ends[2] = {e.u.lin.pt1, e.u.lin.pt2};
      return PointsInPln(outline, ends, 2);
    }
    case entdim: {
      const Point ends[2] = {e.u.dim.pt1, e.u.dim.pt2};
      return PointsInPln(outline, ends, 2);
    }
    case entply:
      return polygonInPln(e.u.ply, outline, false);
    case entslb:
      return polygonInPln(e.u.ply, outline, true);
    default:
      return extentInPln(e, outline);
  }
}

bool TurnedEntityInPln(const entity& e, const entity& outline, const Point& centre, double angle) {
  if (!IsPolyline(outline)) return false;
  if (e.enttype == entsym || e.enttype == entpln) {
    // Their geometry lives in the drawing (a symbol's definition, a polyline's vertices), so only
    // a copy in the drawing can be turned without touching the original.
    ScratchLayer scratch;
    // Without a scratch layer or a copy the answer is false, which a caller cannot tell from an
    // entity outside the outline.
    if (!scratch.ok()) return false;
    entity source = e;
    entity turned{};
    if (!host().ent_copy(&source, &turned, 1, 0)) return false;
    host().ent_rotate(&turned, &centre, angle);
    host().ent_update(&turned);
    return EntityInPln(turned, outline);
  }
  entity turned = e;
  host().ent_rotate(&turned, &centre, angle);
  return EntityInPln(turned, outline);
}

}  // namespace arvena::geometry
