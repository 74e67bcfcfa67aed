/*
 * Walks the host's vertex links into vectors and builds single vertices; the outer loop is a full
 * chain read, cut at the first marker.
 */
#include "macro/geometry/vertex_chain.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::geometry {

std::vector<pvrec> ReadChain(const entity& polyline) {
  std::vector<pvrec> chain;
  if (!IsPolyline(polyline)) return chain;
  const lgl_addr first = polyline.u.pln.frstvert;
  lgl_addr at = first;
  while (!dcal::isNil(at)) {
    pvrec v{};
    if (!host().polyvert_get(&v, at, first)) break;
    chain.push_back(v);
    // Tested after the push, so the final vertex is included.
    if (v.last || dcal::sameAddr(at, polyline.u.pln.lastvert)) break;
    at = v.next;
  }
  return chain;
}

std::vector<pvrec> ReadOuterLoop(const entity& polyline) {
  std::vector<pvrec> chain = ReadChain(polyline);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (StartsVoidPart(chain[i])) {
      // The marked vertex goes too: a marker at index 4 leaves vertices 0 to 3.
      chain.resize(i);
      break;
    }
  }
  return chain;
}

pvrec MakeVertex(const Point& p, int32_t shape, double bulge, bool hidden, std::uint16_t marker) {
  pvrec v{};
  host().polyvert_init(&v);
  v.pnt = p;
  v.shape = shape;
  // The marker occupies part of the bulge field, so writing both would corrupt an arc's curvature.
  if (shape == 1) {
    v.bulge = bulge;
  } else {
    dcal_vert_set_marker(&v, marker);
  }
  v.hidden = hidden ? 1 : 0;
  return v;
}

}  // namespace arvena::geometry
