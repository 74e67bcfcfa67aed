// Layer names are compared as the host compares them: without regard to case (full Unicode case
// folding of UTF-8 text; bytes that are not valid UTF-8 are compared as they are, with ASCII
// letters folded).
#pragma once

#include <string>
#include <string_view>

namespace arvena::wb {

std::string foldCase(std::string_view text);
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace arvena::wb
