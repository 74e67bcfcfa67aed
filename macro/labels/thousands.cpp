/*
 * Finds the digit run of a number text and puts commas into it by counting the digits still to
 * come.
 */
#include "macro/labels/thousands.h"

namespace arvena::labels {

std::string GroupThousands(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // "1234567" gets commas at i = 1 and i = 4, where 6 and 3 digits remain; i > 0 keeps "123"
    // from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string GroupNumberText(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '-' || text[start] == '+')) ++start;
  std::size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  std::string out(text.substr(0, start));
  out += GroupThousands(text.substr(start, end - start));
  out += text.substr(end);
  return out;
}

}  // namespace arvena::labels
