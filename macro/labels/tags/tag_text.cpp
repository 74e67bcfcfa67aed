/*
 * Converts and searches UTF-8 text one decoded character at a time, stepping by the bytes each
 * character takes up.
 */
#include "macro/labels/tags/tag_text.h"

#include "macro/platform/text_case.h"

namespace arvena::labels::tags {

using platform::decodeCharacter;
using platform::upperCaseOf;

std::string UpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::int32_t cp;
    const std::size_t n = decodeCharacter(text, at, cp);
    if (cp < 0)
      out += text[at];
    else
      platform::appendCharacter(out, upperCaseOf(cp));
    at += n;
  }
  return out;
}

TagMatch FindIgnoringCase(std::string_view text, std::string_view tag, std::size_t from) {
  if (tag.empty()) return {};
  // Each brace is tried as a start, and after a mismatch the search goes on at the next brace, so
  // "{nbr}" is found at offset 1 of "{{nbr}".
  for (std::size_t start = text.find('{', from); start != std::string_view::npos;
       start = text.find('{', start + 1)) {
    std::size_t at = start;
    std::size_t i = 0;
    for (; i < tag.size() && at < text.size(); ++i) {
      std::int32_t cp;
      const std::size_t n = decodeCharacter(text, at, cp);
      const std::int32_t want = upperCaseOf(static_cast<unsigned char>(tag[i]));
      if (cp < 0 || upperCaseOf(cp) != want) break;
      at += n;
    }
    // The index stays short of the tag's size when the text ends inside the tag, so "{nb" does not
    // match "{nbr}".
    if (i == tag.size()) return {start, at - start};
  }
  return {};
}

bool WrittenInCapitals(std::string_view text) {
  for (char c : text)
    if (c >= 'a' && c <= 'z') return false;
  return true;
}

}  // namespace arvena::labels::tags
