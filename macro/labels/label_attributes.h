// The attributes a label carries: the link tag that ties each label entity to its space, the
// margins stored on a knockout box, the layout record of each text line and the enlargement
// written for the knockout of each text line.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "contract/dcal.h"

namespace arvena::labels {

inline constexpr std::string_view kLineLayoutName = "QvzrLblText";
inline constexpr std::string_view kEnlargementName = "KnockOut_ENL";
inline constexpr std::size_t kLinePatternMax = 150;

// What a text line remembers of how it was laid out, so that it can be laid out again.
struct LineLayout {
  char align = 'L';  // 'L', 'C' or 'R'
  double width = 0.0;
  std::string pattern;  // at most 150 bytes
  double size = 0.0;    // the text size when the line was made
  bool sizeValid = false;
};

// The 256 bytes of a layout record: 255 at 0, the alignment letter at 2, the width at 8, the
// pattern (length byte and text) at 16, the size at 168 and the valid mark at 254.
std::array<std::uint8_t, 256> EncodeLineLayout(const LineLayout& layout);
// The record of stored bytes; a damaged length or letter is read within its field.
LineLayout DecodeLineLayout(std::span<const std::uint8_t> bytes);

// The layout record on a text line; false when it has none of kind 8.
bool ReadLineLayout(entity& text, LineLayout& layout);
// Writes the record onto the entity, replacing the one it has.
bool WriteLineLayout(entity& text, const LineLayout& layout);

// The knockout margins of a box (left, right, bottom, top), drawing units.
struct BoxMargins {
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

// Attaches the link tag of kind integer with the value (k for label entity k, -k for the
// fraction pieces of entity k).
bool AttachLinkTag(entity& e, std::string_view tag, std::int32_t value);
// Attaches the link tag of kind short text that marks the knockout box, holding its margins.
bool AttachBoxTag(entity& box, std::string_view tag, const BoxMargins& margins);
// The margins a box's tag attribute holds.
BoxMargins ReadBoxMargins(const attrib& boxTag);

// Attaches the enlargement factors of a text line's knockout as a point (x, y, 1).
bool AttachEnlargement(entity& text, double x, double y);

}  // namespace arvena::labels
