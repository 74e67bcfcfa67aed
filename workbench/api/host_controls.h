// Settings of the host stand-in that the host API only reads: the version it reports. Front ends
// and tests set them here.
#pragma once

#include <array>
#include <cstdint>

namespace arvena::wb {

// major, minor, release, build; 22.0.0.0 after resetHost.
void setHostVersion(const std::array<int32_t, 4>& version);
std::array<int32_t, 4> hostVersion();

}  // namespace arvena::wb
