#include "workbench/session/session_folder.h"

namespace arvena::wb::session {

namespace fs = std::filesystem;

HostSetup sessionFolders(const fs::path& root, const std::string& drawingName) {
  auto dir = [&](const char* name) {
    const fs::path p = root / name;
    fs::create_directories(p);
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
    std::error_code ec;
    fs::copy_file(sourceDir / name, macroDir / name, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      if (error)
        *error = "cannot copy " + (sourceDir / name).string() +
                 " into the macro folder: " + ec.message();
      return false;
    }
  }
  return true;
}

std::optional<fs::path> installPlugin(const fs::path& library, const fs::path& macroDir,
                                      std::string* error) {
  std::error_code ec;
  const fs::path source = fs::absolute(library, ec);
  if (ec || !fs::is_regular_file(source, ec)) {
    if (error) *error = "no plug-in library at " + library.string();
    return std::nullopt;
  }
  const fs::path target = macroDir / source.filename();
  fs::remove(target, ec);
  fs::create_symlink(source, target, ec);
  if (ec) {
    ec.clear();
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  }
  if (ec) {
    if (error) *error = "cannot put the plug-in into the macro folder: " + ec.message();
    return std::nullopt;
  }
  return target;
}

std::optional<fs::path> findSupportFolder(const fs::path& start) {
  std::error_code ec;
  if (fs::exists(start / kSupportFiles[0], ec)) return start;
  for (fs::path p = fs::absolute(start, ec); !p.empty(); p = p.parent_path()) {
    if (fs::exists(p / "support" / kSupportFiles[0], ec)) return p / "support";
    if (p == p.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace arvena::wb::session
