#include "macro/host/host_api.h"

namespace arvena {

DcalFunctions gHost{};

}  // namespace arvena
