// Fitting UTF-8 text into the fixed fields of stored records: texts are cut to a field's byte
// capacity without splitting a character, so that a stored name never ends in half a letter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace arvena::model {

// The longest prefix of text of at most max bytes that does not end inside a character. A text
// that is not valid UTF-8 is cut at max bytes, stepping back over a trailing partial sequence.
std::size_t FitLength(std::string_view text, std::size_t max);

inline std::string FitText(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, FitLength(text, max)));
}

}  // namespace arvena::model
