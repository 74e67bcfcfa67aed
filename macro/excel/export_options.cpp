/*
 * Prepares the options of a workbook export, stores the accepted ones and keeps the export
 * defaults. PrepareExportOptions attaches to the application, gets the workbook through
 * obtainWorkbook, lists its sheets and releases the application before it picks the column map and
 * the rows to leave free. AcceptExportOptions stores the edited map under the link of file and
 * sheet, where a later preparation can find it. LoadExcelDefaults and StoreExcelDefaults read and
 * write the default template, rows and map.
 */
#include "macro/excel/export_options.h"

#include <algorithm>

#include "contract/automation.h"
#include "macro/excel/column_map.h"
#include "macro/excel/excel_context.h"
#include "macro/excel/export_writer.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/host_api.h"
#include "macro/host/host_paths.h"
#include "macro/host/message_files.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/platform/file_io.h"

namespace arvena::excel {

namespace {

using automation::Object;

// Copies the template to file unless file exists; on failure error says why.
bool copyTemplate(const std::string& templ, const std::string& file, std::string* error) {
  if (platform::fileExists(file)) {
    *error = file + " exists";
    return false;
  }
  return platform::copyFile(templ, file, error);
}

// The workbook to prepare: the file opened, else made from the template or blank and saved as
// the file.
Object obtainWorkbook(const Object& application, const std::string& file) {
  const Object books = automation::getObject(application, "Workbooks");
  // An existing workbook is opened as it is; the template matters only for a new one.
  if (platform::fileExists(file)) return automation::call(books, "Open", {file}).asObject();
  const std::string templ =
      ExpandTemplatePath(model::GetSvdStr(kTemplateSetting, std::string_view()));
  Object book;
  if (!templ.empty()) {
    try {
      book = automation::call(books, "Add", {templ}).asObject();
    } catch (const automation::AutomationError&) {
      // The application refused the template, so a plain file copy is tried. The copy already has
      // the chosen name and is returned without SaveAs; if copying fails too, a blank workbook is
      // used and message 131 names the template.
      std::string why;
      if (copyTemplate(templ, file, &why))
        return automation::call(books, "Open", {file}).asObject();
      book = automation::call(books, "Add").asObject();
      MessageError(kTemplateFailedMessage, {templ});
    }
  } else {
    book = automation::call(books, "Add").asObject();
  }
  automation::call(book, "SaveAs", {file});
  return book;
}

}  // namespace

ExcelDefaults LoadExcelDefaults() {
  ExcelDefaults d;
  // Kept unexpanded, so that storing the defaults again does not replace a folder mark with a
  // path.
  d.templatePath = model::GetSvdStr(kTemplateSetting, std::string_view());
  d.rowsAbove = model::GetSvdInt(kRowsAboveSetting, 0);
  d.map = LoadColumnMap(kDefaultMapPrefix);
  return d;
}

void StoreExcelDefaults(const ExcelDefaults& defaults) {
  model::SettingsBatch batch;
  model::SaveStr(kTemplateSetting, defaults.templatePath);
  // A negative count is stored as 0.
  model::SaveInt(kRowsAboveSetting, std::max(defaults.rowsAbove, 0));
  SaveColumnMap(kDefaultMapPrefix, defaults.map, 0);
}

std::string ExpandTemplatePath(std::string_view path) {
  // The mark counts only at the very start, and no separator is added: "|pathdfd|a.xltx" gives the
  // drawings path followed directly by "a.xltx".
  if (path.starts_with(kDrawingsFolderMark))
    return HostPath(path_drawings) + std::string(path.substr(kDrawingsFolderMark.size()));
  return ExpandExcelPath(path);
}

std::optional<ExportOptions> PrepareExportOptions(const std::string& file) {
  auto context = AttachExcel(ExcelUse::Read, false);
  if (!context) return std::nullopt;
  ExportOptions options;
  options.file = file;
  try {
    context->workbook = obtainWorkbook(context->application, file);
    const Object sheets = automation::getObject(context->workbook, "Worksheets");
    const auto count = automation::get(sheets, "Count").asInteger();
    for (std::int64_t i = 1; i <= count; ++i)
      options.sheets.push_back(
          automation::get(automation::getObject(sheets, "Item", {automation::Variant(i)}), "Name")
              .asText());
  } catch (const automation::AutomationError& e) {
    MessageInformation(kExcelFailedMessage, {e.what()});
  }
  // Closing comes first, because ReleaseExcel drops the workbook reference of a started instance.
  if (context->workbook) CloseAfterReading(*context);
  ReleaseExcel(*context, false);

  const std::string first = options.sheets.empty() ? std::string() : options.sheets.front();
  const int n = LinkIndex(ExportFileName(file, first), false);
  attrib chunk{};
  const str12 chunkName = dcal::make<str12>(LinkMapPrefix(n) + "0");
  // Chunk 0 stands for the whole map: the link's own map is shown if that chunk is stored as an
  // atr_str255, else the default map. With n > 0 tested first, no attribute is looked up for an
  // unknown link.
  const bool ownMap =
      n > 0 && host().atr_sysfind(&chunkName, &chunk) && chunk.atrtype == atr_str255;
  options.map = LoadColumnMap(ownMap ? LinkMapPrefix(n) : std::string(kDefaultMapPrefix));
  options.rowsAbove = model::GetSvdInt(kRowsAboveSetting, 0);
  return options;
}

std::string AcceptExportOptions(const std::string& file, std::string_view sheet,
                                const std::vector<std::string>& map) {
  const std::string link = ExportFileName(file, sheet);
  const int n = LinkIndex(link, true);
  // Without a positive index the map is not stored, but the link is still returned as the target.
  if (n > 0) SaveColumnMap(LinkMapPrefix(n), map, 0);
  return link;
}

}  // namespace arvena::excel
