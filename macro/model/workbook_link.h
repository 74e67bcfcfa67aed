// The links between spaces and Excel sheets: link n is the system attribute "QvzrXL" + n (a long
// string) holding the workbook's path, "|" and the sheet's name; a space refers to it by number
// (its record's ExcelNdx) and to its row there (ExcelRow).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace arvena::model {

// The stored link string of link n; empty when there is none or it is not a long string.
std::optional<std::string> ReadWorkbookLink(int index);

// A link as shown to the user: a leading "|pathxls|" reads "{Excel Path}" and every "|" reads
// " | ".
std::string ShownWorkbookLink(std::string_view link);

}  // namespace arvena::model
