/*
 * Reads and stores the patterns of the label lines and supplies their built-in defaults. Reading
 * tries the current setting, then the older one, then the built-in pattern, while saving writes to
 * the current name alone.
 */
#include "macro/labels/tags/label_patterns.h"

#include <array>
#include <string_view>

#include "contract/short_string.hpp"
#include "macro/model/settings.h"

namespace arvena::labels::tags {
namespace {

constexpr std::array<std::string_view, kLabelLineCount> kDefaultPatterns{
    "{nbr} {name}", "{hdim} x {vdim}", "{area} {aunit}", "", ""};

bool validLine(int line) {
  return line >= 1 && line <= kLabelLineCount;
}

}  // namespace

std::string LabelLinePatternName(int line) {
  return "QvzrLine" + std::to_string(line) + "Ptn";
}

std::string OlderLabelLinePatternName(int line) {
  return "Line" + std::to_string(line) + "Ptn";
}

std::string DefaultLabelLinePattern(int line) {
  if (!validLine(line)) return {};
  return std::string(kDefaultPatterns[static_cast<std::size_t>(line - 1)]);
}

std::string LabelLinePattern(int line) {
  if (!validLine(line)) return {};
  // An empty default would not do as the marker, because an empty pattern is a valid choice that
  // must not bring back the older setting.
  std::string pattern = model::GetSvdStr(LabelLinePatternName(line), model::kNotStoredPattern);
  if (pattern == model::kNotStoredPattern)
    pattern = model::GetSvdStr(OlderLabelLinePatternName(line), DefaultLabelLinePattern(line));
  return pattern;
}

void SaveLabelLinePattern(int line, const std::string& pattern) {
  if (!validLine(line)) return;
  const std::string_view text = pattern;
  model::SaveStr(LabelLinePatternName(line),
                 text.substr(0, dcal::utf8CutLength(text, model::kSettingStringMax)));
}

}  // namespace arvena::labels::tags
