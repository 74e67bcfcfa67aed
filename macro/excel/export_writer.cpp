/*
 * Turns link strings into a workbook and sheet and writes prepared rows into that sheet.
 * WriteExportTarget drives the sequence: it obtains the workbook, finds the sheet, asks the
 * caller's function for the rows, writes each with WriteSheetRow, then saves and possibly closes.
 * Automation errors are caught there and turned into messages, with context.stopped telling the
 * caller to end the export when the workbook or the writing fails.
 */
#include "macro/excel/export_writer.h"

#include <cmath>
#include <filesystem>

#include "macro/excel/sheets.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/message_files.h"
#include "macro/platform/file_io.h"

namespace arvena::excel {

namespace {

using automation::Object;
using automation::Variant;

// Counted in bytes, not characters; cutUtf8 applies it.
constexpr std::size_t kMaxSheetPart = 256;

// Only Null means "no value" here; an Empty variant is written as it stands.
bool isNull(const Variant& v) {
  return v.kind() == automation::VariantKind::Null;
}

// The old value of column c (1-based) of a row range's Value: one cell reads as a value, more as
// a 1 x n array.
const Variant& oldCell(const Variant& old, std::size_t c) {
  if (old.kind() != automation::VariantKind::ArrayValue) return old;
  return old.asArray().at(1, c);
}

// The prefix of text that fits in limit bytes without cutting a UTF-8 character.
std::string_view cutUtf8(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // Steps back while the first byte left out is a continuation byte. For "abé" (4 bytes) and limit
  // 3, that byte is the second half of "é", so end moves to 2 and "ab" remains.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string ExportFileName(std::string_view path, std::string_view sheet) {
  std::string link = CompactExcelPath(path);
  link += '|';
  link += sheet;
  return link;
}

std::optional<LinkTarget> SplitLinkTarget(std::string_view link) {
  const std::size_t bar = link.find('|');
  // A compacted path begins with the "|pathxls|" mark, whose bars are not the separator.
  std::size_t from = 0;
  // For "|pathxls|a.xlsx|Plan" the search starts after the 9 bytes of the mark, giving the file
  // "|pathxls|a.xlsx" with its mark and the sheet "Plan". The mark must stay in the file part,
  // since OpenLinkedWorkbook expands it.
  if (link.starts_with(kExcelFolderMark)) from = kExcelFolderMark.size();
  const std::size_t separator = from == 0 ? bar : link.find('|', from);
  if (separator == std::string_view::npos) return std::nullopt;
  return LinkTarget{std::string(link.substr(0, separator)),
                    std::string(cutUtf8(link.substr(separator + 1), kMaxSheetPart))};
}

Variant NumberCell(double value, std::string_view text) {
  if (!std::isfinite(value)) return Variant(std::string(text));
  return Variant(value);
}

Variant TextCell(std::string_view text, bool keepAsText) {
  if (keepAsText) return Variant("'" + std::string(text));
  return Variant(std::string(text));
}

int FirstFreeRow(const Object& sheet, int rowsAbove, bool afterLast) {
  // With rowsAbove 2 the result is 3; if afterLast is set and the last used row is 10, it is 13,
  // so rowsAbove then counts the rows left free below the existing data.
  int row = rowsAbove + 1;
  if (afterLast) row += LastUsedRow(sheet);
  return row;
}

void WriteSheetRow(const Object& sheet, int row, std::span<const Variant> values,
                   bool deleteReplace) {
  // Without values there is no last column, and the range below could not be formed.
  if (values.empty()) return;
  const Object first = automation::getObject(sheet, "Cells", {row, 1});
  const Object last = automation::getObject(sheet, "Cells", {row, static_cast<int>(values.size())});
  const Object range = automation::getObject(sheet, "Range", {first, last});
  // The old values are fetched only when nulls have to be filled from them, which saves a call to
  // Excel per row.
  const Variant old = deleteReplace ? Variant() : automation::get(range, "Value");
  std::vector<Variant> written(values.begin(), values.end());
  for (std::size_t c = 0; c < written.size(); ++c)
    if (isNull(written[c]) && !deleteReplace) written[c] = oldCell(old, c + 1);
  automation::put(range, "Value", automation::Array::row(std::move(written)));
}

Object OpenLinkedWorkbook(const Object& application, std::string_view file) {
  const std::string path = ExpandExcelPath(file);
  const Object books = automation::getObject(application, "Workbooks");
  const std::string name = platform::utf8FromPath(platform::pathFromUtf8(path).filename());
  // Excel keys open workbooks by file name without folder and raises an error for a name it does
  // not have. That error is the ordinary sign that the file must be opened, so it is swallowed; an
  // error from Open reaches the caller.
  try {
    return automation::getObject(books, "Item", {name});
  } catch (const automation::AutomationError&) {
  }
  return automation::call(books, "Open", {path}).asObject();
}

bool WriteExportTarget(ExcelContext& context, const LinkTarget& target,
                       const ExportRowsFor& rowsFor, bool deleteReplace, bool keepOpen) {
  try {
    context.workbook = OpenLinkedWorkbook(context.application, target.file);
  } catch (const automation::AutomationError&) {
    // A thrown error and a null result both end in the single check below.
    context.workbook = nullptr;
  }
  if (!context.workbook) {
    MessageError(kExcelFailedMessage, {target.file});
    context.stopped = true;
    return false;
  }
  try {
    const int index = FindSheet(context.workbook, target.sheet, true);
    const Object sheet = automation::getObject(context.workbook, "Worksheets", {index});
    // rowsFor returns the complete list before the first row is written, so an error while forming
    // the rows leaves the cells untouched.
    for (const ExportRow& r : rowsFor(sheet)) WriteSheetRow(sheet, r.row, r.values, deleteReplace);
  } catch (const automation::AutomationError& e) {
    MessageInformation(kExcelFailedMessage, {e.what()});
    context.stopped = true;
    return false;
  }
  try {
    automation::call(context.workbook, "Save");
  } catch (const automation::AutomationError& e) {
    // Not treated as a failed target: the function goes on and returns true, and later targets are
    // still processed.
    MessageInformation(kExportSaveFailedMessage, {e.what()});
  }
  if (!keepOpen && !context.wasRunning) {
    try {
      // The false argument is SaveChanges, which keeps Excel from asking. An error on closing is
      // ignored because the outcome of the export is already settled.
      automation::call(context.workbook, "Close", {false});
    } catch (const automation::AutomationError&) {
    }
    context.workbook = nullptr;
  }
  return true;
}

}  // namespace arvena::excel
