// Letter case of Unicode characters, one character at a time (the simple case mappings), and the
// UTF-8 steps around them. The mappings come from utf8proc on POSIX systems and from the system's
// own tables (LCMapStringEx with the invariant locale) on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace arvena::platform {

// The character starting at text[at] into cp and the number of bytes it takes; a byte that does
// not start valid UTF-8 gives cp -1 and a length of 1.
std::size_t decodeCharacter(std::string_view text, std::size_t at, std::int32_t& cp);

// Appends the UTF-8 form of a code point.
void appendCharacter(std::string& out, std::int32_t cp);

std::int32_t lowerCaseOf(std::int32_t cp);
std::int32_t upperCaseOf(std::int32_t cp);

}  // namespace arvena::platform
