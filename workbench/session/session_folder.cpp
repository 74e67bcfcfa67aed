/*
 * Builds the folders of a host installation and loads the plug-in from its macro folder.
 * sessionFolders only returns the setup; it has to be in place as hostSetup() before
 * installAndLoadPlugin, which reads macroDir from there. That function finds and copies the
 * support files, places the library and opens it, stopping at the first failure.
 */
#include "workbench/session/session_folder.h"

#include "fileio/atomic_write.h"
#include "fileio/read_file.h"

namespace arvena::wb::session {

namespace fs = std::filesystem;

HostSetup sessionFolders(const fs::path& root, const std::string& drawingName) {
  auto dir = [&](const char* name) {
    // One level only: a root removed meanwhile (an interrupted run) is not made again.
    const fs::path p = root / name;
    // Throws when root is missing; a folder that already exists is accepted.
    fs::create_directory(p);
    return p.string() + "/";
  };
  HostSetup s;
  s.macroDir = dir("macros");
  s.symbolsDir = dir("symbols");
  s.supportDir = dir("support");
  s.tempDir = dir("temp");
  s.drawingsDir = dir("drawings");
  s.programDir = dir("program");
  s.excelDir = dir("excel");
  s.drawingName = drawingName;
  return s;
}

bool installSupportFiles(const fs::path& sourceDir, const fs::path& macroDir, std::string* error) {
  for (const char* name : kSupportFiles) {
    std::string bytes, why;
    // Writing is skipped when reading failed, so why holds the reason of the step that failed.
    // Files copied earlier stay.
    if (!fileio::readRegularFile(sourceDir / name, bytes, &why) ||
        !fileio::writeFileAtomically(macroDir / name, bytes, &why)) {
      if (error)
        *error = "cannot copy " + (sourceDir / name).string() + " into the macro folder: " + why;
      return false;
    }
  }
  return true;
}

std::optional<fs::path> installPlugin(const fs::path& library, const fs::path& macroDir,
                                      std::string* error) {
  std::error_code ec;
  // A relative link target would be resolved from the macro folder, not from the working folder.
  const fs::path source = fs::absolute(library, ec);
  if (ec || !fs::is_regular_file(source, ec)) {
    if (error) *error = "no plug-in library at " + library.string();
    return std::nullopt;
  }
  const fs::path target = macroDir / source.filename();
  // create_symlink fails when the name is taken, so an earlier link or copy goes first.
  fs::remove(target, ec);
  fs::create_symlink(source, target, ec);
  if (!ec) return target;
  // Where links cannot be made, a copy.
  std::string bytes, why;
  if (!fileio::readRegularFile(source, bytes, &why) ||
      !fileio::writeFileAtomically(target, bytes, &why)) {
    if (error) *error = "cannot put the plug-in into the macro folder: " + why;
    return std::nullopt;
  }
  return target;
}

std::optional<fs::path> findSupportFolder(const fs::path& start) {
  std::error_code ec;
  // start may itself be the support folder. Only the first support file is looked for;
  // installSupportFiles reports a missing second one.
  if (fs::exists(start / kSupportFiles[0], ec)) return start;
  for (fs::path p = fs::absolute(start, ec); !p.empty(); p = p.parent_path()) {
    if (fs::exists(p / "support" / kSupportFiles[0], ec)) return p / "support";
    // The root folder is its own parent, so the walk would not end without this.
    if (p == p.parent_path()) break;
  }
  return std::nullopt;
}

fs::path executableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path defaultPluginPath() {
  constexpr const char* kPluginFile = "libArvena.so";
  const fs::path here = executableFolder();
  for (const fs::path& p : {here / kPluginFile, here.parent_path() / "macro" / kPluginFile,
                            here.parent_path() / "lib" / kPluginFile}) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  // Returned although nothing was found, so that installPlugin can name this path in its error.
  return here / kPluginFile;
}

std::unique_ptr<PluginLibrary> installAndLoadPlugin(const fs::path& library,
                                                    const fs::path& supportStart,
                                                    std::string* error) {
  const fs::path macroDir = hostSetup().macroDir;
  const auto support = findSupportFolder(supportStart);
  if (!support) {
    if (error) *error = "no support files (Arvena.msg) at or above " + supportStart.string();
    return nullptr;
  }
  if (!installSupportFiles(*support, macroDir, error)) return nullptr;
  const auto placed =
      installPlugin(library.empty() ? defaultPluginPath() : library, macroDir, error);
  if (!placed) return nullptr;
  return PluginLibrary::open(placed->string(), error);
}

}  // namespace arvena::wb::session
