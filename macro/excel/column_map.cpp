/*
 * Converts between the grid cells that show a column map and the padded chunks it is stored in.
 * LoadColumnMap reads the chunks slot by slot and gives a cell for each of the 420 columns.
 * SaveColumnMap cuts the tags out of the cells with cellTag, packs them into a buffer and hands
 * each finished chunk to storeChunk. Both name the chunks through chunkName, so the same prefix
 * finds the map again.
 */
#include "macro/excel/column_map.h"

#include "macro/model/settings.h"
#include "macro/model/settings_files.h"

namespace arvena::excel {

namespace {

constexpr std::size_t kChunkLength = 255;
// A cell is cut to this many characters before its tag is taken: "{" + six + "}".
constexpr std::size_t kCellCut = 8;

std::string trimmed(std::string_view s) {
  const auto begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(' ');
  return std::string(s.substr(begin, end - begin + 1));
}

std::string chunkName(std::string_view prefix, std::size_t k) {
  return std::string(prefix) + std::to_string(k);
}

// The tag a cell maps its column to; empty for a cell that shows letters.
std::string_view cellTag(std::string_view cell) {
  if (!cell.starts_with('{')) return {};
  cell = cell.substr(1, kCellCut - 1);
  // "{area}" gives "area". Without a closing brace find returns npos and the slot width limits the
  // tag: "{abcdefgh" gives "abcdef".
  return cell.substr(0, std::min(cell.find('}'), static_cast<std::size_t>(kSlotWidth)));
}

void storeChunk(std::string_view prefix, std::size_t k, const std::string& buffer) {
  const std::string name = chunkName(prefix, k);
  // A chunk without tags is deleted, so that an earlier map's chunk does not come back on loading.
  if (trimmed(buffer).empty())
    model::DelSvd(name);
  else
    model::SaveStr(name, buffer, prefix == kDefaultMapPrefix);
}

}  // namespace

std::string ColumnLetters(int column) {
  if (column <= 26) return std::string(1, static_cast<char>(64 + column));
  // Right for 27 to 702: 420 gives 419 / 26 = 16, "P", and 419 % 26 = 3, "D".
  return {static_cast<char>((column - 1) / 26 + 64), static_cast<char>((column - 1) % 26 + 65)};
}

std::string LinkMapPrefix(int link) {
  return "QvzrXL" + std::to_string(link) + "C";
}

std::vector<std::string> LoadColumnMap(std::string_view prefix) {
  std::vector<std::string> cells;
  cells.reserve(kMapColumns);
  std::string chunk;
  for (int c = 1; c <= kMapColumns; ++c) {
    const int slot = (c - 1) % kChunkColumns;
    if (slot == 0) chunk = model::GetSvdStr(chunkName(prefix, (c - 1) / kChunkColumns), "");
    const std::size_t start = static_cast<std::size_t>(slot) * kSlotWidth;
    // The size check keeps substr from throwing when a stored chunk is missing or shorter than its
    // 42 slots.
    const std::string tag =
        start < chunk.size() ? trimmed(std::string_view(chunk).substr(start, kSlotWidth)) : "";
    cells.push_back(tag.empty() ? ColumnLetters(c) : "{" + tag + "}");
  }
  return cells;
}

void SaveColumnMap(std::string_view prefix, const std::vector<std::string>& cells,
                   std::size_t first) {
  model::SettingsBatch batch;
  std::string buffer;
  for (std::size_t g = first; g < cells.size(); ++g) {
    const std::size_t k = (g - first) / kChunkColumns;
    const std::size_t slot = (g - first) % kChunkColumns;
    if (slot == 0) buffer.assign(kChunkLength, ' ');
    const std::string_view tag = cellTag(cells[g]);
    buffer.replace(slot * kSlotWidth, tag.size(), tag);
    // Also writes a part-filled last chunk: with 50 cells from first = 0, chunk 0 goes out at
    // index 41 and chunk 1 at 49, leaving columns 51 to 84 unmapped.
    if (slot == kChunkColumns - 1 || g + 1 == cells.size()) storeChunk(prefix, k, buffer);
  }
}

}  // namespace arvena::excel
