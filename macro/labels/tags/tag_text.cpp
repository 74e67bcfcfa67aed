#include "macro/labels/tags/tag_text.h"

#include <utf8proc.h>

namespace arvena::labels::tags {
namespace {

// Decodes one character at `at`; an invalid byte is taken as a character of its own (-1).
std::size_t decode(std::string_view text, std::size_t at, utf8proc_int32_t& cp) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at);
  const utf8proc_ssize_t n =
      utf8proc_iterate(p, static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
  if (n <= 0) {
    cp = -1;
    return 1;
  }
  return static_cast<std::size_t>(n);
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    utf8proc_int32_t cp;
    const std::size_t n = decode(text, at, cp);
    if (cp < 0) {
      out += text[at];
    } else {
      utf8proc_uint8_t buf[4];
      const utf8proc_ssize_t m = utf8proc_encode_char(utf8proc_toupper(cp), buf);
      out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(m));
    }
    at += n;
  }
  return out;
}

TagMatch FindIgnoringCase(std::string_view text, std::string_view tag, std::size_t from) {
  if (tag.empty()) return {};
  for (std::size_t start = text.find('{', from); start != std::string_view::npos;
       start = text.find('{', start + 1)) {
    std::size_t at = start;
    std::size_t i = 0;
    for (; i < tag.size() && at < text.size(); ++i) {
      utf8proc_int32_t cp;
      const std::size_t n = decode(text, at, cp);
      const utf8proc_int32_t want =
          utf8proc_toupper(static_cast<utf8proc_int32_t>(static_cast<unsigned char>(tag[i])));
      if (cp < 0 || utf8proc_toupper(cp) != want) break;
      at += n;
    }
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
