// Message and label files are text that users edit by hand: any bytes must decode, split and
// expand without a crash, and every entry must keep the promises the menus rely on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "macro/host/support_files.h"
#include "macro/host/text_entries.h"
#include "macro/platform/text_decoding.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

std::size_t characters(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace arvena;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::decodeText(bytes);
  check(platform::isValidUtf8(text));
  const std::vector<std::string> lines = platform::splitLines(text);

  // Arguments without placeholders of their own, taken from the first line.
  TextArgs args;
  if (!lines.empty()) {
    std::string a = lines.front();
    std::erase(a, '$');
    args = {a, "", "12"};
  }
  std::size_t n = 0;
  for (const std::string& line : lines) {
    if (++n > 64) break;
    const std::string entry = EntryText(line);
    check(entry.find("//") == std::string::npos);
    check(entry.empty() || static_cast<unsigned char>(entry.back()) >= 33);
    const std::string filled = ReplacePlaceholders(entry, args);
    check(filled.find('$') == std::string::npos);
    const LabelEntry label = SplitLabel(filled);
    check(characters(label.label) <= kMaxLabelChars);
    const LabelEntry caption = SplitPlainCaption(line);
    check(caption.label.size() + caption.hint.size() <= line.size());
  }

  // Merging the same new lines a second time changes nothing; a file merged with itself stays
  // as it is.
  const std::size_t half = lines.size() / 2;
  const std::vector<std::string> installed(lines.begin(), lines.begin() + half);
  const std::vector<std::string> fresh(lines.begin() + half, lines.end());
  const std::vector<std::string> once = MergeSupportLines(installed, fresh, kLabelLinesRefreshed);
  check(MergeSupportLines(once, fresh, kLabelLinesRefreshed) == once);
  check(MergeSupportLines(lines, lines, kMessageLinesRefreshed) == lines);
  return 0;
}
