// Preparing and accepting the options of an export to a workbook and sheet of the user's choice:
// the workbook is opened, or made (from the template workbook when one is set) and saved under
// the chosen name, its sheets listed and the column map to show picked; on acceptance the
// target's link and map are stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arvena::excel {

// Shown when the template workbook cannot be used and a blank workbook is made instead.
inline constexpr int kTemplateFailedMessage = 131;
// The settings of the export defaults.
inline constexpr std::string_view kTemplateSetting = "QvzrXLDeflt";
inline constexpr std::string_view kRowsAboveSetting = "QvzrXLDltRow";
// The mark a template path may begin with for the host's drawings folder.
inline constexpr std::string_view kDrawingsFolderMark = "|pathdfd|";

struct ExportOptions {
  std::string file;                 // the chosen workbook
  std::vector<std::string> sheets;  // its sheets, in order; empty when none could be listed
  std::vector<std::string> map;     // the column map's grid cells (column A first)
  int rowsAbove = 0;                // rows to leave above the exported rows
};

// The export defaults the defaults dialog edits: the template workbook (as stored, marks and
// all), the rows to leave free and the default column map's grid cells.
struct ExcelDefaults {
  std::string templatePath;
  int rowsAbove = 0;
  std::vector<std::string> map;
};

ExcelDefaults LoadExcelDefaults();
// Stores the defaults (the map also in the ini file, so that new drawings start with it).
void StoreExcelDefaults(const ExcelDefaults& defaults);

// A template path with its folder marks replaced by the host's folders.
std::string ExpandTemplatePath(std::string_view path);

// Prepares the options for the workbook file. None when the application cannot be had (the
// options then count as cancelled). A workbook that does not exist is made and saved there;
// errors show message 62 (131 for an unusable template) and leave the sheet list empty.
std::optional<ExportOptions> PrepareExportOptions(const std::string& file);

// Accepts the options: stores the map for the link of file and sheet (creating the link) and
// gives that link, the export's target.
std::string AcceptExportOptions(const std::string& file, std::string_view sheet,
                                const std::vector<std::string>& map);

}  // namespace arvena::excel
