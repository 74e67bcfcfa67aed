// The line break of multi-line texts shown to the user (message boxes).
#pragma once

namespace arvena::platform {

#ifdef _WIN32
inline constexpr const char* kLineBreak = "\r\n";
#else
inline constexpr const char* kLineBreak = "\n";
#endif

}  // namespace arvena::platform
