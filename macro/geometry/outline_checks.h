// Whether a polyline can be a space or void outline: closed, enclosing an area, and not crossing
// itself. Outlines that a person draws or picks are checked before anything is made from them.
#pragma once

#include <vector>

#include "contract/dcal.h"

namespace arvena::geometry {

enum class OutlineFault {
  None,
  NotClosed,      // the polyline's closed flag is off
  NoArea,         // fewer than three corners, or all of them on one line
  CrossesItself,  // two sides of the outer loop that do not follow each other cross or touch
};

// The first fault of the polyline's outer loop, in the order above. Arc sides are judged by their
// chords.
OutlineFault CheckOutline(const entity& polyline);

// The same for a loop of corners (closed from the last back to the first).
OutlineFault CheckLoop(const std::vector<Point>& corners);

// Whether every void lies inside the outer loop and clear of every other void: no side of a void
// meets (crosses or touches) a side of the outer loop or of another void, every void lies inside
// the outer loop, and none lies inside another. Loops are corners, closed from the last back to
// the first; each loop is taken to be sound (CheckLoop).
bool VoidsInside(const std::vector<Point>& outer, const std::vector<std::vector<Point>>& voids);

}  // namespace arvena::geometry
