// The host's folders as the plug-in uses them: where the plug-in was loaded from, where the
// support files are installed, and lookups of files whose names were given on a system that
// ignores letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace arvena {

// The name of the plug-in: the base name of its message, label, ini and help files.
inline constexpr std::string_view kMacroName = "Arvena";

// The maker's sub-folder of the host's support folder (and, for old installations, of the macro
// folder) that holds the installed support files and the shared maker ini file.
inline constexpr std::string_view kMakerFolderName = "mervane";

// Host folder of the given kind (path_macro, path_support, ...), ending with a separator.
std::string HostPath(std::int32_t kind);

// The entry of folder named name; when no entry has exactly that name, one whose name differs
// only in letter case. Returns folder + the entry's name, or folder + name when there is none.
std::string FindIgnoringCase(const std::string& folder, std::string_view name);

// The maker's sub-folder under the given host folder, ending with a separator; an existing
// sub-folder whose name differs only in letter case is used as it is.
std::string MakerFolder(std::int32_t hostFolderKind);

}  // namespace arvena
