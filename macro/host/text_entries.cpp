#include "macro/host/text_entries.h"

namespace arvena {

std::string EntryText(std::string_view line) {
  const std::size_t comment = line.find("//");
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  while (!line.empty() && static_cast<unsigned char>(line.back()) < 33) line.remove_suffix(1);
  return std::string(line);
}

std::string ReplacePlaceholders(std::string text, const TextArgs& args) {
  if (text.find('$') == std::string::npos) return text;
  // One pass over the entry: literal text is copied, each placeholder appends its argument.
  std::string out;
  out.reserve(text.size());
  std::size_t next = 0;     // next argument
  std::size_t segment = 0;  // start of the entry text after the previous placeholder
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out.push_back(text[i]);
      continue;
    }
    // "#" right before the "$" (not one taken over from an argument) makes it a "#$".
    const bool hashed = i > segment && text[i - 1] == '#';
    if (hashed) out.pop_back();
    const std::string_view arg =
        next < args.size() ? std::string_view(args[next]) : kMissingArgument;
    ++next;
    // An empty "#$" argument takes the separator before it away with it (typically a space),
    // so that no double blank is left in the middle of the text.
    const bool atEnd = i + 1 == text.size();
    if (hashed && arg.empty() && !atEnd && !out.empty()) out.pop_back();
    out += arg;
    segment = i + 1;
  }
  return out;
}

std::string_view FirstChars(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  std::size_t chars = 0;
  while (i < text.size() && chars < n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return text.substr(0, i);
}

LabelEntry SplitLabel(std::string_view text) {
  const std::size_t bar = text.find('|');
  LabelEntry e;
  const std::string_view label = bar == std::string_view::npos ? text : text.substr(0, bar);
  e.label = std::string(FirstChars(label, kMaxLabelChars));
  if (bar != std::string_view::npos) e.hint = std::string(text.substr(bar + 1));
  return e;
}

LabelEntry SplitPlainCaption(std::string_view line) {
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return {std::string(line), {}};
  return {std::string(line.substr(0, bar)), std::string(line.substr(bar + 1))};
}

}  // namespace arvena
