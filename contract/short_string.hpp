// C++ helpers for the contract's short strings (length byte + bytes), shared by both sides.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "contract/dcal.h"

namespace dcal {

// Longest prefix of s of at most max bytes that does not end inside a UTF-8 character. Used for
// every cut of text into a fixed field, on both sides of the contract, so that a stored name never
// ends in half a letter. A trailing lead byte without all its continuation bytes is dropped (also
// when s already fits, as a field read back from a record may end that way); stray continuation
// bytes that follow no lead byte are not a character to protect and are kept.
inline std::size_t utf8CutLength(std::string_view s, std::size_t max) {
  const auto isContinuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  const auto sequenceLength = [](unsigned char lead) -> std::size_t {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
  };
  std::size_t n = s.size() < max ? s.size() : max;
  // Drop the last character of the first n bytes while it is not whole; a lead byte left bare by
  // one cut may itself be the end of the next shorter prefix.
  while (n > 0) {
    std::size_t start = n;
    std::size_t back = 0;
    while (start > 0 && back < 4) {
      --start;
      ++back;
      if (!isContinuation(static_cast<unsigned char>(s[start]))) break;
    }
    const auto lead = static_cast<unsigned char>(s[start]);
    if (isContinuation(lead)) return n;
    if (start + sequenceLength(lead) <= n) return n;
    n = start;
  }
  return n;
}

// The prefix utf8CutLength measures.
inline std::string_view utf8Cut(std::string_view s, std::size_t max) {
  return s.substr(0, utf8CutLength(s, max));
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
