// Lengths and areas read off a space outline's vertex chain, where the outer loop, the voids and
// the hidden connectors between them all belong to one polyline (see vertex_chain.h).
#pragma once

#include "contract/dcal.h"

namespace arvena::geometry {

struct OutlineLengths {
  double outline = 0;  // the outer loop
  double voids = 0;    // all void loops together
};

// The host's perimeter of the chain from first to last, split into the outer loop and the voids.
// Voids are found by their marker bits (connector, closing vertex), never by a vertex that happens
// to lie on the start point. The host's figure contains every connector run (to the void and
// back); those runs are taken out. A chain whose first vertex cannot be read gives 0 for both.
OutlineLengths OutlineAndVoidPerims(lgl_addr first, lgl_addr last);

// The signed area enclosed by the outer loop alone (the voids not subtracted): the vertices before
// the first vertex with a void marker are copied into a temporary chain and measured by the host.
// An outline that passes through its start point again (a figure eight) is still one loop. Without
// a marked vertex it is the area of the whole chain; a chain whose first vertex cannot be read
// gives 0.
double OuterLoopArea(lgl_addr first, lgl_addr last);

// The direction of the first straight side of the outer loop, without orientation: an angle in
// [0, π), 0 when within 1e-7 of 0 or π. Arc sides and sides of zero length are passed over; an
// outline without a straight side, or an entity that is no polyline, gives 0.
double MainDirection(const entity& polyline);

}  // namespace arvena::geometry
