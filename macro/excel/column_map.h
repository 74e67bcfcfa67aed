// Column maps: which tag's value goes into which sheet column.
//
// A map covers sheet columns 1..420 (A..PD) and is stored as up to ten settings named prefix + k
// (k = 0..9), each a 255-character chunk for columns 42k+1..42k+42: six characters per column
// holding the tag without braces, left-aligned and padded with blanks. A chunk without any tag is
// not stored. The default map uses the prefix "QvzrXLdftC" (and is copied to the ini file so that
// new drawings start with it); the map of link n uses "QvzrXL" + n + "C".
//
// In the grids that edit a map each column's cell shows the mapped tag between braces, or the
// column's letters when the column is not mapped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arvena::excel {

inline constexpr int kMapColumns = 420;
inline constexpr int kChunkColumns = 42;
inline constexpr int kSlotWidth = 6;
inline constexpr std::string_view kDefaultMapPrefix = "QvzrXLdftC";

// The letters of a 1-based sheet column: 1 "A", 27 "AA", 420 "PD".
std::string ColumnLetters(int column);

// The prefix of link n's map.
std::string LinkMapPrefix(int link);

// The grid cells of the map stored under prefix: cell c - 1 shows column c.
std::vector<std::string> LoadColumnMap(std::string_view prefix);

// Stores the map shown by cells[first..]: cells[first] holds column A. A cell that begins with
// "{" maps its column to the tag between the braces; any other cell leaves it unmapped. Only
// the chunks the cells reach are written.
void SaveColumnMap(std::string_view prefix, const std::vector<std::string>& cells,
                   std::size_t first);

}  // namespace arvena::excel
