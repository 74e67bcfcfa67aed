// Outlines of the drawing's curved and chained shapes as Qt painter paths in drawing coordinates
// (x to the right, y upwards). A painter whose transform maps drawing coordinates to its device
// strokes or fills them directly.
#pragma once

#include <QPainterPath>
#include <span>
#include <vector>

#include "contract/dcal.h"

namespace arvena::wb::files {

inline QPointF toQt(const Point& p) {
  return {p.x, p.y};
}

// Appends the side from the path's current point p1 to p2 with the given bulge (tan of a quarter
// of the swept angle, positive counter-clockwise); a bulge of (almost) 0 is a straight side.
void appendBulgeSide(QPainterPath& path, const Point& p1, const Point& p2, double bulge);

// Appends an arc of a circle, counter-clockwise from angle bang to eang (radians), as a separate
// subpath. Equal angles give the full circle.
void appendArc(QPainterPath& path, const Point& centre, double radius, double bang, double eang);

// A clamped uniform B-spline of degree up to 3 over the control points: it starts at the first and
// ends at the last point and stays inside their convex hull. Fewer than two points give nothing.
QPainterPath splinePath(std::span<const Point> controlPoints);

// A polyline's vertex chain as read from the host: every vertex with its own point, shape, bulge,
// hidden flag and marker word.
using VertexChain = std::vector<pvrec>;

// True when the vertex is a connector of the void part of a chain: a straight vertex whose marker
// word has bit 0 (the start connector to a void) or bit 1 (the vertex that closes a void) set. The
// side that starts at such a vertex joins two loops and encloses nothing.
bool isConnectorVertex(const pvrec& v);

// The visible sides of a chain: every side whose start vertex is neither hidden nor a connector.
// The last vertex of a closed chain has the side back to the first vertex.
QPainterPath chainOutline(const VertexChain& chain, bool closed);

// The area a chain encloses, for filling with the odd-even rule: the outer loop and every void as
// closed subpaths, so voids stay empty. Connector sides are left out.
QPainterPath chainArea(const VertexChain& chain);

}  // namespace arvena::wb::files
