// Worksheets of a workbook as the export and the import find them. Every function here lets the
// application's AutomationError through; the exchange that calls it shows it.
#pragma once

#include <string_view>

#include "contract/automation.h"

namespace arvena::excel {

// The 1-based index of the sheet whose name equals name exactly (letter case counts). A missing
// sheet is added after the last one and given the name when add is set; otherwise the result
// is 0. A name the application refuses raises its error.
int FindSheet(const automation::Object& workbook, std::string_view name, bool add);

// The last row, respectively column, that holds a value; 0 for a sheet without values.
int LastUsedRow(const automation::Object& sheet);
int LastUsedColumn(const automation::Object& sheet);

}  // namespace arvena::excel
