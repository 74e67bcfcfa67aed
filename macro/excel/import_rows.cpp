/*
 * Reads a worksheet into a grid of texts and judges which rows can be imported as spaces.
 * LoadImportGrid sizes the grid, replaces column letters with the link's tags and reads the cells
 * block by block, noting error cells in unreadable and formulas without a value in uncomputed.
 * TagColumn and TagText then find values by tag, and RowSkipReason, RowProblem and
 * UncomputedTaggedCells combine the texts with those two sets. ImportNotes turns the findings into
 * one text for the user.
 */
#include "macro/excel/import_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "macro/excel/column_map.h"
#include "macro/excel/sheets.h"
#include "macro/labels/current_format.h"
#include "macro/labels/format_resolution.h"
#include "macro/labels/unit_format.h"
#include "macro/platform/line_break.h"

namespace arvena::excel {

namespace {

using automation::Object;
using automation::Variant;
using automation::VariantKind;

// Needed because std::from_chars does not skip leading blanks and the readers below demand that
// the whole text is used. The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string numberText(double v) {
  char buf[32];
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3", and 12.0 becomes
  // "12" without a decimal point. The longest result, with sign and exponent, fits well within 32
  // bytes.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Lets callers pass a tag as "hdim" or "{hdim}"; headers hold the braced form.
std::string braced(std::string_view tag) {
  if (tag.starts_with('{')) return std::string(tag);
  return "{" + std::string(tag) + "}";
}

// value() and header() return references, so "nothing there" needs a string that outlives the
// call.
const std::string kNoText;

bool isEmptyValue(const Variant& v) {
  return v.kind() == VariantKind::Empty || v.kind() == VariantKind::Null;
}

// Notes the empty cells of rows first..last that hold a formula: the block's HasFormula is read
// first (false: none has one), then each empty cell's.
void noteUncomputed(const Object& sheet, const Object& range, int first, int last, int columns,
                    const automation::Array* values, ImportGrid& grid) {
  // For a block where only some cells hold formulas Excel answers Null, so only a definite false
  // may end the search here. This matters for speed, as the loop below makes two or more calls to
  // Excel for each empty cell.
  const Variant any = automation::get(range, "HasFormula");
  if (any.kind() == VariantKind::Bool && !any.asBool()) return;
  for (int r = first; r <= last; ++r)
    for (int c = 1; c <= columns; ++c) {
      // Array positions count from 1 within the block: in a block starting at row 101, sheet row
      // 103 is array row 3. Without an array the caller has already found its single cell empty.
      if (values && !isEmptyValue(values->at(static_cast<std::size_t>(r - first + 1),
                                             static_cast<std::size_t>(c))))
        continue;
      const Object cell = automation::getObject(sheet, "Cells", {r, c});
      const Variant has = automation::get(cell, "HasFormula");
      if (has.kind() == VariantKind::Bool && has.asBool()) grid.uncomputed.insert({r, c});
    }
}

// Reads rows first..last of columns 1..columns and puts their texts into the grid.
void readBlock(const Object& sheet, int first, int last, int columns, ImportGrid& grid,
               const CellProblem& problem) {
  const Object cells = automation::getObject(sheet, "Cells", {first, 1});
  const Object corner = automation::getObject(sheet, "Cells", {last, columns});
  const Object range = automation::getObject(sheet, "Range", {cells, corner});
  const Variant value = automation::get(range, "Value");
  const auto put = [&](int row, int column, const Variant& v) {
    try {
      // CellText throws for error values. Catching it per cell lets the rest of the sheet load;
      // the grid text stays empty, and the entry in unreadable is what tells this cell from a
      // truly empty one.
      grid.setValue(row, column, CellText(v));
    } catch (const automation::AutomationError& e) {
      grid.unreadable.insert({row, column});
      if (problem) problem(row, column, e.what());
    }
  };
  // Excel returns a plain value instead of an array when the range is one cell, as in a sheet with
  // one column whose last block has one row.
  if (value.kind() != VariantKind::ArrayValue) {
    put(first, 1, value);
    if (isEmptyValue(value)) noteUncomputed(sheet, range, first, last, columns, nullptr, grid);
    return;
  }
  const automation::Array& a = value.asArray();
  bool empties = false;
  for (std::size_t r = 1; r <= a.rows(); ++r)
    for (std::size_t c = 1; c <= a.columns(); ++c) {
      const Variant& v = a.at(r, c);
      if (isEmptyValue(v)) {
        // The grid's texts start out empty, so an empty cell needs no store; it only calls for the
        // formula check after the loop.
        empties = true;
        continue;
      }
      // Array row 1 is sheet row first, hence the minus 1.
      put(first + static_cast<int>(r) - 1, static_cast<int>(c), v);
    }
  if (empties) noteUncomputed(sheet, range, first, last, columns, &a, grid);
}

std::string cellName(int row, int column) {
  return ColumnLetters(column) + std::to_string(row);
}

}  // namespace

// Negative sizes count as 0. Headers get kSpareColumns more places than the sheet has columns, and
// place 0 stays unused so that the index equals the 1-based column. The values have no spare
// columns, so value() gives an empty text there.
ImportGrid::ImportGrid(int sheetRows, int sheetColumns)
    : sheetRows_(std::max(sheetRows, 0)), sheetColumns_(std::max(sheetColumns, 0)) {
  header_.resize(static_cast<std::size_t>(sheetColumns_ + kSpareColumns + 1));
  for (int c = 1; c < columns(); ++c) header_[static_cast<std::size_t>(c)] = ColumnLetters(c);
  values_.resize(static_cast<std::size_t>(sheetRows_) * static_cast<std::size_t>(sheetColumns_));
}

// Presents the grid as a table with headings: row 0 holds the column headers and column 0 the row
// numbers. The corner and positions outside the sheet give an empty text.
std::string ImportGrid::at(int row, int column) const {
  if (row == 0) return header(column);
  if (column == 0) return row >= 1 && row <= sheetRows_ ? std::to_string(row) : std::string();
  return value(row, column);
}

const std::string& ImportGrid::value(int row, int column) const {
  if (row < 1 || row > sheetRows_ || column < 1 || column > sheetColumns_) return kNoText;
  // Rows lie one after another: with 5 sheet columns, row 3 and column 2 are at index 2 * 5 + 1 =
  // 11.
  return values_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(sheetColumns_) +
                 static_cast<std::size_t>(column - 1)];
}

void ImportGrid::setValue(int row, int column, std::string text) {
  // Positions outside the sheet, spare columns included, are ignored, which keeps the index below
  // within the vector.
  if (row < 1 || row > sheetRows_ || column < 1 || column > sheetColumns_) return;
  values_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(sheetColumns_) +
          static_cast<std::size_t>(column - 1)] = std::move(text);
}

const std::string& ImportGrid::header(int column) const {
  if (column < 1 || column >= columns()) return kNoText;
  return header_[static_cast<std::size_t>(column)];
}

void ImportGrid::setHeader(int column, std::string text) {
  if (column < 1 || column >= columns()) return;
  header_[static_cast<std::size_t>(column)] = std::move(text);
}

double ImportDefaultUnit() {
  const labels::FormatContext ctx = labels::CurrentFormatContext();
  const labels::ResolvedFormat r =
      labels::ResolveDimensionFormat(ctx.formats, FormatTarget::Clipboard);
  // The record is looked at only when the format was resolved. Feet-and-inches formats are read as
  // inches; every other case takes the unit size of the clipboard format.
  if (!r.unresolved && r.record->Type == dimension_type::FeetInches) return import_unit::Inches;
  return labels::DimensionUnitSize(ctx, FormatTarget::Clipboard);
}

std::string CellText(const Variant& value) {
  switch (value.kind()) {
    case VariantKind::Empty:
    case VariantKind::Null:
    case VariantKind::Missing:
      return {};
    case VariantKind::Bool:
      return value.asBool() ? "TRUE" : "FALSE";
    case VariantKind::Integer:
      return std::to_string(value.asInteger());
    case VariantKind::Real:
      return numberText(value.asReal());
    case VariantKind::Text:
      return value.asText();
    case VariantKind::Error:
      // Thrown rather than returned as text so that readBlock can record the cell as unreadable
      // and pass the message on.
      throw automation::AutomationError("The cell holds the error value " +
                                        std::to_string(value.asCellError()) + ", not a text");
    case VariantKind::ArrayValue:
    case VariantKind::ObjectValue:
      // Arrays and objects share the error after the switch.
      break;
  }
  throw automation::AutomationError("The cell's value cannot be turned into a text");
}

ImportGrid LoadImportGrid(const Object& sheet, int link, const CellProblem& problem) {
  const int rows = LastUsedRow(sheet);
  const int columns = LastUsedColumn(sheet);
  ImportGrid grid(rows, columns);
  if (link > 0) {
    const std::vector<std::string> map = LoadColumnMap(LinkMapPrefix(link));
    // Columns beyond the end of the map keep the letters the constructor gave them. Tagged headers
    // begin with "{", and the checks below use that to tell tagged columns from the others.
    for (int c = 1; c < grid.columns() && c <= static_cast<int>(map.size()); ++c)
      grid.setHeader(c, map[static_cast<std::size_t>(c - 1)]);
  }
  // A sheet without used columns offers no range to read.
  if (columns == 0) return grid;
  // Reading in blocks limits how much one call transfers. If kRowsPerRead were 100, a sheet of 250
  // rows would be read as 1 to 100, 101 to 200 and 201 to 250, std::min trimming the last block.
  for (int first = 1; first <= rows; first += kRowsPerRead)
    readBlock(sheet, first, std::min(first + kRowsPerRead - 1, rows), columns, grid, problem);
  return grid;
}

// When a tag is mapped twice the leftmost column wins. 0 means the tag has no column, which cannot
// be mistaken for one because columns start at 1.
int TagColumn(const ImportGrid& grid, std::string_view tag) {
  const std::string wanted = braced(tag);
  for (int c = 1; c < grid.columns(); ++c)
    if (grid.header(c) == wanted) return c;
  return 0;
}

// A missing column, a row outside the grid and an empty cell all give the same "nothing". Error
// cells and uncomputed formulas also look empty here, so callers who must tell them apart consult
// the grid's two sets.
std::optional<std::string> TagText(const ImportGrid& grid, int row, std::string_view tag) {
  const int c = TagColumn(grid, tag);
  if (c == 0 || row < 1 || row >= grid.rows()) return std::nullopt;
  const std::string& text = grid.value(row, c);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<double> ReadReal(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be the number, so "12 m" and "1,5" are refused. std::from_chars also
  // accepts "inf" and "nan", which the finite check turns away.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ReadInteger(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc() && end == t.data() + t.size()) return v;
  // A whole number written as a real ("12.0", as a number cell reads) is that number.
  const std::optional<double> r = ReadReal(t);
  // "12.0" passes and gives 12, "12.5" fails the trunc test. The range is checked before the cast
  // because converting a double that does not fit into int is undefined.
  if (!r || std::trunc(*r) != *r || *r < std::numeric_limits<int>::min() ||
      *r > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*r);
}

// Returns the first obstacle found, or nothing when the row can become a space: its row number
// must be linkable, and both "hdim" and "vdim" must hold numbers above 0.
std::optional<std::string> RowSkipReason(const ImportGrid& grid, int row) {
  if (row > kLastLinkedRow)
    return "the row lies beyond row " + std::to_string(kLastLinkedRow) +
           ", the last row a space can be linked to";
  for (const char* tag : {"hdim", "vdim"}) {
    const int c = TagColumn(grid, tag);
    const std::string what = std::string("{") + tag + "}";
    if (c == 0) return what + " has no column";
    // The two sets are asked before the text, since such cells have an empty text in the grid and
    // would otherwise be reported as merely empty.
    if (grid.unreadable.contains({row, c}))
      return what + " in column " + ColumnLetters(c) + " holds an error value";
    if (grid.uncomputed.contains({row, c}))
      return what + " in " + cellName(row, c) + " is a formula without a computed value";
    const std::string& text = grid.value(row, c);
    if (trimmed(text).empty()) return what + " in column " + ColumnLetters(c) + " is empty";
    const std::optional<double> v = ReadReal(text);
    if (!v)
      return what + " in column " + ColumnLetters(c) + " holds \"" + text + "\", not a number";
    if (*v <= 0.0) return what + " in column " + ColumnLetters(c) + " is " + text + ", not above 0";
  }
  return std::nullopt;
}

std::optional<std::string> RowProblem(const ImportGrid& grid, int row,
                                      const std::vector<std::string>& numericTags) {
  // A row that will be skipped is not a problem as well. An empty result therefore does not mean
  // the row can be imported; RowSkipReason answers that.
  if (RowSkipReason(grid, row)) return std::nullopt;
  const std::string where = "Row " + std::to_string(row) + ", column ";
  const int width = TagColumn(grid, "hdim"), depth = TagColumn(grid, "vdim");
  // The set is ordered by row and then column, and columns start at 1, so {row, 0} lands on the
  // row's first unreadable cell and the loop ends with the row.
  for (auto it = grid.unreadable.lower_bound({row, 0});
       it != grid.unreadable.end() && it->first == row; ++it) {
    const int c = it->second;
    // Width and depth were already checked through RowSkipReason, and an error in an untagged
    // column does not affect the import.
    if (c == width || c == depth || !grid.header(c).starts_with('{')) continue;
    return where + ColumnLetters(c) + " " + grid.header(c) + ": the cell holds an error value";
  }
  // These two tags are checked for every import, ahead of those the caller names.
  std::vector<std::string> tags{"fllvl", "ceilng"};
  tags.insert(tags.end(), numericTags.begin(), numericTags.end());
  for (const std::string& tag : tags) {
    const std::optional<std::string> text = TagText(grid, row, tag);
    // Such values are optional: a tag without a column or with an empty cell is passed over, and
    // only a text that is present but not a number is reported.
    if (!text || ReadReal(*text)) continue;
    return where + ColumnLetters(TagColumn(grid, tag)) + " {" + tag + "}: \"" + *text +
           "\" is not a number";
  }
  return std::nullopt;
}

std::vector<std::string> UncomputedTaggedCells(const ImportGrid& grid, int first, int last) {
  std::vector<std::string> cells;
  // Includes both first and last and yields the cells row by row, left to right. Untagged columns
  // are left out because their values are not imported.
  for (auto it = grid.uncomputed.lower_bound({first, 0});
       it != grid.uncomputed.end() && it->first <= last; ++it)
    if (grid.header(it->second).starts_with('{')) cells.push_back(cellName(it->first, it->second));
  return cells;
}

// Gives an empty text when both lists are empty. Each list shows at most kNamedAtMost items and
// then the number left over, while its heading states the full count.
std::string ImportNotes(const std::vector<SkippedRow>& skipped,
                        const std::vector<std::string>& uncomputed) {
  const std::string br = platform::kLineBreak;
  std::string text;
  if (!skipped.empty()) {
    text += skipped.size() == 1 ? "1 row was skipped:"
                                : std::to_string(skipped.size()) + " rows were skipped:";
    for (std::size_t i = 0; i < skipped.size() && i < kNamedAtMost; ++i)
      text += br + "Row " + std::to_string(skipped[i].row) + ": " + skipped[i].reason;
    if (skipped.size() > kNamedAtMost)
      text += br + "... and " + std::to_string(skipped.size() - kNamedAtMost) + " more";
  }
  if (!uncomputed.empty()) {
    // A blank line separates the two parts, and only when the first part was written.
    if (!text.empty()) text += br + br;
    text += std::to_string(uncomputed.size()) +
            (uncomputed.size() == 1 ? " cell holds" : " cells hold") +
            " a formula without a computed value and read as empty: ";
    for (std::size_t i = 0; i < uncomputed.size() && i < kNamedAtMost; ++i)
      text += (i ? ", " : "") + uncomputed[i];
    if (uncomputed.size() > kNamedAtMost)
      text += " and " + std::to_string(uncomputed.size() - kNamedAtMost) + " more";
    text += "." + br +
            "The program that wrote the workbook stored the formulas without their values. Open "
            "the workbook in a spreadsheet program, save it there (the values are then stored) "
            "and import again.";
  }
  return text;
}

}  // namespace arvena::excel
