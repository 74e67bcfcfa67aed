/*
 * Turns plain coordinate lists into GEOS geometries through the shared geos_ member, queries them
 * and hands back plain numbers, so callers never hold a GEOS object.
 */
#include "geos_oracle.h"

namespace arvena::testing {

GeosOracle::PolygonFigures GeosOracle::polygon(const Ring& outer, const std::vector<Ring>& holes) {
  const Geos::Geom poly = geos_.polygon(outer, holes);
  PolygonFigures f;
  f.area = geos_.area(poly.get());
  f.length = geos_.length(poly.get());
  f.valid = geos_.valid(poly.get());
  const GeosXy c = geos_.centroid(poly.get());
  f.cx = c.x;
  f.cy = c.y;
  return f;
}

double GeosOracle::distanceToLineString(const Xy& p, const std::vector<Xy>& line) {
  // Both geometries are temporaries that live until the end of this full expression, so the raw
  // pointers from get() stay valid during the call.
  return geos_.distance(geos_.point(p[0], p[1]).get(), geos_.lineString(line).get());
}

bool GeosOracle::intersects(const std::vector<Xy>& a, const std::vector<Xy>& b) {
  return geos_.intersects(geos_.lineString(a).get(), geos_.lineString(b).get());
}

std::vector<Xy> GeosOracle::intersectionPoints(const std::vector<Xy>& a, const std::vector<Xy>& b) {
  const Geos::Geom inter = geos_.intersect(geos_.lineString(a).get(), geos_.lineString(b).get());
  std::vector<Xy> out;
  for (const GeosXy& p : geos_.points(inter.get())) out.push_back({p.x, p.y});
  return out;
}

}  // namespace arvena::testing
