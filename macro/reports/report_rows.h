// The content of a report before it is drawn: an ordered list of rows (title, column headings,
// sub-headings, one data row per space, sub-totals, totals), each with ten cells expanded from the
// column patterns, and the tab-separated text of those rows for the clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"
#include "macro/record/space_record.h"

namespace arvena::reports {

inline constexpr int kColumnCount = 10;

// The kinds of row; the numbers are also the text style numbers the rows are drawn in.
enum class RowType : std::uint8_t {
  Title = 6,
  Headings = 7,
  SubHeading = 8,
  Data = 9,
  SubTotal = 10,
  Totals = 11
};

// How rows are grouped; the numbers are the tag numbers of {lyr} and {cat}, as stored in the
// grouping setting.
enum class Grouping : std::int32_t { None = 0, ByLayer = 23, ByCategory = 24 };

// The layer-name argument of a totals row: a totals row has no layer of its own.
inline constexpr std::string_view kNoLayerText = "Tag invalid for this Row";

using Columns = std::array<std::string, kColumnCount>;

struct ReportRow {
  RowType type = RowType::Data;
  model::StandardAtr record{};  // the space's record, or the summed record of a total row
  std::string layer;            // long layer name of the space
  double floorLevel = 0.0;      // the polyline's base elevation
  double ceilingLevel = 0.0;    // the polyline's top elevation
  lgl_addr space{};             // the space polyline (data rows)
  Columns columns;              // cell texts, columns 1 to 10
  std::array<lgl_addr, kColumnCount> cells{};  // text entities drawn for the cells
  int firstNonBlank = 1;                       // first cell with text of a total row (1..10)
  double height = 0.0;                         // tallest cell text
};

// The patterns of the four row kinds that have columns, and the sub-heading pattern.
struct ColumnPatterns {
  Columns headings;
  Columns data;
  Columns subTotals;
  Columns totals;
  std::string subHeading;
};

// The patterns in force: the current setting of each, else its older name, else the built-in
// pattern; then older tags are brought up to date ("{area%}" becomes "{rarea%}"; in a sub-total
// pattern "{lyr}" and "{cat}" become "{grp}").
ColumnPatterns LoadColumnPatterns();

// Stores the pattern of one cell (column 1..10) of a row kind with columns; the sub-heading
// pattern is stored with SaveSubHeadingPattern.
void SaveColumnPattern(RowType type, int column, std::string_view pattern);
void SaveSubHeadingPattern(std::string_view pattern);

// Builds the rows of a report over the given spaces, in the order they were found. Empty when no
// entity is a space: nothing is reported then.
std::vector<ReportRow> BuildReportRows(std::span<const lgl_addr> spaces, Grouping grouping,
                                       std::string_view title, const ColumnPatterns& patterns);

// Replaces each user-field tag still in a total row's cell by the field's total over the rows
// (integer, real, distance, angle and area fields); other tags are dropped.
std::string SumUserFieldTags(std::string_view cell, std::span<const ReportRow> rows);

// One line per row: its cells up to its last one with text (column 1 always), separated by tabs,
// each line ended by CR LF.
std::string ReportClipboardText(std::span<const ReportRow> rows);

}  // namespace arvena::reports
