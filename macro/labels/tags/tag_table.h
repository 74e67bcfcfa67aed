// The tags a label line, report cell or workbook column may hold, in the order they are replaced.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace arvena::labels::tags {

struct TagEntry {
  std::string_view tag;          // as written in a pattern, in lower case
  std::string_view description;  // shown as the insert button's hint and in column menus
  char importMark;               // 'R' read back by the workbook import, 'W' written only, ' '
};

// Positions in TagTable.
enum class Tag : std::size_t {
  nbr,
  name,
  hdim,
  vdim,
  sdim,
  ldim,
  perim,
  operim,
  vperim,
  dunit,
  area,
  oarea,
  varea,
  aunit,
  parea,
  oparea,
  vparea,
  aaunit,
  vol,
  vunit,
  rareaPct,
  dareaPct,
  lyr,
  cat,
  grp,
  fllvl,
  ceilng,
  count
};

inline constexpr std::size_t kTagCount = 28;

inline constexpr std::array<TagEntry, kTagCount> TagTable{{
    {"{nbr}", "Room Number", 'R'},
    {"{name}", "Room Name", 'R'},
    {"{hdim}", "Horizontal dimension of room", 'R'},
    {"{vdim}", "Vertical dimension of room", 'R'},
    {"{sdim}", "the Smaller of the 2 room dimensions (either horizontal or vertical)", 'W'},
    {"{ldim}", "the Larger of the 2 room dimensions (either horizontal or vertical)", 'W'},
    {"{perim}", "Total Room Perimeter (includes perim of any voids)", 'W'},
    {"{operim}", "Perimeter of room outline (not including any voids)", 'W'},
    {"{vperim}", "Perimeter of any voids", 'W'},
    {"{dunit}", "Dimension Units", 'W'},
    {"{area}", "Room area", 'W'},
    {"{oarea}", "Overall Room area (excluding voids)", 'W'},
    {"{varea}", "Room Void Area", 'W'},
    {"{aunit}", "Room area units", 'W'},
    {"{parea}", "Total Area of perimeter (including area of void perimeters)", 'W'},
    {"{oparea}", "Area of Outline Perimeter (NOT including any void perimeters)", 'W'},
    {"{vparea}", "Area of Void Perimeters", 'W'},
    {"{aaunit}", "Alternate Area units", 'W'},
    {"{vol}", "Volume of the room", 'W'},
    {"{vunit}", "Volume Units", 'W'},
    {"{rarea%}", "Percentage of Report Total Area", 'W'},
    {"{darea%}", "Percentage of Drawing Total Area", 'W'},
    {"{lyr}", "layer", 'W'},
    {"{cat}", "category", 'R'},
    {"{grp}", "field that is used for sub-total grouping (e.g. lyr or cat)", ' '},
    {"{fllvl}", "Floor Level", 'R'},
    {"{ceilng}", "Ceiling Height", 'R'},
    {"{count}", "Count of Spaces", 'W'},
}};

constexpr const TagEntry& EntryOf(Tag t) {
  return TagTable[static_cast<std::size_t>(t)];
}

// The entry whose tag equals `tag` (braces included) without regard to ASCII letter case.
std::optional<Tag> FindTag(std::string_view tag);

}  // namespace arvena::labels::tags
