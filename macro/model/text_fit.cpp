#include "macro/model/text_fit.h"

namespace arvena::model {

namespace {

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Bytes of the sequence a lead byte starts; 1 for bytes that start no multi-byte sequence.
std::size_t sequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::size_t FitLength(std::string_view text, std::size_t max) {
  std::size_t n = text.size() < max ? text.size() : max;
  // Drop the last character of the first n bytes while it is not whole; a lead byte left bare by
  // one cut may itself be the end of the next shorter prefix.
  while (n > 0) {
    std::size_t start = n;
    std::size_t back = 0;
    while (start > 0 && back < 4) {
      --start;
      ++back;
      if (!isContinuation(static_cast<unsigned char>(text[start]))) break;
    }
    const auto lead = static_cast<unsigned char>(text[start]);
    if (isContinuation(lead)) return n;  // stray continuation bytes: not a character to protect
    if (start + sequenceLength(lead) <= n) return n;
    n = start;
  }
  return n;
}

}  // namespace arvena::model
