// The measurements of one space as the details menu and the "Space Details" window show them:
// each a formatted number, a blank and its unit, in the clipboard formats.
#pragma once

#include <array>
#include <string>

#include "macro/host/records/detail_lines.h"
#include "macro/record/space_record.h"

namespace arvena::labels {

struct SpaceDetailTexts {
  // 0 area, 1 total perimeter (outline + voids), 2 outline perimeter, 3 void perimeter, 4 volume,
  // 5 total perimeter wall area, 6 outline wall area, 7 void wall area. Lines 2 and 3 are empty
  // unless the space has a void perimeter, lines 6 and 7 unless it has a void wall area.
  std::array<std::string, kDetailLineCount> lines;
  // The gross area and its excess over the area, the gross volume and its excess over the volume;
  // empty when gross and net are the same.
  std::string grossArea, voidArea, grossVolume, voidVolume;
};

// The texts of a measured space record.
SpaceDetailTexts SpaceDetails(const model::StandardAtr& record);

}  // namespace arvena::labels
