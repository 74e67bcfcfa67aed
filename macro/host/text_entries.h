// The entries of the message and label files: numbered text lines that users may edit. A message
// line is text optionally followed by "//" and a comment; a label line is label text, optionally
// "|" and a hint, optionally "//" and a comment. Entries may hold placeholders: "$" takes the next
// argument, "#$" the same but an empty argument also takes away the character before it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace arvena {

using TextArgs = std::vector<std::string>;

// The text of an entry whose number is not a line of its file.
inline constexpr std::string_view kMissingEntry = "***";
// What a placeholder becomes when the arguments are used up.
inline constexpr std::string_view kMissingArgument = "???";
// Longest function-key label, in characters.
inline constexpr std::size_t kMaxLabelChars = 40;

struct LabelEntry {
  std::string label;
  std::string hint;
  bool operator==(const LabelEntry&) const = default;
};

// The line cut before its first "//", without trailing spaces and control characters.
std::string EntryText(std::string_view line);

// Replaces each placeholder by the next argument ("???" once they are used up). Arguments are
// inserted as they are: a "$" inside an argument is not a placeholder.
std::string ReplacePlaceholders(std::string text, const TextArgs& args);

// Splits an entry at its first "|" into label and hint; the label keeps at most 40 characters.
LabelEntry SplitLabel(std::string_view text);

// A plain dialog caption: the whole line split at its first "|", nothing cut or trimmed.
LabelEntry SplitPlainCaption(std::string_view line);

// The first n characters (not bytes) of a UTF-8 text.
std::string_view FirstChars(std::string_view text, std::size_t n);

}  // namespace arvena
