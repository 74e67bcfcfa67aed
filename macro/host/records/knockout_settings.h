// The knock-out drawn behind label text so that the label stays readable over hatches and lines.
#pragma once

#include <cstdint>
#include <type_traits>

namespace arvena {

// Kind of knock-out behind a label.
namespace knockout_type {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Entity = 1;            // the text entity knocks out
inline constexpr std::uint8_t Box = 2;               // a box around the label
inline constexpr std::uint8_t EntityWithBorder = 3;  // the text knocks out, with a border
inline constexpr std::uint8_t BoxWithBorder = 4;     // a box with its border drawn
}  // namespace knockout_type

struct KnockoutSettings {
  std::uint8_t type;    // knockout_type
  std::int32_t colour;  // host colour of the border
  double enlargeX;      // box width as a factor of the text width
  double enlargeY;      // box height as a factor of the text height
  double margin;        // margin around the text, drawing units
};

static_assert(std::is_standard_layout_v<KnockoutSettings>);
static_assert(std::is_trivially_copyable_v<KnockoutSettings>);

}  // namespace arvena
