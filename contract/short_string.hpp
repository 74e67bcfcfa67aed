// C++ helpers for the contract's short strings (length byte + bytes), shared by both sides.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "contract/dcal.h"

namespace dcal {

// Longest prefix of s that fits in max bytes without cutting a UTF-8 character in two.
inline std::size_t utf8CutLength(std::string_view s, std::size_t max) {
  if (s.size() <= max) return s.size();
  std::size_t n = max;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

// Stores text in a short string, cut on a character boundary to the string's capacity.
template <typename S>
void assign(S& dst, std::string_view text) {
  constexpr std::size_t cap = sizeof(dst.s);
  const std::size_t n = utf8CutLength(text, cap);
  if (n) std::memcpy(dst.s, text.data(), n);
  dst.len = static_cast<std::uint8_t>(n);
}

template <typename S>
S make(std::string_view text) {
  S s{};
  assign(s, text);
  return s;
}

// The text of a short string; a length byte larger than the capacity is clamped.
template <typename S>
std::string_view view(const S& s) {
  const std::size_t n = s.len < sizeof(s.s) ? s.len : sizeof(s.s);
  return std::string_view(s.s, n);
}

template <typename S>
std::string str(const S& s) {
  return std::string(view(s));
}

inline bool isNil(lgl_addr a) {
  return a.page == 0 && a.ofs == 0;
}
inline bool sameAddr(lgl_addr a, lgl_addr b) {
  return a.page == b.page && a.ofs == b.ofs;
}
constexpr lgl_addr nilAddr() {
  return lgl_addr{0, 0};
}

}  // namespace dcal
