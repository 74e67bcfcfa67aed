/*
 * Keeps the list of recent colours in order, newest first, in the caller's own array.
 */
#include "macro/model/recent_colours.h"

#include <algorithm>
#include <string>

#include "macro/model/settings.h"

namespace arvena::model {

bool PutColourFirst(RecentColours colours, std::int32_t colour) {
  if (colour <= 0) return false;
  // Copied from the back because the ranges overlap. Putting 7 into 4, 7, 2, 0 gives 4, 4, 7, 2,
  // then 7, 4, 7, 2, and removing the later 7 leaves 7, 4, 2, 0.
  std::copy_backward(colours.begin(), colours.end() - 1, colours.end());
  colours[0] = colour;
  const auto later = std::find(colours.begin() + 1, colours.end(), colour);
  if (later != colours.end()) {
    std::copy(later + 1, colours.end(), later);
    colours.back() = 0;
  }
  return true;
}

void SaveRecentColours(std::span<const std::int32_t, kFillColourCount> colours) {
  for (std::size_t i = 0; i < colours.size(); ++i)
    IniSaveInt("QvzrFilClr" + std::to_string(i + 1), colours[i]);
}

}  // namespace arvena::model
