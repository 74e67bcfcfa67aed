// The space details shown from the details menu: eight text lines and a copy of the picked space's
// stored record. They share their storage in MacroLocals with the second working entity, which is
// not in use while the details are shown.
#pragma once

#include <cstdint>
#include <type_traits>

#include "macro/host/records/short_text.h"

namespace arvena {

inline constexpr int kDetailLineCount = 8;
inline constexpr int kSpaceRecordSize = 256;

struct DetailLines {
  str81 lines[kDetailLineCount];
  // The picked space's record, byte for byte as stored on its polyline.
  std::uint8_t spaceRecord[kSpaceRecordSize];
};

static_assert(std::is_standard_layout_v<DetailLines>);
static_assert(std::is_trivially_copyable_v<DetailLines>);

}  // namespace arvena
