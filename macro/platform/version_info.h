// Version numbers of the plug-in library and of the host program, read the way the platform keeps
// them: on Windows from the modules' version resources, elsewhere the plug-in's version is the one
// it was built with and the host reports its own through the host API.
#pragma once

#include <cstdint>
#include <string>

namespace arvena::platform {

// The plug-in library's file version, four numbers separated by dots ("1.2.0.0"); empty when it
// cannot be read.
std::string ownFileVersion();

struct FileVersion {
  std::int32_t major = 0, minor = 0, release = 0, build = 0;
};

// The file version of the process's main module (the host program) from its version resource.
// False where modules carry no version resource; the host then reports its version itself.
bool mainModuleFileVersion(FileVersion& version);

}  // namespace arvena::platform
