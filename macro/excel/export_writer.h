// Writing spaces' rows into a worksheet: the target of an export is a link string (the workbook's
// path, "|" and the sheet's name); each space's values fill one row from column A, the row being
// the space's linked row or, for a workbook and sheet the user chose, the next free row.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contract/automation.h"
#include "macro/excel/excel_context.h"

namespace arvena::excel {

// Shown when the written workbook cannot be saved.
inline constexpr int kExportSaveFailedMessage = 77;

struct LinkTarget {
  std::string file;   // the workbook's path as stored (may begin with "|pathxls|")
  std::string sheet;  // at most 256 bytes
};

// The export file name of a chosen workbook and sheet: the link string, its path compacted
// (CompactExcelPath, so that the export and the import of one workbook share its link), "|" and
// the sheet.
std::string ExportFileName(std::string_view path, std::string_view sheet);

// The file and sheet of a link string, split at its first "|"; none without a "|".
std::optional<LinkTarget> SplitLinkTarget(std::string_view link);

// The cell value of a number: the number itself, or the text when it is not finite (a value that
// could not be formed), so that the sheet never holds an error for it.
automation::Variant NumberCell(double value, std::string_view text);
// The cell value of a text; with keepAsText a leading apostrophe makes the application keep a
// text that reads as a number ("0012") as text.
automation::Variant TextCell(std::string_view text, bool keepAsText);

// The first row an export to a chosen sheet fills: rowsAbove + 1, below the sheet's last used
// row when afterLast is set.
int FirstFreeRow(const automation::Object& sheet, int rowsAbove, bool afterLast);

// Writes values into columns 1..values.size() of the row in one assignment. A null value keeps
// the cell's old value unless deleteReplace is set, which empties it.
void WriteSheetRow(const automation::Object& sheet, int row,
                   std::span<const automation::Variant> values, bool deleteReplace);

// One space's row of a target.
struct ExportRow {
  int row = 0;                              // 1-based sheet row
  std::vector<automation::Variant> values;  // columns 1..n; null for "no value"
};

// The workbook of a link's file: the one already open under that file name, else opened from
// the path with the Excel folder expanded. Lets the application's error through.
automation::Object OpenLinkedWorkbook(const automation::Object& application, std::string_view file);

// The rows a target receives, formed once its sheet is found (an export to a chosen sheet counts
// rows from the sheet's first free row). May raise AutomationError, which fails the target.
using ExportRowsFor = std::function<std::vector<ExportRow>(const automation::Object& sheet)>;

// Writes the rows to the target's sheet (added when missing) and saves the workbook. When the
// workbook cannot be obtained, message 62 with the file (error box); when writing fails,
// message 62 with the error (information box) and the workbook stays open and unsaved; either
// sets context.stopped and gives false. A failed save shows message 77 with the error and gives
// true: the rows stay written in the open workbook. Unless keepOpen or the application was
// running, the workbook is closed afterwards.
bool WriteExportTarget(ExcelContext& context, const LinkTarget& target,
                       const ExportRowsFor& rowsFor, bool deleteReplace, bool keepOpen);

}  // namespace arvena::excel
