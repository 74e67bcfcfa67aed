// The plan geometry of entities: their extents, their distance from a point (for picking), and
// moving and turning the type-specific part of a record.
#pragma once

#include "contract/dcal.h"
#include "workbench/drawing/records.h"

namespace arvena::wb {

class Storage;

// Extent of the entity as given (an in-memory record may differ from the stored one); polyline
// vertices and symbol definitions are read from storage.
Extent entityExtent(const entity& e, const Storage& s);

// Distance in plan from (x, y) to what the entity draws. A point inside a closed area (a closed
// polyline outside its voids, a polygon, a slab, a text's box) is at distance 0.
double entityDistance(const entity& e, const Storage& s, double x, double y);

// Moves or turns the points of the record's type-specific part. Polyline vertices live in storage
// and are moved by the document; a polyline record's own fields do not change here, except that
// a move along z raises its base and top elevations.
void translateEntity(entity& e, double dx, double dy, double dz);
void rotateEntity(entity& e, const Point& centre, double ang);

// A point turned about a centre in plan (z kept).
Point rotatePoint(const Point& p, const Point& centre, double ang);

// The bulge stored in a vertex's eight bulge bytes.
double vertexBulge(const VertexRecord& v);
uint16_t vertexMarker(const VertexRecord& v);
// The side that starts at the vertex is an arc.
bool isArcSide(const VertexRecord& v);

}  // namespace arvena::wb
