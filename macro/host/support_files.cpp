#include "macro/host/support_files.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "macro/host/host_paths.h"
#include "macro/host/text_entries.h"
#include "macro/platform/file_io.h"
#include "macro/platform/text_decoding.h"

namespace arvena {

namespace {

// A macro folder that is itself the support folder holds the installed files already.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(platform::pathFromUtf8(a), platform::pathFromUtf8(b), ec);
}

bool fail(std::string* error, const std::string& what, const std::string& path) {
  if (error) *error = what + " (" + path + ")";
  return false;
}

struct Installer {
  std::string macroFolder;
  std::string supportFolder;
  std::string* error;

  std::string incoming(std::string_view name) const { return FindIgnoringCase(macroFolder, name); }
  std::string installed(std::string_view name) const {
    return FindIgnoringCase(supportFolder, name);
  }

  bool move(const std::string& from, const std::string& to) {
    std::string why;
    return platform::moveFile(from, to, &why) || fail(error, why, from);
  }

  bool remove(const std::string& path) {
    std::string why;
    return platform::deleteFile(path, &why) || fail(error, why, path);
  }

  // The help document: a new one always replaces the installed one.
  bool replace(std::string_view name) {
    const std::string from = incoming(name);
    if (!platform::fileExists(from)) return true;
    const std::string to = installed(name);
    if (sameFile(from, to)) return true;
    return move(from, to);
  }

  // A sibling macro's file: installed once, never replaced.
  bool installOnce(std::string_view name) {
    const std::string from = incoming(name);
    if (!platform::fileExists(from)) return true;
    const std::string to = installed(name);
    if (sameFile(from, to)) return true;
    if (platform::fileExists(to)) return remove(from);
    return move(from, to);
  }

  // A message or label file: a new one is merged into the installed one line by line.
  bool merge(std::string_view name, std::span<const int> refreshed) {
    const std::string from = incoming(name);
    if (!platform::fileExists(from)) return true;
    const std::string to = installed(name);
    if (sameFile(from, to)) return true;
    if (!platform::fileExists(to)) return move(from, to);
    std::string fresh, old, why;
    if (platform::readWholeFile(from, fresh, &why) != platform::ReadStatus::Ok)
      return fail(error, why, from);
    if (platform::readWholeFile(to, old, &why) != platform::ReadStatus::Ok)
      return fail(error, why, to);
    if (fresh == old) return remove(from);
    const std::vector<std::string> merged =
        MergeSupportLines(platform::splitLines(platform::decodeText(old)),
                          platform::splitLines(platform::decodeText(fresh)), refreshed);
    // Keep the installed file's line breaks.
    const std::string br = old.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string text;
    for (const std::string& line : merged) text += line + br;
    // The merged file replaces the installed one in one step before the new file is deleted, so
    // that a failure at any point leaves the user's lines in place.
    // The writer's text already names the file.
    if (!platform::writeFileAtomically(to, text, error)) return false;
    return remove(from);
  }
};

}  // namespace

std::vector<std::string> MergeSupportLines(std::vector<std::string> installed,
                                           const std::vector<std::string>& fresh,
                                           std::span<const int> refreshed) {
  for (const int n : refreshed) {
    if (n < 1 || static_cast<std::size_t>(n) > fresh.size()) continue;
    const auto i = static_cast<std::size_t>(n) - 1;
    if (installed.size() <= i) installed.resize(i + 1);
    const std::string& line = fresh[i];
    const std::string old = installed[i];
    // A line whose text already is the new text stays as it is; otherwise the new text comes
    // first and the old line follows as a comment, so that a user's own wording is not lost.
    if (EntryText(old) == EntryText(line)) continue;
    installed[i] = old.empty() ? line : line + " // " + old;
  }
  return installed;
}

bool InstallSupportFiles(const std::string& macroFolder, const std::string& supportFolder,
                         std::string* error) {
  std::string why;
  if (!platform::createFolder(supportFolder, &why)) return fail(error, why, supportFolder);
  Installer in{platform::withSeparator(macroFolder), platform::withSeparator(supportFolder), error};
  const std::string name(kMacroName);
  return in.replace(name + ".pdf") && in.merge(name + ".lbl", kLabelLinesRefreshed) &&
         in.merge(name + ".msg", kMessageLinesRefreshed) && in.installOnce("Lumetta.msg");
}

}  // namespace arvena
