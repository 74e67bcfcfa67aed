// The patterns of the five lines of a text label. Line n's pattern is the text setting
// "QvzrLine<n>Ptn"; drawings and ini files from before that name keep it as "Line<n>Ptn".
#pragma once

#include <string>

namespace arvena::labels::tags {

inline constexpr int kLabelLineCount = 5;

// The setting names of line n (1..5).
std::string LabelLinePatternName(int line);
std::string OlderLabelLinePatternName(int line);

// The built-in pattern of line n: "{nbr} {name}", "{hdim} x {vdim}", "{area} {aunit}", then
// empty lines. Empty for a line outside 1..5.
std::string DefaultLabelLinePattern(int line);

// The pattern of line n: the current setting, or, when that has never been stored, the older
// setting with the built-in pattern as its default. An empty pattern makes no label line.
std::string LabelLinePattern(int line);

// Stores the pattern of line n (cut to 255 bytes on a character boundary).
void SaveLabelLinePattern(int line, const std::string& pattern);

}  // namespace arvena::labels::tags
