// Which spaces a report is being made of while the reports menu is open: the way they are chosen
// and the host scan that finds them.
#pragma once

#include <cstdint>
#include <type_traits>

#include "contract/dcal.h"

namespace arvena {

// How the spaces of a report are chosen.
namespace report_selection_mode {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t CurrentLayer = 1;  // layer scan scope 0
inline constexpr std::int32_t LayersOn = 2;      // layer scan scope 1
inline constexpr std::int32_t AllLayers = 3;     // layer scan scope 2
inline constexpr std::int32_t WindowAdd = 4;     // spaces inside a window join the selection
inline constexpr std::int32_t WindowRemove = 6;  // spaces inside a window leave the selection
}  // namespace report_selection_mode

struct ReportSelection {
  std::int32_t mode;  // report_selection_mode
  mode_type scan;     // the host scan over the chosen spaces
};

static_assert(std::is_standard_layout_v<ReportSelection>);
static_assert(std::is_trivially_copyable_v<ReportSelection>);

}  // namespace arvena
