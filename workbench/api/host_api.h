// The host functions the workbench exports by name, and the in-process function list.
#pragma once

#include <vector>

#include "contract/dcal.h"

extern "C" {
#define ARVENA_DECLARE_HOST_FUNCTION(ret, name, params) ret DCAL_CALL name params;
DCAL_FUNCTIONS(ARVENA_DECLARE_HOST_FUNCTION)
#undef ARVENA_DECLARE_HOST_FUNCTION
}

namespace arvena::wb {

// Every host function of this process, for binding without reading the export table.
DcalFunctions hostTable();

// The vertices of a polyline or other vertex-holding entity in chain order, read through the host
// functions; a damaged chain (one that loops back or runs on without end) stops where it turns bad.
std::vector<pvrec> vertexChain(const entity& e);

}  // namespace arvena::wb
