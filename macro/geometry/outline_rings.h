// A space outline as plane rings: its outer loop and each void, without the hidden connectors that
// join them in the vertex chain (vertex_chain.h), arcs followed by short chords.
#pragma once

#include "contract/dcal.h"
#include "macro/geometry/pole_of_inaccessibility.h"

namespace arvena::geometry {

// Arc sides are replaced by chords that each turn by at most this angle (radians).
inline constexpr double kArcChordTurn = 0.087266462599716474;  // 5 degrees

// The outer loop first, then the voids in chain order; rings of fewer than three points are left
// out. An entity that is no polyline, or whose chain cannot be read, gives none.
std::vector<Ring> OutlineRings(const entity& polyline);

}  // namespace arvena::geometry
