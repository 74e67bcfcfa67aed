// Entities saved as the drawing holds them, to be written back later: an operation that changes
// the drawing while the user still watches it (a quarter turn during a move) and is then cancelled
// leaves the drawing exactly as it was, without the rounding a reverse operation would leave.
#pragma once

#include <vector>

#include "contract/dcal.h"

namespace arvena {

struct EntitySnapshot {
  entity record{};
  std::vector<pvrec> vertices;     // a polyline's vertex chain, in order
  std::vector<attrib> attributes;  // the attributes attached to the entity
};

// Saves the entity at the address. False when it cannot be read.
bool TakeEntitySnapshot(lgl_addr address, EntitySnapshot& out);

// Writes the entity back as it was saved: its polyline vertices, its attributes' values and its
// record; the entity is erased before and drawn after. Only what an operation may change in place
// is restored: vertices, attributes and the entity itself keep their addresses.
void RestoreEntitySnapshot(EntitySnapshot& snapshot);

}  // namespace arvena
