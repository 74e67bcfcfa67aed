// The room contour search: from one click inside a room drawn with plain lines, trace the room's
// outline along its wall faces and add it to the drawing as a closed polyline.
//
// The trace starts at the line nearest the click and walks from line end to line end. A short
// line across the current line's direction whose far end meets a line running back the same way
// is the end face of a wall (the wall's other face continues beside it), so it is stepped over
// and the gap beyond it is treated as an opening: the trace looks ahead along the current
// direction, a half wall thickness at a time up to the largest opening, for a line running
// parallel, and continues on it. A trace that runs into a dead end turns back once and continues
// from the other end of the first line.
//
// A trace that is not a sound room around the click (closed, not crossing itself, holding the
// click, no line of the layer reaching into it) is not taken: the room is then found by its
// boundary (boundary_search.h), as it is when no line lies within the pick radius of the click.
#pragma once

#include "contract/dcal.h"

namespace arvena::geometry {

// Traces the room around p, using only lines on the layer of the line nearest p. maxOpening is
// the widest opening bridged, wallThick the wall thickness (both in drawing units). True when an
// outline was found and added to the drawing in outline. False with message 119 when no room is
// found around p, whether or not a line lies within the pick radius. Nothing is added on failure
// and outline's address is nil. The host's pick radius and the marks the search puts on the lines
// it visits are restored in every case.
bool ContourSearch(const Point& p, entity& outline, double maxOpening, double wallThick);

}  // namespace arvena::geometry
