// Local time of a moment, as the system's time zone gives it.
#pragma once

#include <ctime>

namespace arvena::platform {

std::tm localTime(std::time_t moment);

}  // namespace arvena::platform
