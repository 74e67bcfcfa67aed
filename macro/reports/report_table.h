// A report drawn into the drawing: the rows become text entities laid out in columns, optionally
// with ruled lines, all in one host group. Every entity carries an attribute named after the
// report, so that a later run finds the old table, removes it and draws the new one in its place.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"
#include "macro/reports/report_rows.h"

namespace arvena::reports {

inline constexpr std::size_t kCellRecordSize = 256;
inline constexpr std::size_t kCellTextMax = 60;

// What a cell's text entity records about itself (attribute of kind 8).
struct CellRecord {
  std::uint8_t rowType = 0;  // RowType
  std::int16_t column = 0;   // 1..10
  std::string spaceTag;      // data rows: the space's link tag
  std::string text;          // titles and headings: the text; other rows: the pattern
};
std::array<std::uint8_t, kCellRecordSize> EncodeCellRecord(const CellRecord& c);
// Empty when the bytes do not start with 255 (not a cell record).
std::optional<CellRecord> DecodeCellRecord(std::span<const std::uint8_t> bytes);

// The space above and below rows of a type, already multiplied by the type's text size, and the
// cell margin factor.
struct RowSpacing {
  double above = 0.0;
  double below = 0.0;
  double margin = 1.0;
};
RowSpacing RowSpacingOf(RowType type);
// The same spacing as multiples of the type's text size, as the settings store it.
RowSpacing RowSpacingFactors(RowType type);

// The table's layout settings: the alignment letters of columns 1..10, the title and the
// sub-headings; the colour of ruled lines (below 0: no lines, 0: the current colour).
struct TableSettings {
  std::string align = "LLRRRRRRRRLL";
  std::int32_t lineColour = -1;
};

// The corners of a drawn table.
struct DrawnTable {
  bool drawn = false;
  Point upperLeft{};
  Point lowerRight{};  // the extent: largest cell right edge, lowest baseline (or bottom line)
  lgl_addr first{};    // the group's first entity
};

// Makes the cell texts of the rows, lays them out with their upper-left corner at origin and
// adds the ruled lines. Title and sub-heading rows that get no text are removed from `rows`.
// With drawNow every entity is drawn at once (a table redrawn in place).
DrawnTable DrawReportTable(std::vector<ReportRow>& rows, const ColumnPatterns& patterns,
                           std::string_view key, const Point& origin, const TableSettings& settings,
                           bool drawNow);

// The old table of a report, found by its attributes and deleted.
struct OldTable {
  bool found = false;
  Point upperLeft{};
  lgl_addr layer{};
  std::string title;  // the text of its title row, when it had one
  bool hadTitle = false;
};
OldTable RemoveOldTable(std::string_view key);

// The name of the attribute a cell text of row `row` carries: the key and the row's position,
// cut to 12 characters.
std::string CellAttributeName(std::string_view key, std::size_t row);

}  // namespace arvena::reports
