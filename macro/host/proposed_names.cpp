#include "macro/host/proposed_names.h"

#include "macro/host/case_fold.h"
#include "macro/platform/file_io.h"
#include "macro/platform/text_decoding.h"

namespace arvena {

namespace {

constexpr std::string_view kZeroWidthNoBreakSpace = "\xEF\xBB\xBF";

}  // namespace

bool ProposedNames::load(const std::string& path) {
  names_.clear();
  std::string bytes;
  if (platform::readWholeFile(path, bytes, nullptr) != platform::ReadStatus::Ok) return false;
  parse(bytes);
  return true;
}

void ProposedNames::parse(std::string_view bytes) {
  names_.clear();
  // Decoded as the message files are: a file saved by an older editor is in the Windows Western
  // code page or in UTF-16.
  for (std::string& line : platform::splitLines(platform::decodeText(bytes))) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A zero-width no-break space at the start of a name (a byte-order mark left inside the file
    // when files were joined) would read as the file's mark when the list is written back: the
    // name would be lost.
    while (line.starts_with(kZeroWidthNoBreakSpace)) line.erase(0, kZeroWidthNoBreakSpace.size());
    if (!line.empty()) names_.push_back(std::move(line));
  }
}

std::string ProposedNames::text() const {
  std::string bytes;
  for (const auto& n : names_) {
    bytes += n;
    bytes += '\n';
  }
  return bytes;
}

bool ProposedNames::save(const std::string& path, std::string* error) const {
  return platform::writeFileAtomically(path, text(), error);
}

std::optional<std::size_t> ProposedNames::find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (equalsIgnoringCase(names_[i], name)) return i;
  return std::nullopt;
}

bool ProposedNames::moveToTop(std::string_view name) {
  const auto at = find(name);
  if (at && *at == 0) {
    names_[0] = std::string(name);
    return false;
  }
  if (at) names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(*at));
  names_.insert(names_.begin(), std::string(name));
  return true;
}

}  // namespace arvena
