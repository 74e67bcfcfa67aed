// CRC-32 (the polynomial of zip and PNG) of a byte range.
#pragma once

#include <cstdint>
#include <string_view>

namespace arvena::wb::files {

uint32_t crc32(std::string_view data, uint32_t crc = 0);

}  // namespace arvena::wb::files
