// Turning the bytes of a text file that users may edit into UTF-8: a byte-order mark (UTF-8,
// UTF-16 little or big endian) decides the encoding; without one, text that is valid UTF-8 is
// taken as it is, and anything else is read in the Windows Western code page (1252), the encoding
// such files were written in by older editors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arvena::platform {

std::string decodeText(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

// Splits at CR LF, LF or CR. A final line break does not start another line.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace arvena::platform
