// Comparing texts without regard to letter case, as file names, ini keys and host names are
// compared. Texts are UTF-8; letters outside ASCII are folded too.
#pragma once

#include <string>
#include <string_view>

namespace arvena {

// The text with every letter folded to its caseless form; invalid UTF-8 is kept byte for byte.
std::string foldCase(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace arvena
