// Advancing a text to the next in sequence, as a counter: "000" → "001", "A9" → "B0", "room 9" →
// "room 10", "Az" → "Ba".
//
// The run of letters and digits at the end of the text counts like an odometer: a digit steps
// 0..9, a lower-case letter a..z, an upper-case letter A..Z, and wraps to 0, a or A carrying one to
// the character before it. A carry beyond the start of the run inserts a new leading character
// ("1" before a digit, "a" or "A" before a letter): "999" → "1000", "Zz" → "AAa". A text that does
// not end in a letter or digit, and the empty text, get "1" appended.
#pragma once

#include <string>
#include <string_view>

namespace arvena::wb::geometry {

std::string incrementText(std::string_view text);

}  // namespace arvena::wb::geometry
