// Extents and turns of label entities.
#pragma once

#include "contract/dcal.h"

namespace arvena::labels {

// An axis-aligned box that starts empty and grows by points and other boxes.
struct Extent {
  Point lo{};
  Point hi{};
  bool empty = true;

  void add(const Point& p);
  void add(const Extent& other);
  Point mid() const;
};

// The host's extent of an entity.
Extent EntityExtent(entity& e);

// The four corners of an entity as drawn: a text's box, anything else its extent's corners.
void EntityCorners(entity& e, Point corners[4]);

// Turns an entity in memory by angle (radians) about centre: a polyline vertex by vertex (its
// vertices change in the drawing at once), anything else with the host's turn. The caller saves
// the record with ent_update.
void TurnEntity(entity& e, const Point& centre, double angle);

// The area centroid of a polyline's outline (voids left out of the area).
Point OutlineCentroid(const entity& outline);

// p turned by angle about centre.
Point TurnedPoint(const Point& p, const Point& centre, double angle);

}  // namespace arvena::labels
