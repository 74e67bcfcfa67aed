// How leader arrows are drawn: kept in MacroLocals for the whole run and saved as drawing settings
// whenever one is changed from the leader menu.
#pragma once

#include <cstdint>
#include <type_traits>

namespace arvena {

// Kind of line that leads to the arrowhead.
namespace leader_kind {
inline constexpr std::uint8_t Polyline = 0;
inline constexpr std::uint8_t Fillet = 1;  // polyline with its corners rounded by arcs
inline constexpr std::uint8_t Spline = 2;
}  // namespace leader_kind

struct ArrowSettings {
  std::int32_t style;   // arrowhead style, 0 to 4
  bool fill;            // filled arrowhead
  bool knock;           // the arrowhead knocks out what lies under it
  double size;          // arrowhead size as a factor of the label text size
  std::int32_t weight;  // line weight of the arrowhead
  double aspect;        // length to width of the arrowhead
  std::int32_t colour;  // host colour; 0 or below: the host's current colour is used
  bool ortho;           // draw the leader in orthogonal mode
  std::uint8_t leader;  // leader_kind
};

static_assert(std::is_standard_layout_v<ArrowSettings>);
static_assert(std::is_trivially_copyable_v<ArrowSettings>);

}  // namespace arvena
