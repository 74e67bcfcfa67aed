#include "workbench/api/host_api.h"

// The references are weak so that the list names exactly the host functions this process
// contains: a function left out of a build leaves its slot empty, as an export missing from the
// host executable would.
#define ARVENA_PRAGMA(x) _Pragma(#x)
#define ARVENA_WEAK_HOST_FUNCTION(ret, name, params) ARVENA_PRAGMA(weak name)
DCAL_FUNCTIONS(ARVENA_WEAK_HOST_FUNCTION)
#undef ARVENA_WEAK_HOST_FUNCTION

namespace arvena::wb {

DcalFunctions hostTable() {
  DcalFunctions t{};
#define ARVENA_FILL_SLOT(ret, name, params) t.name = &::name;
  DCAL_FUNCTIONS(ARVENA_FILL_SLOT)
#undef ARVENA_FILL_SLOT
  return t;
}

}  // namespace arvena::wb
