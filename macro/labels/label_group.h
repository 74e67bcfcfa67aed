// The entities of a label's group as one list, read afresh from a host scan.
#pragma once

#include <vector>

#include "contract/dcal.h"

namespace arvena::labels {

// The entities a scan returns, in its order.
std::vector<entity> ScanEntities(mode_type& mode);

// Turns each entity by angle about centre and saves it.
void TurnEntities(std::vector<entity>& ents, const Point& centre, double angle);

// Relinks the first entity of the label scan and the entity other with each other when both lie
// on one layer, so that the label and its space form one group.
void LinkLabelWith(mode_type& label, entity& other);

// Moves each entity by the offset and saves it.
void MoveEntities(std::vector<entity>& ents, const Point& offset);

}  // namespace arvena::labels
