// Duplicate room numbers.
#pragma once

#include <string_view>

#include "contract/dcal.h"

namespace arvena::model {

// True when a space other than the one at ignore carries exactly this room number (same length,
// same characters, letter case counted). Every layer is searched. scratch is used to read the
// spaces and holds the last one read.
bool NumberInUse(std::string_view number, lgl_addr ignore, entity& scratch);

}  // namespace arvena::model
