// Letter case in patterns: finding a tag however its letters are written, and writing values in
// capitals. Texts are UTF-8; case mapping follows Unicode, not only ASCII.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace arvena::labels::tags {

// The text with every letter in capitals; bytes that are not valid UTF-8 are kept as they are.
std::string UpperCase(std::string_view text);

// Where the first occurrence of `tag` (ASCII, beginning with "{") starts at or after `from`,
// comparing both in capitals character by character, and how many bytes of `text` it covers there.
// The byte count may differ from the tag's length when a letter of the text has a capital in ASCII
// but is written with more bytes itself.
struct TagMatch {
  std::size_t pos = std::string_view::npos;
  std::size_t length = 0;
  bool found() const { return pos != std::string_view::npos; }
};
TagMatch FindIgnoringCase(std::string_view text, std::string_view tag, std::size_t from);

// Whether the text holds no lower-case ASCII letter "a" to "z": a tag written so asks for its
// value in capitals.
bool WrittenInCapitals(std::string_view text);

}  // namespace arvena::labels::tags
