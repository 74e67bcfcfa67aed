// Measures of a polyline's vertex chain: signed area, perimeter and area centroid, with arc sides
// and voids.
//
// The chain is given as the vertices in chain order. The side that starts at vertex i runs to the
// point of vertex i + 1; the side of the last vertex closes the chain back to the first vertex's
// point (nextpnt is not read, so the same functions measure a part of a chain). A side is an arc
// when the vertex's shape is 1 and its bulge is not zero: the bulge is the tangent of a quarter of
// the swept angle, positive for an arc turning counter-clockwise.
//
// A space outline with voids holds, after its outer loop, per void: a start connector (a straight
// vertex whose marker word has bit 0 set, at the outer loop's start point), the void's own
// vertices, and a closing vertex (a straight vertex with marker bit 1, back at the void's first
// point). The sides that start at a start connector or a closing vertex are connectors: they are
// part of the perimeter but enclose nothing. The loops are:
//   - the outer loop: the vertices before the first start connector;
//   - one void per start connector: the vertices after it, up to the next closing vertex or start
//     connector or the chain's end. Vertices between a closing vertex and the next start connector
//     only lead back to the connector and enclose nothing.
// A loop whose last side does not come back to its first point is closed by a straight chord; in a
// void left open at the chain's end, the chain's closing side is the connector back, not a side of
// the void.
#pragma once

#include <span>

#include "contract/dcal.h"

namespace arvena::wb::geometry {

// Marker bits of a straight vertex (the first 16 bits of its bulge field).
inline constexpr uint16_t kVoidStartMarker = 1u << 0;
inline constexpr uint16_t kVoidCloseMarker = 1u << 1;

// Area enclosed by the chain: the outer loop's area less the area of every void, signed by the
// outer loop's direction (positive when it runs counter-clockwise). Voids are subtracted whatever
// their own direction. Fewer than two vertices enclose nothing.
double chainArea(std::span<const pvrec> chain);

// Sum of the lengths of every side of the chain, arcs by arc length, connectors and hidden sides
// included. With closed (the default) the last vertex's side back to the first vertex counts too;
// on a space outline that side is the connector back from the last void (or the outer loop's
// closing side when there are no voids).
double chainPerimeter(std::span<const pvrec> chain, bool closed = true);

struct ChainCentroid {
  Point centroid;  // z is 0
  double area;     // as chainArea
};

// Area centroid of the region chainArea measures (outer loop less voids, arc sides exact). When
// that region has no area the centroid is the mean of the outer loop's vertices.
ChainCentroid chainCentroid(std::span<const pvrec> chain);

}  // namespace arvena::wb::geometry
