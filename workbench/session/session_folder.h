// A host installation in a folder of its own for one run: the host's folders, the plug-in in its
// macro folder, and the shipped message and label files dropped beside it as a new installation
// leaves them (the plug-in moves them into its support folder on its first call).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "workbench/api/host_state.h"

namespace arvena::wb::session {

// The host's folders under root (created; root itself must exist): macros, symbols, support,
// temp, drawings, program, excel.
HostSetup sessionFolders(const std::filesystem::path& root, const std::string& drawingName);

// The support files a new installation drops into the macro folder.
inline constexpr const char* kSupportFiles[] = {"Arvena.msg", "Arvena.lbl"};

// Copies the shipped support files from sourceDir into macroDir.
bool installSupportFiles(const std::filesystem::path& sourceDir,
                         const std::filesystem::path& macroDir, std::string* error);

// Puts the plug-in library into the macro folder (a link to it where the file system allows,
// else a copy) and returns its path there.
std::optional<std::filesystem::path> installPlugin(const std::filesystem::path& library,
                                                   const std::filesystem::path& macroDir,
                                                   std::string* error);

// The folder holding the shipped support files: start or the nearest folder above it that has a
// "support" folder with the message file.
std::optional<std::filesystem::path> findSupportFolder(const std::filesystem::path& start);

}  // namespace arvena::wb::session
