// Windows file names: the programs keep paths as UTF-8 text and the system takes UTF-16 ("wide")
// names, so every file call converts on the way in and every system text on the way out.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace arvena::fileio {

// The wide form of a UTF-8 path. False, with a text saying so in error, when the path is not
// valid UTF-8 (it would name some other file if converted anyway).
bool toWidePath(std::string_view utf8, std::wstring& wide, std::string* error);

// UTF-8 of a wide text; unpaired surrogates become U+FFFD.
std::string fromWide(std::wstring_view wide);

// The system's text for an error code of GetLastError, without the final line break.
std::string systemErrorText(unsigned long code);

}  // namespace arvena::fileio

#endif
