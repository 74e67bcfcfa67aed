// The cells of one worksheet: what its sheetData holds, read and written.
#pragma once

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

namespace arvena::xlsx {

inline constexpr int kMaxRows = 1'048'576;
inline constexpr int kMaxColumns = 16'384;

struct Cell {
  enum class Kind : std::uint8_t { Empty, Number, Text, Bool, Error };
  Kind kind = Kind::Empty;
  double number = 0;    // Number; Bool as 0 or 1
  std::string text;     // Text; for Error its text ("#N/A")
  std::string style;    // the style index as read ("" for none); kept when the value changes
  std::string formula;  // the formula element as read, kept until the value is written
  // A formula shared by a group of cells is written once, in the group's first cell (its
  // master); the others name the group.
  int sharedGroup = -1;  // the group's number (si), -1 for none
  bool sharedMaster = false;
  // The cell was written (or lost its formula) since reading. A cell that was not is written back
  // with its XML exactly as read: every attribute (a dynamic array's cm, value metadata, phonetic
  // marks), its shared-string reference, its formula and value.
  bool written = false;
};

struct SheetRow {
  std::vector<std::pair<std::string, std::string>> attributes;  // besides r and spans
  std::map<int, Cell> cells;                                    // by 1-based column
};

struct SheetCells {
  std::map<int, SheetRow> rows;  // by 1-based row
  bool formulaDropped = false;   // a formula cell was overwritten since reading

  // The cell at (row, column), or nullptr when nothing is stored there.
  const Cell* find(int row, int column) const;
  // The cell at (row, column), made when missing.
  Cell& at(int row, int column);
  // Takes the formula out of a cell, keeping its value. When the cell holds a shared formula's
  // text, the other cells of its group lose theirs too (they would name a formula no longer
  // written), also keeping their values; all of them count as written.
  void dropFormula(Cell& cell);
};

// The cells of a worksheet part's sheetData. sharedStrings are the workbook's shared strings.
// Throws std::runtime_error naming what is damaged (a cell outside the sheet, a bad number, a
// shared string index beyond the table).
SheetCells readSheetCells(const pugi::xml_node& sheetData,
                          const std::vector<std::string>& sharedStrings);

// The cell elements of a sheetData as read, by their place on the sheet (row, column): where
// readSheetCells put each cell.
class OriginalCells {
 public:
  explicit OriginalCells(const pugi::xml_node& sheetData);
  // The element of the cell at (row, column); null when none was read there.
  pugi::xml_node find(int row, int column) const;

 private:
  std::map<std::pair<int, int>, pugi::xml_node> cells_;
};

// The row elements of sheetData for the cells (in the spreadsheet namespace, unprefixed). A cell
// that was written is made from its value, a text inline so that the shared string table stays as
// it was; a cell that was not is its original element (given an r when it had none).
void appendSheetRows(std::string& out, const SheetCells& cells, const OriginalCells* original);

// The used area as "A1:L100" ("A1" for an empty sheet).
std::string usedArea(const SheetCells& cells);

// Column letters of a 1-based column ("A", "AA", "XFD").
std::string columnLetters(int column);
// "B12" into (12, 2); false when it is not a cell reference on the sheet.
bool parseCellReference(std::string_view text, int& row, int& column);

// The text of a shared or inline string item (<si> or <is>): its own text or its runs' texts,
// without phonetic runs.
std::string stringItemText(const pugi::xml_node& item);

// A number as the file stores it: the shortest text that reads back to the same double.
void appendNumber(std::string& out, double value);

}  // namespace arvena::xlsx
