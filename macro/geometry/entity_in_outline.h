// Whether a drawing entity lies inside a space outline, as it stands or as it would stand after a
// turn. Label placement uses these to keep a room's label inside the room.
#pragma once

#include "contract/dcal.h"

namespace arvena::geometry {

// True when the entity lies inside the outline: a text by the four corners of its text box, a line
// or dimension by its two points, a polygon by its points, a slab by its points and the same
// points moved by its thickness vector, anything else by the corners of its extent box. The
// corners are joined into a closed polygon whose every side must lie inside.
bool EntityInPln(const entity& e, const entity& outline);

// True when the entity, turned by angle (radians, counter-clockwise) about centre, would lie inside
// the outline. The drawing is not changed: symbols and polylines are turned as copies on a scratch
// layer that is discarded afterwards, anything else as a copy of its record.
bool TurnedEntityInPln(const entity& e, const entity& outline, const Point& centre, double angle);

}  // namespace arvena::geometry
