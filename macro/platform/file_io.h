// Replacing a file's contents so that a reader sees either the old or the new file, never a part
// of one: the new bytes go to a temporary file beside the target, are flushed to disk, and the
// temporary file is renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace arvena::platform {

// On failure the target is untouched and error receives the system's text.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// The whole file; false (error filled) when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error);

// The system's text for the last failed call (errno).
std::string lastSystemError();

}  // namespace arvena::platform
