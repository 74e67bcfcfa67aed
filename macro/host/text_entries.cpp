#include "macro/host/text_entries.h"

namespace arvena {

std::string EntryText(std::string_view line) {
  const std::size_t comment = line.find("//");
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  while (!line.empty() && static_cast<unsigned char>(line.back()) < 33) line.remove_suffix(1);
  return std::string(line);
}

std::string ReplacePlaceholders(std::string text, const TextArgs& args) {
  std::size_t next = 0;  // next argument
  std::size_t from = 0;  // search position: text before it is finished
  for (;;) {
    std::size_t at = text.find('$', from);
    if (at == std::string::npos) break;
    text.erase(at, 1);
    bool hashed = false;
    if (at > from && text[at - 1] == '#') {
      text.erase(at - 1, 1);
      --at;
      hashed = true;
    }
    const std::string arg = next < args.size() ? args[next] : std::string(kMissingArgument);
    ++next;
    if (at >= text.size()) {
      text += arg;
    } else {
      // An empty "#$" argument takes the separator before it away with it (typically a space),
      // so that no double blank is left in the middle of the text.
      if (hashed && arg.empty() && at > 0) {
        text.erase(at - 1, 1);
        --at;
      }
      text.insert(at, arg);
    }
    from = at + arg.size();
  }
  return text;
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
