#include "macro/geometry/orientation.h"

#include <algorithm>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

void SetOrientation(entity& polyline, bool negativeWanted) {
  if (!IsPolyline(polyline) || dcal::isNil(polyline.u.pln.frstvert)) return;
  const double area = host().pline_area(polyline.u.pln.frstvert, polyline.u.pln.lastvert);
  if ((negativeWanted && area >= 0) || (!negativeWanted && area < 0)) {
    ReverseOutline(polyline, false);
  }
}

void ReverseOutline(entity& polyline, bool startAtFirstStraight) {
  if (!IsPolyline(polyline)) return;
  const std::vector<pvrec> chain = ReadChain(polyline);
  std::size_t n = 0;
  while (n < chain.size() && !StartsVoidPart(chain[n])) ++n;
  if (n < 2) return;

  // New vertex k stands at old vertex n-1-k; its side runs back along the old side that ended
  // there, the side of old vertex n-2-k (the old last side, for the new last vertex).
  struct Side {
    Point pnt;
    int32_t shape;
    double bulge;
    dcal_bool hidden;
  };
  std::vector<Side> reversed(n);
  for (std::size_t k = 0; k < n; ++k) {
    const pvrec& at = chain[n - 1 - k];
    const pvrec& along = chain[(2 * n - 2 - k) % n];
    const bool arc = IsArcVertex(along);
    reversed[k] = Side{at.pnt, arc ? 1 : 0, arc ? -along.bulge : 0.0, along.hidden};
  }
  if (startAtFirstStraight) {
    const auto straight =
        std::find_if(reversed.begin(), reversed.end(), [](const Side& s) { return s.shape != 1; });
    if (straight != reversed.end()) std::rotate(reversed.begin(), straight, reversed.end());
  }

  for (std::size_t k = 0; k < n; ++k) {
    pvrec v = chain[k];
    v.pnt = reversed[k].pnt;
    v.shape = reversed[k].shape;
    if (v.shape == 1) {
      v.bulge = reversed[k].bulge;
    } else {
      dcal_vert_set_marker(&v, 0);
    }
    v.hidden = reversed[k].hidden;
    host().polyvert_update(&v);
  }
  // The connectors to the voids start where the outer loop starts.
  for (std::size_t k = n; k < chain.size(); ++k) {
    if (!IsVoidConnector(chain[k])) continue;
    pvrec v = chain[k];
    v.pnt = reversed.front().pnt;
    host().polyvert_update(&v);
  }
  if (!dcal::isNil(polyline.addr)) host().ent_update(&polyline);
}

}  // namespace arvena::geometry
