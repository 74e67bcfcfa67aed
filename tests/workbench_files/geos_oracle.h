// Plan geometry checked by GEOS: polygons and lines built from plan data, unions, and the faces
// that a set of lines encloses.
#pragma once

#include <geos_c.h>

#include <memory>
#include <vector>

#include "workbench/files/sample_plan.h"

namespace arvena::testing {

// Wraps one GEOS context and hands out geometries as smart pointers that destroy themselves
// through that context, so a Geom must be gone before the Geos object that made it. Builders turn
// plan points and lines into geometries, the set operations combine them into new ones, and area
// and contains measure the result. The operations take plain pointers and leave their arguments
// with the caller.
class Geos {
 public:
  struct Deleter {
    GEOSContextHandle_t ctx;
    void operator()(GEOSGeometry* g) const {
      if (g) GEOSGeom_destroy_r(ctx, g);
    }
  };
  using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

  Geos() : ctx_(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(ctx_); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  Geom own(GEOSGeometry* g) const { return Geom(g, Deleter{ctx_}); }

  Geom polygon(const std::vector<wb::files::PlanPoint>& pts) const {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(pts.size() + 1), 2);
    // Runs one step past the last point and wraps to the first, since a GEOS ring must be closed:
    // four corners give five coordinates. pts must not be empty.
    for (std::size_t i = 0; i <= pts.size(); ++i) {
      const auto& p = pts[i % pts.size()];
      GEOSCoordSeq_setXY_r(ctx_, seq, static_cast<unsigned>(i), p.x, p.y);
    }
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(ctx_, seq);
    // The polygon takes over the ring, as the ring took over the sequence, so only the result
    // needs an owner.
    return own(GEOSGeom_createPolygon_r(ctx_, ring, nullptr, 0));
  }

  Geom line(const wb::files::PlanLine& l) const {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, 2, 2);
    GEOSCoordSeq_setXY_r(ctx_, seq, 0, l.a.x, l.a.y);
    GEOSCoordSeq_setXY_r(ctx_, seq, 1, l.b.x, l.b.y);
    return own(GEOSGeom_createLineString_r(ctx_, seq));
  }

  Geom point(double x, double y) const { return own(GEOSGeom_createPointFromXY_r(ctx_, x, y)); }

  Geom unite(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return own(GEOSUnion_r(ctx_, a, b));
  }
  Geom intersect(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return own(GEOSIntersection_r(ctx_, a, b));
  }
  Geom symDifference(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return own(GEOSSymDifference_r(ctx_, a, b));
  }

  double area(const GEOSGeometry* g) const {
    double a = 0;
    GEOSArea_r(ctx_, g, &a);
    return a;
  }

  bool contains(const GEOSGeometry* a, const GEOSGeometry* b) const {
    // GEOS answers 2 on an error, which counts here as not contained.
    return GEOSContains_r(ctx_, a, b) == 1;
  }

  // The faces the lines enclose, after noding them where they cross or touch.
  std::vector<Geom> polygonize(const std::vector<wb::files::PlanLine>& lines) const {
    std::vector<GEOSGeometry*> parts;
    // Each line is released because the collection takes it over.
    for (const auto& l : lines) parts.push_back(line(l).release());
    Geom all = own(GEOSGeom_createCollection_r(ctx_, GEOS_MULTILINESTRING, parts.data(),
                                               static_cast<unsigned>(parts.size())));
    Geom noded = own(GEOSUnaryUnion_r(ctx_, all.get()));
    const GEOSGeometry* in[] = {noded.get()};
    Geom faces = own(GEOSPolygonize_r(ctx_, in, 1));
    std::vector<Geom> out;
    const int n = GEOSGetNumGeometries_r(ctx_, faces.get());
    for (int i = 0; i < n; ++i) {
      // GetGeometryN only lends a part of faces, which dies on return, so each face is cloned.
      out.push_back(own(GEOSGeom_clone_r(ctx_, GEOSGetGeometryN_r(ctx_, faces.get(), i))));
    }
    return out;
  }

 private:
  GEOSContextHandle_t ctx_;
};

}  // namespace arvena::testing
