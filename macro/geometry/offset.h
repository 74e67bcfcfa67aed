// Offsetting an outline: the polyline that runs parallel to a space outline at a given distance, on
// one side of it. A room drawn along its wall faces gets its wall centre line this way and the
// other way round; the dimension check measures a centre-line room on its face outline.
//
// Only the outer loop is offset. Each side is moved sideways (an arc keeps its centre and changes
// its radius), then neighbours are joined again: lines at their intersection (bevelled where the
// mitre would reach beyond kMitreLimit times the distance), arcs where they meet their neighbour;
// neighbours that no longer meet get a straight connecting side. A side that vanishes at the
// distance (a short side, an arc shrinking to nothing, the two sides of a spike or slot narrower
// than twice the distance) is dropped and its neighbours joined. The result is a simple outline
// whose corners lie at least the distance from the source, or nothing. Voids can be carried over
// unchanged. docs/geometry.md describes the rules.
#pragma once

#include <cstdint>

#include "contract/dcal.h"

namespace arvena::geometry {

// The side an offset goes to, seen along the outline's direction.
inline constexpr int kSideRight = 0;  // direction angle − π/2
inline constexpr int kSideLeft = 1;   // direction angle + π/2

// A corner whose mitre would reach farther than this many times the distance from the source
// corner (a corner sharper than about 11.5 degrees) is cut square to its bisector at that reach.
inline constexpr double kMitreLimit = 10;

// One side of the outer loop while it is offset.
struct LineTyp {
  std::int32_t shape = 0;  // 0 straight, 1 arc
  Point pt1{};             // start point
  Point pt2{};             // end point
  Point cntr{};            // arc centre
  double rad = 0;          // arc radius
  double bang = 0;         // angle of the arc's start point seen from its centre
  double eang = 0;         // angle of the arc's end point
  bool ccw = true;         // the arc turns counter-clockwise from start to end
  bool hidden = false;     // the source side was not drawn
};

// Writes the outer loop of source offset by distance to side (kSideRight or kSideLeft; any other
// value counts as kSideLeft) into target. With updateExisting, target is a polyline in the drawing
// whose vertices are replaced (voids are never copied then); otherwise target becomes a new closed
// polyline added to the drawing on the current layer. With copyVoids, the source's voids follow the
// new outer loop, their connectors moved to its start. Base and top elevations come from source.
//
// False, with nothing written, when source is not a polyline or has fewer than two sides, when the
// distance is negative or not finite, when nothing is left at the distance (the outline shrinks
// away), or when what is left is not one simple outline (a room pinched at a waist narrower than
// twice the distance would fall apart in two).
bool OffsetOutline(const entity& source, entity& target, bool updateExisting, int side,
                   double distance, bool copyVoids);

// OffsetOutline with the voids carried over.
bool OffsetCopy(const entity& source, entity& target, bool updateExisting, int side,
                double distance);

}  // namespace arvena::geometry
