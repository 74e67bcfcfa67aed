// Reading a sheet for the import: its cells as the import grid shows them, the tags of its
// columns, and the values one row gives a new space.
//
// The grid follows the sheet: grid row r and grid column c show sheet row r and column c; row 0
// holds the header (a mapped column shows its tag between braces, any other its letters) and
// column 0 the row numbers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "contract/automation.h"
#include "macro/excel/workbook_links.h"

namespace arvena::excel {

// Spare grid columns beyond the sheet's data, so that tags can be given to empty columns.
inline constexpr int kSpareColumns = 50;
// Rows read from the sheet in one Value call.
inline constexpr int kRowsPerRead = 10;

// Unit sizes of the unit choice, in drawing units.
namespace import_unit {
inline constexpr double Feet = 384.0;
inline constexpr double Inches = 32.0;
inline constexpr double Meters = 1259.8425196850394;
inline constexpr double Millimeters = 1.2598425196850394;
inline constexpr double Centimeters = 12.598425196850394;
}  // namespace import_unit

// The import grid: the sheet's texts as the import grid shows them, kept once for the dialog and
// the import. Grid row r and grid column c show sheet row r and column c; row 0 is the header,
// column 0 the row numbers, and columns beyond the sheet's used ones are spare (always empty).
class ImportGrid {
 public:
  ImportGrid() = default;
  // A grid of sheetRows rows and sheetColumns used columns, kSpareColumns spare columns after
  // them; every cell empty, the header showing the columns' letters.
  ImportGrid(int sheetRows, int sheetColumns);

  // Grid rows (the header and the sheet's rows) and grid columns (the row numbers, the sheet's
  // used columns and the spare ones); both 0 for a grid that holds nothing.
  int rows() const { return header_.empty() ? 0 : sheetRows_ + 1; }
  int columns() const { return static_cast<int>(header_.size()); }
  int sheetRows() const { return sheetRows_; }
  int sheetColumns() const { return sheetColumns_; }

  // The text of a grid cell: the header in row 0, the row number in column 0, else the sheet's.
  std::string at(int row, int column) const;
  // The sheet's text at a grid row and column from 1 (empty for a spare column or outside).
  const std::string& value(int row, int column) const;
  void setValue(int row, int column, std::string text);
  // The header: the tag of a grid column between braces, or its letters.
  const std::string& header(int column) const;
  void setHeader(int column, std::string text);
  const std::vector<std::string>& headerRow() const { return header_; }

  // Cells whose value had no text (error values): shown empty, and refused when mapped.
  std::set<std::pair<int, int>> unreadable;
  // Cells that hold a formula but no computed value (as some programs write workbooks): they
  // read as empty.
  std::set<std::pair<int, int>> uncomputed;

 private:
  int sheetRows_ = 0;
  int sheetColumns_ = 0;
  std::vector<std::string> header_;  // by grid column
  std::vector<std::string> values_;  // sheet rows by sheet columns, row after row
};

// What the import dialog hands back when the user confirms it.
struct ImportChoice {
  std::string link;  // the compacted workbook path, "|" and the sheet's name
  // The sheet as shown, its header holding the column tags; shared with the dialog that read it,
  // so that the rows are read once.
  std::shared_ptr<const ImportGrid> grid;
  int firstRow = 0;  // the sheet rows chosen, firstRow..lastRow
  int lastRow = 0;
  double unitSize = 0.0;  // drawing units per length unit of the sheet
};

// The size of the unit lengths are read in when a sheet has none stored: the clipboard's
// dimension unit, where feet and inches read as inches.
double ImportDefaultUnit();

// A cell's value as the grid shows it. Numbers are written with up to 15 significant digits,
// truth values as "TRUE" and "FALSE", empty cells as nothing. A value that has no text (an error
// value, an array, an object) raises an AutomationError that says so.
std::string CellText(const automation::Variant& value);

// Called for a cell whose value has no text: its 1-based row and column and the error's text.
using CellProblem = std::function<void(int row, int column, const std::string& error)>;

// The grid of sheet: rows 1..LastUsedRow, columns 1..LastUsedColumn and kSpareColumns more; the
// header from the map of link (0: no link, every column shows its letters), row numbers in
// column 0, values read kRowsPerRead rows at a time. A cell without text stays empty and is
// reported. Empty cells that hold a formula without a computed value are noted (one HasFormula
// read for a block with empty cells, then one for each empty cell of a block that has formulas).
// Lets the application's errors through.
ImportGrid LoadImportGrid(const automation::Object& sheet, int link, const CellProblem& problem);

// The grid column (from 1) whose header is the tag between braces (braces added when the tag has
// none); 0 when no column carries it.
int TagColumn(const ImportGrid& grid, std::string_view tag);

// The cell of row under the tag's column; none when the column is missing or the cell empty.
std::optional<std::string> TagText(const ImportGrid& grid, int row, std::string_view tag);

// A number read from a cell's text (blanks around it allowed); none when it is no number.
std::optional<double> ReadReal(std::string_view text);
// A whole number (32 bits) read from a cell's text; none when it is no whole number.
std::optional<int> ReadInteger(std::string_view text);

// Why a chosen row makes no space, as the import tells it afterwards; none when it makes one. A
// row is skipped when its width ({hdim}) or depth ({vdim}) is missing, is no number (a note such
// as "TBD", an error value, a formula without a computed value) or is not above 0, or when the row
// lies beyond kLastLinkedRow, which no space could be linked to.
std::optional<std::string> RowSkipReason(const ImportGrid& grid, int row);

// Why a row that makes a space cannot be imported faithfully: a column with a tag (other than
// {hdim} and {vdim}, whose problems skip the row) holds a value that had no text (an error value),
// or a mapped column that must hold a number (fllvl, ceilng, and user fields of numbers, lengths
// and angles; numericTags lists the latter) holds text that is no number. The text names the
// row, the column's letters, its tag and the cell. None when the row can be imported or is
// skipped anyway.
std::optional<std::string> RowProblem(const ImportGrid& grid, int row,
                                      const std::vector<std::string>& numericTags);

// The cells of rows first..last in tagged columns that hold a formula without a computed value,
// as cell references ("C12"), in row order.
std::vector<std::string> UncomputedTaggedCells(const ImportGrid& grid, int first, int last);

// A chosen row that made no space, and why (RowSkipReason).
struct SkippedRow {
  int row = 0;
  std::string reason;
};

// What the import tells once it is done, as lines: the rows it skipped with their reasons, and
// the cells it read as empty because they hold a formula without a computed value, with how to
// get the values. Empty when there is nothing to tell.
std::string ImportNotes(const std::vector<SkippedRow>& skipped,
                        const std::vector<std::string>& uncomputed);

}  // namespace arvena::excel
