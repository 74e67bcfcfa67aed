// Reading a sheet for the import: its cells as the import grid shows them, the tags of its
// columns, and the values one row gives a new space.
//
// The grid follows the sheet: grid row r and grid column c show sheet row r and column c; row 0
// holds the header (a mapped column shows its tag between braces, any other its letters) and
// column 0 the row numbers.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "contract/automation.h"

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

// The import grid's texts: cells[r][c] for grid row r and column c.
struct ImportGrid {
  std::vector<std::vector<std::string>> cells;
  // Cells whose value had no text (error values): shown empty, and refused when mapped.
  std::set<std::pair<int, int>> unreadable;

  int rows() const { return static_cast<int>(cells.size()); }
  int columns() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
  const std::string& at(int row, int column) const;
  std::string& at(int row, int column);
};

// What the import dialog hands back when the user confirms it.
struct ImportChoice {
  std::string link;  // the compacted workbook path, "|" and the sheet's name
  ImportGrid grid;   // the sheet as shown, its header holding the column tags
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
// reported. Lets the application's errors through.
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

// Why row cannot be imported: a column with a tag holds a value that had no text (an error
// value), or a mapped column that must hold a number (hdim, vdim, fllvl, ceilng, and user fields
// of numbers, lengths and angles; numericTags lists the latter) holds text that is no number.
// The text names the row, the column's letters, its tag and the cell. None when the row can be
// imported.
std::optional<std::string> RowProblem(const ImportGrid& grid, int row,
                                      const std::vector<std::string>& numericTags);

}  // namespace arvena::excel
