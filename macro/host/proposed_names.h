// The room names offered when a space is named: one name per line in a text file beside the
// plug-in, most recently used first. Names are compared without regard to case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arvena {

class ProposedNames {
 public:
  // Replaces the list with the file's lines (blank lines skipped), decoded as the message files
  // are (macro/platform/text_decoding.h). A missing or unreadable file leaves the list empty;
  // returns whether the file was read.
  bool load(const std::string& path);
  // The same from the file's bytes.
  void parse(std::string_view bytes);
  // The list as the file holds it: one name per line.
  std::string text() const;

  // Writes the list, one name per line, replacing the file atomically; false when it cannot, with
  // the reason in error when given. A file that cannot be written is left as it was.
  bool save(const std::string& path, std::string* error = nullptr) const;

  // Position of the name, compared case-insensitively.
  std::optional<std::size_t> find(std::string_view name) const;

  // Puts the name first: an equal name elsewhere in the list is removed. Returns false when the
  // list already started with it (only its letter case is taken over then).
  bool moveToTop(std::string_view name);

  const std::vector<std::string>& names() const { return names_; }
  void clear() { names_.clear(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace arvena
