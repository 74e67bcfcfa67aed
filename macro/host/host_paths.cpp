/*
 * Turns host folder kinds into UTF-8 paths and resolves names in them regardless of letter case,
 * so MakerFolder chains both: host path, matching entry, separator.
 */
#include "macro/host/host_paths.h"

#include <filesystem>
#include <system_error>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/platform/file_io.h"

namespace arvena {

std::string HostPath(std::int32_t kind) {
  // Zeroed first, so an unbound getpath yields an empty path.
  str255 p{};
  if (host().getpath) host().getpath(kind, &p);
  return platform::withSeparator(dcal::str(p));
}

std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
  const std::string base = platform::withSeparator(folder);
  const std::string exact = base + std::string(name);
  std::error_code ec;
  // The exact spelling is tried before the scan, so it wins over siblings differing only in case.
  if (std::filesystem::exists(platform::pathFromUtf8(exact), ec)) return exact;
  // The error_code overloads end the scan instead of throwing when the folder cannot be read; the
  // exact path is then returned.
  for (std::filesystem::directory_iterator it(platform::pathFromUtf8(base), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = platform::utf8FromPath(it->path().filename());
    if (equalsIgnoringCase(entry, name)) return base + entry;
  }
  return exact;
}

std::string MakerFolder(std::int32_t hostFolderKind) {
  return platform::withSeparator(FindIgnoringCase(HostPath(hostFolderKind), kMakerFolderName));
}

}  // namespace arvena
