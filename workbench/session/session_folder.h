// A host installation in a folder of its own for one run: the host's folders, the plug-in in its
// macro folder, and the shipped message and label files dropped beside it as a new installation
// leaves them (the plug-in moves them into its support folder on its first call).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "workbench/api/host_state.h"
#include "workbench/session/plugin_library.h"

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

// The folder of the running program (the working folder when the system does not say).
std::filesystem::path executableFolder();

// The plug-in library beside the running program, or where the build puts it (../macro, ../lib).
std::filesystem::path defaultPluginPath();

// Prepares the macro folder of the host as set up now (hostSetup().macroDir) the way a new
// installation leaves it, and loads the plug-in from there: the support files found at or above
// supportStart are copied in, the plug-in library (defaultPluginPath() when empty) is placed
// beside them. Nothing, with the reason, when any of it fails.
std::unique_ptr<PluginLibrary> installAndLoadPlugin(const std::filesystem::path& library,
                                                    const std::filesystem::path& supportStart,
                                                    std::string* error);

}  // namespace arvena::wb::session
