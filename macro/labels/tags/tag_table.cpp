/*
 * Finds a braced tag by a linear scan of TagTable that ignores ASCII case; the index of the match
 * is cast to Tag, so table and enum must list the tags in the same order.
 */
#include "macro/labels/tags/tag_table.h"

namespace arvena::labels::tags {
namespace {

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

}  // namespace

std::optional<Tag> FindTag(std::string_view tag) {
  for (std::size_t i = 0; i < TagTable.size(); ++i)
    if (sameIgnoringCase(TagTable[i].tag, tag)) return static_cast<Tag>(i);
  return std::nullopt;
}

}  // namespace arvena::labels::tags
