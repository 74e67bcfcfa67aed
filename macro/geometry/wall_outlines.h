// The outlines of a new space along its walls. An outline is drawn or traced along one wall line,
// the wall's surface (its face towards the room) or its centre line, and the space may be wanted
// on either line or on both: the space then follows one and a companion outline the other, half
// a wall width apart.
#pragma once

#include "contract/dcal.h"

namespace arvena::geometry {

// What the "Space Properties" dialog says about the wall lines.
struct WallLineChoice {
  bool definedAtSurface = false;  // the given outline lies on the wall surface, else the centre
  bool createAtSurface = false;   // a polyline is wanted at the wall surface
  bool createAtCentre = false;    // a polyline is wanted at the wall centre
  double wallWidth = 0.0;
};

// Makes the outlines of a new space from the given outline in space. With drawnHere the outline
// was drawn in this macro and is not yet in the drawing; otherwise it is (traced, or picked).
// The outline is first made counter-clockwise; then, by the choice, it is kept, moved half the
// wall width outwards (to the wall centre) or inwards (to the wall surface), or kept with a
// companion offset to the other line. On return space is the space outline in the drawing and
// companion the companion outline, or nil. With a surface wanted and the outline given at the
// centre, both wanted, the surface outline becomes the space and the centre one its companion.
//
// False when an offset leaves nothing (a room too small for the wall width): everything this
// call added is deleted again, an outline given in the drawing is left there (its direction may
// have changed) and companion is nil.
bool BuildWallOutlines(entity& space, entity& companion, const WallLineChoice& choice,
                       bool drawnHere);

}  // namespace arvena::geometry
