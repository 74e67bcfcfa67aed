// Host functions that measure the drawing: polyline chain area, perimeter and centroid, text
// boxes, and the size of a screen pixel.
#include <vector>

#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/drawing/entity_geometry.h"
#include "workbench/geometry/chain_measure.h"
#include "workbench/geometry/text_metrics.h"

using arvena::wb::document;
namespace g = arvena::wb::geometry;

namespace {

// The vertices from the start of the range up to (not including) the first void-start connector:
// the outer loop alone.
std::vector<pvrec> outerLoop(std::vector<pvrec> chain) {
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (chain[i].shape != 1 && (dcal_vert_marker(&chain[i]) & g::kVoidStartMarker)) {
      chain.resize(i);
      break;
    }
  }
  return chain;
}

}  // namespace

extern "C" {

double DCAL_CALL pline_area(lgl_addr frst, lgl_addr last) {
  return g::chainArea(document().chainRange(frst, last));
}

double DCAL_CALL pline_perim(lgl_addr frst, lgl_addr last) {
  return g::chainPerimeter(document().chainRange(frst, last));
}

void DCAL_CALL pline_centroid(lgl_addr frst, lgl_addr last, dcal_bool withvoids, dcal_bool filled,
                              Point* centroid, double* area, Point* second) {
  std::vector<pvrec> chain = document().chainRange(frst, last);
  if (!withvoids) chain = outerLoop(std::move(chain));
  const g::ChainCentroid c = g::chainCentroid(chain);
  if (centroid) *centroid = c.centroid;
  if (area) *area = c.area;
  if (second) *second = c.centroid;
}

void DCAL_CALL txtbox(entity* e, Point* corners4) {
  if (!e || !corners4) return;
  if (e->enttype == enttxt) {
    g::textBox(e->u.txt, corners4);
    return;
  }
  const arvena::wb::Extent ex = document().extentOf(*e);
  corners4[0] = Point{ex.lo.x, ex.lo.y, ex.lo.z};
  corners4[1] = Point{ex.hi.x, ex.lo.y, ex.lo.z};
  corners4[2] = Point{ex.hi.x, ex.hi.y, ex.lo.z};
  corners4[3] = Point{ex.lo.x, ex.hi.y, ex.lo.z};
}

double DCAL_CALL pixsize(void) {
  return document().pixelSize();
}

}  // extern "C"
