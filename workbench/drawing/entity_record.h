// Conversion between the host's entity record and the stored entity.
#pragma once

#include "contract/dcal.h"
#include "workbench/drawing/records.h"

namespace arvena::wb {

class Storage;

// The stored form of an entity record: header fields, and the type's union member with its counts
// and string lengths clamped to their capacities. The layer, chain, group and attributes are left
// for the caller to settle.
EntityRecord recordFromEntity(const entity& e);

// The host's record of a stored entity, with its address, layer address and (for polylines) the
// ends of its vertex chain.
void entityFromRecord(const EntityRecord& r, Id id, const Storage& s, entity& e);

// Brings the counts and string lengths of the record's type-specific part within their capacities
// and clears a polyline's chain addresses (the stored chain is the one that counts).
void clampEntityBody(entity& e);

}  // namespace arvena::wb
