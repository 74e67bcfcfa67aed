#include "macro/geometry/chain_lengths.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "contract/short_string.hpp"
#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// An angle this close to 0 or π is taken as 0.
constexpr double kAngleTolerance = 1e-7;

// Reads the vertex after v; false at the end of the chain.
bool nextVertex(pvrec& v, lgl_addr first, lgl_addr last) {
  if (v.last || dcal::sameAddr(v.addr, last) || dcal::isNil(v.next)) return false;
  const lgl_addr next = v.next;
  return host().polyvert_get(&v, next, first) != 0;
}

}  // namespace

OutlineLengths OutlineAndVoidPerims(lgl_addr first, lgl_addr last) {
  OutlineLengths out;
  pvrec v{};
  if (dcal::isNil(first) || !host().polyvert_get(&v, first, first)) return out;
  const double total = host().pline_perim(first, last);
  double voids = 0;
  double connectors = 0;
  // The void being read: its first vertex and the length of the connector that led to it.
  bool inVoid = false;
  lgl_addr voidStart{};
  double connectorIn = 0;
  while (nextVertex(v, first, last)) {
    const std::uint16_t marker = VertexMarker(v);
    if ((marker & kVoidStartBit) != 0) {
      // A connector at the chain's end leads to no void: it only closes the polyline.
      inVoid = !v.last;
      voidStart = v.next;
      connectorIn = host().distance(&v.pnt, &v.nextpnt);
    } else if (inVoid && (marker & kVoidCloseBit) != 0) {
      // Back at the void's first point: the void's loop runs from its first vertex to here, and
      // the side that starts here leads back to the start point.
      voids += host().pline_perim(voidStart, v.addr);
      connectors += connectorIn + host().distance(&v.pnt, &v.nextpnt);
      inVoid = false;
    }
  }
  out.outline = total - connectors - voids;
  out.voids = voids;
  return out;
}

double OuterLoopArea(lgl_addr first, lgl_addr last) {
  pvrec v{};
  if (dcal::isNil(first) || !host().polyvert_get(&v, first, first)) return 0;
  lgl_addr loopFirst{}, loopLast{};
  auto copy = [&](const pvrec& from) {
    pvrec c{};
    host().polyvert_init(&c);
    c.pnt = from.pnt;
    c.shape = from.shape;
    c.bulge = from.bulge;
    host().polyvert_add(&c, &loopFirst, &loopLast);
  };
  copy(v);
  bool voidsFollow = false;
  while (nextVertex(v, first, last)) {
    if (StartsVoidPart(v)) {
      voidsFollow = true;
      break;
    }
    copy(v);
  }
  const double area =
      voidsFollow ? host().pline_area(loopFirst, loopLast) : host().pline_area(first, last);
  // The temporary chain belongs to no entity: free its vertices.
  while (!dcal::isNil(loopFirst)) {
    if (!host().polyvert_del(loopFirst, &loopFirst, &loopLast)) break;
  }
  return area;
}

double MainDirection(const entity& polyline) {
  if (!IsPolyline(polyline)) return 0;
  for (const pvrec& v : ReadOuterLoop(polyline)) {
    if (IsArcVertex(v) || SamePoint(v.pnt, v.nextpnt)) continue;
    double a = host().angle(&v.pnt, &v.nextpnt);
    while (a < 0) a += std::numbers::pi;
    while (a >= std::numbers::pi) a -= std::numbers::pi;
    if (a < kAngleTolerance || std::numbers::pi - a < kAngleTolerance) a = 0;
    return a;
  }
  return 0;
}

}  // namespace arvena::geometry
