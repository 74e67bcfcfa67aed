// Short strings of lengths the host contract does not define: a length byte, then up to N bytes of
// UTF-8 text. They have the same shape as the contract's str8/str12/str80/str255, so the helpers of
// contract/short_string.hpp (assign, view, str) work on them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace arvena {

template <std::size_t N>
struct ShortText {
  std::uint8_t len;
  char s[N];
};

using str9 = ShortText<9>;    // a space number
using str25 = ShortText<25>;  // a space name
using str81 = ShortText<81>;  // one line of the space details

static_assert(std::is_standard_layout_v<str9> && std::is_trivially_copyable_v<str9>);
static_assert(sizeof(str9) == 10 && sizeof(str25) == 26 && sizeof(str81) == 82);

}  // namespace arvena
