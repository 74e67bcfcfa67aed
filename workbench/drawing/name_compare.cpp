/*
 * Brings names into one case-folded, composed UTF-8 form with utf8proc, so that two names match
 * when their folded bytes do.
 */
#include "workbench/drawing/name_compare.h"

#include <utf8proc.h>

#include <cctype>
#include <cstdlib>

namespace arvena::wb {

std::string foldCase(std::string_view text) {
  utf8proc_uint8_t* out = nullptr;
  const utf8proc_ssize_t n = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &out,
      static_cast<utf8proc_option_t>(UTF8PROC_CASEFOLD | UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  if (n < 0) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  std::string s(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
  // utf8proc_map hands over a buffer from malloc, so it is released here once copied.
  std::free(out);
  return s;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Byte-equal names skip both foldings.
  return a == b || foldCase(a) == foldCase(b);
}

}  // namespace arvena::wb
