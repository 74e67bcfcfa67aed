#include "geos_oracle.h"

#include <stdexcept>

namespace arvena::testing {

GeosOracle::GeosOracle() : ctx_(GEOS_init_r()) {
  if (!ctx_) throw std::runtime_error("GEOS did not start");
}

GeosOracle::~GeosOracle() {
  GEOS_finish_r(ctx_);
}

GEOSGeometry* GeosOracle::lineString(const std::vector<Xy>& pts) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(pts.size()), 2);
  for (unsigned i = 0; i < pts.size(); ++i)
    GEOSCoordSeq_setXY_r(ctx_, seq, i, pts[i][0], pts[i][1]);
  return GEOSGeom_createLineString_r(ctx_, seq);
}

GEOSGeometry* GeosOracle::linearRing(const Ring& ring) {
  const auto n = static_cast<unsigned>(ring.size());
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, n + 1, 2);
  for (unsigned i = 0; i <= n; ++i) {
    const Xy& p = ring[i % n];
    GEOSCoordSeq_setXY_r(ctx_, seq, i, p[0], p[1]);
  }
  return GEOSGeom_createLinearRing_r(ctx_, seq);
}

GeosOracle::PolygonFigures GeosOracle::polygon(const Ring& outer, const std::vector<Ring>& holes) {
  std::vector<GEOSGeometry*> holeRings;
  for (const Ring& h : holes) holeRings.push_back(linearRing(h));
  GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx_, linearRing(outer), holeRings.data(),
                                                static_cast<unsigned>(holeRings.size()));
  PolygonFigures f;
  GEOSArea_r(ctx_, poly, &f.area);
  GEOSLength_r(ctx_, poly, &f.length);
  f.valid = GEOSisValid_r(ctx_, poly) == 1;
  GEOSGeometry* c = GEOSGetCentroid_r(ctx_, poly);
  GEOSGeomGetX_r(ctx_, c, &f.cx);
  GEOSGeomGetY_r(ctx_, c, &f.cy);
  GEOSGeom_destroy_r(ctx_, c);
  GEOSGeom_destroy_r(ctx_, poly);
  return f;
}

double GeosOracle::distanceToLineString(const Xy& p, const std::vector<Xy>& line) {
  GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(ctx_, p[0], p[1]);
  GEOSGeometry* ls = lineString(line);
  double d = 0;
  GEOSDistance_r(ctx_, pt, ls, &d);
  GEOSGeom_destroy_r(ctx_, pt);
  GEOSGeom_destroy_r(ctx_, ls);
  return d;
}

bool GeosOracle::intersects(const std::vector<Xy>& a, const std::vector<Xy>& b) {
  GEOSGeometry* ga = lineString(a);
  GEOSGeometry* gb = lineString(b);
  const bool r = GEOSIntersects_r(ctx_, ga, gb) == 1;
  GEOSGeom_destroy_r(ctx_, ga);
  GEOSGeom_destroy_r(ctx_, gb);
  return r;
}

void GeosOracle::collectPoints(const GEOSGeometry* g, std::vector<Xy>& out) {
  const int type = GEOSGeomTypeId_r(ctx_, g);
  if (type == GEOS_POINT) {
    Xy p{};
    GEOSGeomGetX_r(ctx_, g, &p[0]);
    GEOSGeomGetY_r(ctx_, g, &p[1]);
    out.push_back(p);
  } else if (type == GEOS_MULTIPOINT || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(ctx_, g);
    for (int i = 0; i < n; ++i) collectPoints(GEOSGetGeometryN_r(ctx_, g, i), out);
  }
}

std::vector<Xy> GeosOracle::intersectionPoints(const std::vector<Xy>& a, const std::vector<Xy>& b) {
  GEOSGeometry* ga = lineString(a);
  GEOSGeometry* gb = lineString(b);
  GEOSGeometry* inter = GEOSIntersection_r(ctx_, ga, gb);
  std::vector<Xy> out;
  if (inter) {
    collectPoints(inter, out);
    GEOSGeom_destroy_r(ctx_, inter);
  }
  GEOSGeom_destroy_r(ctx_, ga);
  GEOSGeom_destroy_r(ctx_, gb);
  return out;
}

}  // namespace arvena::testing
