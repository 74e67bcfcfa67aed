// GEOS as an independent oracle for plane geometry: one context per object, geometries owned by
// smart pointers, and builders that take any point type with x and y members or a pair of
// coordinates in an array.
#pragma once

#include <geos_c.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace arvena::testing {

struct GeosXy {
  double x = 0, y = 0;
};

class Geos {
 public:
  struct Deleter {
    GEOSContextHandle_t ctx;
    void operator()(GEOSGeometry* g) const {
      if (g) GEOSGeom_destroy_r(ctx, g);
    }
  };
  using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

  Geos() : ctx_(GEOS_init_r()) {
    if (!ctx_) throw std::runtime_error("GEOS did not start");
  }
  ~Geos() { GEOS_finish_r(ctx_); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  GEOSContextHandle_t ctx() const { return ctx_; }
  Geom own(GEOSGeometry* g) const { return Geom(g, Deleter{ctx_}); }

  // ---- Building ----

  Geom point(double x, double y) const { return own(GEOSGeom_createPointFromXY_r(ctx_, x, y)); }

  template <typename Points>
  Geom lineString(const Points& pts) const {
    return own(GEOSGeom_createLineString_r(ctx_, sequence(pts, false)));
  }

  // A polygon from open rings: the first point is not repeated at the end.
  template <typename Points>
  Geom polygon(const Points& outer, const std::vector<Points>& holes = {}) const {
    std::vector<GEOSGeometry*> rings;
    for (const Points& h : holes) rings.push_back(ring(h));
    return own(GEOSGeom_createPolygon_r(ctx_, ring(outer), rings.data(),
                                        static_cast<unsigned>(rings.size())));
  }

  // ---- Figures ----

  double area(const GEOSGeometry* g) const {
    double a = 0;
    GEOSArea_r(ctx_, g, &a);
    return a;
  }
  double length(const GEOSGeometry* g) const {
    double l = 0;
    GEOSLength_r(ctx_, g, &l);
    return l;
  }
  GeosXy pointOnSurface(const GEOSGeometry* g) const {
    Geom c = own(GEOSPointOnSurface_r(ctx_, g));
    GeosXy p;
    GEOSGeomGetX_r(ctx_, c.get(), &p.x);
    GEOSGeomGetY_r(ctx_, c.get(), &p.y);
    return p;
  }
  GeosXy centroid(const GEOSGeometry* g) const {
    Geom c = own(GEOSGetCentroid_r(ctx_, g));
    GeosXy p;
    GEOSGeomGetX_r(ctx_, c.get(), &p.x);
    GEOSGeomGetY_r(ctx_, c.get(), &p.y);
    return p;
  }
  double distance(const GEOSGeometry* a, const GEOSGeometry* b) const {
    double d = 0;
    GEOSDistance_r(ctx_, a, b, &d);
    return d;
  }
  bool valid(const GEOSGeometry* g) const { return GEOSisValid_r(ctx_, g) == 1; }
  bool contains(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return GEOSContains_r(ctx_, a, b) == 1;
  }
  // Whether the point lies inside, and its distance from the geometry's boundary.
  bool containsPoint(const GEOSGeometry* g, double x, double y, double& fromBoundary) const {
    const Geom p = point(x, y);
    fromBoundary = distance(p.get(), boundary(g).get());
    return contains(g, p.get());
  }
  bool intersects(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return GEOSIntersects_r(ctx_, a, b) == 1;
  }
  // Area of the parts where the two shapes differ: 0 when they cover the same ground.
  double differenceArea(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return area(symDifference(a, b).get());
  }

  // ---- Operations ----

  Geom unite(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return own(GEOSUnion_r(ctx_, a, b));
  }
  Geom intersect(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return own(GEOSIntersection_r(ctx_, a, b));
  }
  Geom symDifference(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return own(GEOSSymDifference_r(ctx_, a, b));
  }
  Geom boundary(const GEOSGeometry* g) const { return own(GEOSBoundary_r(ctx_, g)); }

  // The polygon grown (d > 0) or shrunk (d < 0) with mitred corners; a mitre reaching farther
  // than mitreLimit times |d| from its corner is cut off there (by default practically never).
  Geom mitredBuffer(const GEOSGeometry* g, double d, double mitreLimit = 1e6) const {
    GEOSBufferParams* params = GEOSBufferParams_create_r(ctx_);
    GEOSBufferParams_setJoinStyle_r(ctx_, params, GEOSBUF_JOIN_MITRE);
    GEOSBufferParams_setMitreLimit_r(ctx_, params, mitreLimit);
    Geom out = own(GEOSBufferWithParams_r(ctx_, g, params, d));
    GEOSBufferParams_destroy_r(ctx_, params);
    return out;
  }

  // The faces the line strings enclose, after noding them where they cross or touch.
  std::vector<Geom> polygonize(std::vector<Geom> lines) const {
    std::vector<GEOSGeometry*> parts;
    for (Geom& l : lines) parts.push_back(l.release());
    Geom all = own(GEOSGeom_createCollection_r(ctx_, GEOS_MULTILINESTRING, parts.data(),
                                               static_cast<unsigned>(parts.size())));
    Geom noded = own(GEOSUnaryUnion_r(ctx_, all.get()));
    const GEOSGeometry* in[] = {noded.get()};
    Geom faces = own(GEOSPolygonize_r(ctx_, in, 1));
    std::vector<Geom> out;
    const int n = GEOSGetNumGeometries_r(ctx_, faces.get());
    for (int i = 0; i < n; ++i)
      out.push_back(own(GEOSGeom_clone_r(ctx_, GEOSGetGeometryN_r(ctx_, faces.get(), i))));
    return out;
  }

  // ---- Reading back ----

  // The corners of a polygon's exterior ring (without the repeated closing point).
  std::vector<GeosXy> corners(const GEOSGeometry* polygon) const {
    const GEOSCoordSequence* seq =
        GEOSGeom_getCoordSeq_r(ctx_, GEOSGetExteriorRing_r(ctx_, polygon));
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(ctx_, seq, &n);
    std::vector<GeosXy> out;
    for (unsigned i = 0; i + 1 < n; ++i) {
      GeosXy p;
      GEOSCoordSeq_getXY_r(ctx_, seq, i, &p.x, &p.y);
      out.push_back(p);
    }
    return out;
  }

  // How many holes a polygon has.
  int holeCount(const GEOSGeometry* polygon) const {
    return GEOSGetNumInteriorRings_r(ctx_, polygon);
  }

  // The points of a point, multi-point or collection (anything else gives none).
  std::vector<GeosXy> points(const GEOSGeometry* g) const {
    std::vector<GeosXy> out;
    if (g) collectPoints(g, out);
    return out;
  }

 private:
  template <typename P>
  static GeosXy xy(const P& p) {
    if constexpr (requires { p.x; })
      return {p.x, p.y};
    else
      return {p[0], p[1]};
  }

  // The points as a coordinate sequence; closed repeats the first point at the end.
  template <typename Points>
  GEOSCoordSequence* sequence(const Points& pts, bool closed) const {
    const auto n = static_cast<unsigned>(pts.size());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, closed ? n + 1 : n, 2);
    for (unsigned i = 0; i < n + (closed ? 1 : 0); ++i) {
      const GeosXy p = xy(pts[i % n]);
      GEOSCoordSeq_setXY_r(ctx_, seq, i, p.x, p.y);
    }
    return seq;
  }

  template <typename Points>
  GEOSGeometry* ring(const Points& pts) const {
    return GEOSGeom_createLinearRing_r(ctx_, sequence(pts, true));
  }

  void collectPoints(const GEOSGeometry* g, std::vector<GeosXy>& out) const {
    const int type = GEOSGeomTypeId_r(ctx_, g);
    if (type == GEOS_POINT) {
      GeosXy p;
      GEOSGeomGetX_r(ctx_, g, &p.x);
      GEOSGeomGetY_r(ctx_, g, &p.y);
      out.push_back(p);
    } else if (type == GEOS_MULTIPOINT || type == GEOS_GEOMETRYCOLLECTION) {
      const int n = GEOSGetNumGeometries_r(ctx_, g);
      for (int i = 0; i < n; ++i) collectPoints(GEOSGetGeometryN_r(ctx_, g, i), out);
    }
  }

  GEOSContextHandle_t ctx_;
};

}  // namespace arvena::testing
