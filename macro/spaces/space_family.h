// A space's family: the space polyline, its companion outline (the same room drawn at the other
// wall line) and its label entities. Each member carries an attribute named by the space's link
// tag: an integer N on the space (its number of labels), 0 on the companion, i on label i, and a
// text-kind attribute on one further member. The family is always read afresh from the drawing,
// so members moved, copied or deleted by hand are seen as they are now.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"

namespace arvena::model {

// The attribute named tag on the entity; false when it has none.
bool FindTagAttribute(entity& e, std::string_view tag, attrib& a);

// True when the entity is a polyline whose tag attribute is of kind integer with value 0: the
// companion outline of the space with that tag.
bool IsCompanionOutline(entity& e, std::string_view tag);

// Where an entity stands for the nearest-member rule: a polyline's centroid, anything else the
// middle of its extent box.
Point EntityCentre(entity& e);

// Fills members with the space followed by the members of its family in slot order (companion,
// labels 1 to N, the further member), and tag with the space's tag. The group of the space is
// searched first, then its layer, then every layer, each later search only while a slot is still
// empty; of two candidates for one slot the one whose centre lies nearer to the space's centroid
// wins (the earlier one on a tie). False when the space has no record.
bool FindSpaceEntities(entity& space, std::string& tag, std::vector<entity>& members);

// The companion outline of the space: looked for in its group, then on its layer; of several the
// one whose centre lies nearest the space's centroid. False when there is none.
bool FindCompanion(entity& space, entity& companion);

// After a space outline has changed: a space drawn on the wall surface gets its companion outline
// rebuilt half a wall thickness outside it. A centre-line space, or one without a companion, is
// left alone. True when a companion was rebuilt.
bool RefreshCompanion(entity& space);

}  // namespace arvena::model
