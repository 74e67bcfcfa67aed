/*
 * Looks up worksheets by name and measures how far a sheet's values reach, asking the spreadsheet
 * application afresh on every call. FindSheet walks the collection by its 1-based index and can
 * append a sheet. LastUsedRow and LastUsedColumn share one backwards search and differ in its
 * order and in the property they read from the cell found.
 */
#include "macro/excel/sheets.h"

namespace arvena::excel {

namespace {

constexpr int kByRows = 1;
constexpr int kByColumns = 2;
constexpr int kPrevious = 2;

int sheetCount(const automation::Object& workbook) {
  return static_cast<int>(
      automation::get(automation::getObject(workbook, "WorkSheets"), "Count").asInteger());
}

// The last cell holding a value in the order given, searched backwards from the first cell;
// nullptr when no cell holds one.
automation::Object lastUsedCell(const automation::Object& sheet, int order) {
  // Find takes these arguments by position: the missing ones hold places so that the order lands
  // fifth and the direction sixth. Going backwards from the first cell wraps round to the sheet's
  // end, so the first hit is the last used cell.
  const automation::Variant m = automation::Variant::missing();
  const automation::Variant found = automation::call(automation::getObject(sheet, "Cells"), "Find",
                                                     {"*", m, m, m, order, kPrevious, m, m});
  if (found.kind() != automation::VariantKind::ObjectValue) return nullptr;
  try {
    return found.asObject();
  } catch (const automation::AutomationError&) {
    return nullptr;  // Nothing: no cell holds a value
  }
}

}  // namespace

int FindSheet(const automation::Object& workbook, std::string_view name, bool add) {
  const int count = sheetCount(workbook);
  for (int i = 1; i <= count; ++i) {
    const automation::Object sheet = automation::getObject(workbook, "WorkSheets", {i});
    if (automation::get(sheet, "Name").asText() == name) return i;
  }
  if (!add) return 0;
  const automation::Object sheets = automation::getObject(workbook, "Worksheets");
  const automation::Object last = automation::getObject(workbook, "Worksheets", {count});
  automation::call(sheets, "Add", {}, {{"After", last}});
  // The new sheet now stands last, so the new count is its index.
  const int index = sheetCount(workbook);
  automation::put(automation::getObject(workbook, "WorkSheets", {index}), "Name",
                  std::string(name));
  return index;
}

int LastUsedRow(const automation::Object& sheet) {
  // With values only in A9 and F3, this search by rows meets A9 and gives 9, while the search by
  // columns in LastUsedColumn meets F3 and gives 6.
  const automation::Object cell = lastUsedCell(sheet, kByRows);
  return cell ? static_cast<int>(automation::get(cell, "Row").asInteger()) : 0;
}

int LastUsedColumn(const automation::Object& sheet) {
  const automation::Object cell = lastUsedCell(sheet, kByColumns);
  return cell ? static_cast<int>(automation::get(cell, "Column").asInteger()) : 0;
}

}  // namespace arvena::excel
