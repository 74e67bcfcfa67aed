/*
 * Folds ASCII bytes directly and passes the rest through the UTF-8 decoder; comparison tries exact
 * bytes before folding both texts.
 */
#include "macro/host/case_fold.h"

#include "macro/platform/text_case.h"

namespace arvena {

std::string foldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
      ++i;
      continue;
    }
    std::int32_t cp = 0;
    const std::size_t n = platform::decodeCharacter(text, i, cp);
    // A negative code point means the bytes did not decode, so the raw byte is kept.
    if (cp < 0)
      out.push_back(static_cast<char>(c));
    else
      platform::appendCharacter(out, platform::lowerCaseOf(cp));
    i += n;
  }
  return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Differing sizes do not settle the answer, since folding can change a character's UTF-8 length.
  if (a.size() == b.size()) {
    bool same = true;
    for (std::size_t i = 0; i < a.size() && same; ++i) same = a[i] == b[i];
    if (same) return true;
  }
  return foldCase(a) == foldCase(b);
}

}  // namespace arvena
