// Host scans restricted to space polylines.
#pragma once

#include "contract/dcal.h"

namespace arvena::model {

// Starts a scan (mode_init) and restricts it to polylines carrying the space attribute. Every
// entity it returns must still be checked with IsSpace: the attribute may be of another kind.
void InitSpaceScan(mode_type& mode);

// A space scan over every layer, on or off.
mode_type AllLayersSpaceScan();

}  // namespace arvena::model
