// The host functions the workbench exports by name, and the in-process function list.
#pragma once

#include "contract/dcal.h"

extern "C" {
#define ARVENA_DECLARE_HOST_FUNCTION(ret, name, params) ret DCAL_CALL name params;
DCAL_FUNCTIONS(ARVENA_DECLARE_HOST_FUNCTION)
#undef ARVENA_DECLARE_HOST_FUNCTION
}

namespace arvena::wb {

// Every host function of this process, for binding without reading the export table.
DcalFunctions hostTable();

}  // namespace arvena::wb
