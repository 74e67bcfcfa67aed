// Reading a whole file that must be an ordinary file. A folder, a device (/dev/zero never ends),
// a named pipe (it would wait for a writer) or a socket is refused before anything is read.
#pragma once

#include <string>

namespace arvena::fileio {

// The whole regular file at path into bytes. On failure returns false and, when error is given,
// what is wrong without the file's name ("is a folder", "No such file or directory"): the caller
// names the file it asked for. bytes is left as it was on failure.
bool readRegularFile(const std::string& path, std::string& bytes, std::string* error);

}  // namespace arvena::fileio
