/*
 * Turns rows of an Excel sheet into rectangular spaces linked to their rows. ImportSpaces asks for
 * the workbook, opens it, lets the import dialog produce a choice and closes the workbook before
 * the drawing is touched, so the later steps work from the grid held in that choice.
 * StoreImportLink then saves the link, whose number MakeImportedSpaces needs to tie each space to
 * its row. For each row, rowValues converts cells to drawing units and fills gaps from the
 * category, the macro's current settings or the host. The fill settings in MacroLocals are shared
 * state that the row loop overwrites and must restore.
 */
#include "macro/interaction/import_spaces.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>

#include "contract/automation.h"
#include "contract/short_string.hpp"
#include "macro/excel/column_map.h"
#include "macro/excel/excel_context.h"
#include "macro/excel/workbook_links.h"
#include "macro/geometry/outline_shapes.h"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/host/host_paths.h"
#include "macro/host/host_version.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/interaction/create_space.h"
#include "macro/labels/current_format.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/categories.h"
#include "macro/model/new_category_prompt.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/platform/file_io.h"
#include "macro/record/space_record.h"
#include "macro/reports/report_refresh.h"
#include "macro/ui/dialogs.h"

namespace arvena::interaction {

namespace {

using excel::ImportChoice;
using excel::ImportGrid;

constexpr const char* kLastWorkbookSetting = "QvzrLastXl";
constexpr const char* kWorkbookFilter = "Excel Files (*.xls *.xlsx)";
constexpr int kImportCaptionMessage = 69;
// Told after an import that skipped rows or read formulas without values: the spaces made, then
// the rows and cells.
constexpr int kImportNotesMessage = 70;
// Host angle styles that read angles as radians and as grads; any other reads degrees.
constexpr std::int32_t kAngleStyleRadians = 4;
constexpr std::int32_t kAngleStyleGrads = 5;

// The fill settings an import changes row by row and puts back at its end.
struct FillSettings {
  std::uint8_t fill;
  std::int32_t colour;
};

// A row without text for the tag reads as an empty string, so callers cannot tell a missing column
// from an empty cell; rowReal keeps that difference by returning no value.
std::string rowText(const ImportGrid& grid, int row, std::string_view tag) {
  return excel::TagText(grid, row, tag).value_or(std::string());
}

std::optional<double> rowReal(const ImportGrid& grid, int row, std::string_view tag) {
  const auto text = excel::TagText(grid, row, tag);
  return text ? excel::ReadReal(*text) : std::nullopt;
}

// Texts of the sheet cut to the length their record field stores, by row: what the import tells
// the person about once it is done.
struct CutTexts {
  std::vector<std::string> rows;  // "row 12 (name)"
};

// The text cut on a character boundary to the bytes its record field holds; a cut is noted.
std::string cut(std::string_view text, std::size_t bytes, CutTexts* notes = nullptr, int row = 0,
                std::string_view what = {}) {
  const std::string_view kept = dcal::utf8Cut(text, bytes);
  // Grid rows count from 0 while the person sees them from 1, so a cut name in grid row 11 is
  // noted as "row 12 (name)". A row with several cut texts gets one note for each.
  if (notes && kept.size() < text.size())
    notes->rows.push_back("row " + std::to_string(row + 1) + " (" + std::string(what) + ")");
  return std::string(kept);
}

void tellCutTexts(const CutTexts& notes) {
  if (notes.rows.empty()) return;
  std::string list;
  for (const std::string& r : notes.rows) list += (list.empty() ? "" : ", ") + r;
  ShowInformationBox("Some texts were longer than a space stores and were cut: " + list + ".");
}

// Gives radians whatever unit the sheet is read in: 100 under the grads style and 90 under the
// degrees style both become pi/2.
double angleFromSheet(double value) {
  switch (labels::CurrentFormatContext().angleStyle) {
    case kAngleStyleRadians:
      return value;
    case kAngleStyleGrads:
      return value * std::numbers::pi / 200.0;
    default:
      return value * std::numbers::pi / 180.0;
  }
}

// The value of a user field a row gives: the cell converted by the field's type, else the
// category's own default for the field, else the field's default.
model::UserFieldValue fieldValue(const ImportGrid& grid, int row, const model::UserFieldDef& def,
                                 const model::CategoryDef* category, double unit) {
  model::UserFieldValue v{def.tag, def.numeric, {}};
  const std::optional<std::string> text = excel::TagText(grid, row, def.tag);
  // A cell that does not convert leaves the switch by break and goes on to the defaults below,
  // exactly as if the row had no text for the field. Only a successful conversion returns from
  // inside the switch.
  if (text) {
    switch (def.numeric) {
      case model::UserFieldType::str:
        v.value.text = cut(*text, model::kFieldTextMax);
        return v;
      case model::UserFieldType::integer:
        if (const auto i = excel::ReadInteger(*text)) {
          v.value.integer = *i;
          return v;
        }
        break;
      case model::UserFieldType::rl:
      case model::UserFieldType::dis:
      case model::UserFieldType::ang:
        if (const auto r = excel::ReadReal(*text)) {
          // Only distances scale with the sheet's unit: with a unit size of 10, a cell of 2.5 is
          // stored as 25. Angles become radians and plain reals stay as read.
          v.value.real = def.numeric == model::UserFieldType::dis   ? *r * unit
                         : def.numeric == model::UserFieldType::ang ? angleFromSheet(*r)
                                                                    : *r;
          return v;
        }
        break;
      case model::UserFieldType::area:
        break;
    }
  }
  if (category) {
    // The type must match as well as the tag, so a category default kept for a field of another
    // type is passed over and the field's own default is used.
    for (const model::UserFieldValue& c : category->Custom)
      if (c.numeric == def.numeric && equalsIgnoringCase(c.tag, def.tag)) return c;
  }
  model::UserFieldValue d = model::DefaultValueOf(def);
  d.tag = def.tag;
  return d;
}

// The category a row names: found by name without regard to case, else made through the
// new-category prompt; -1 for none (no name, or the user cancelled).
int rowCategory(const std::string& name, const std::vector<model::UserFieldValue>& values) {
  model::CategoryList* list = model::CurrentCategories();
  if (name.empty() || !list) return -1;
  const int found = model::FindCategoryByName(*list, name);
  if (found >= 0) return found;
  const model::UserFieldDefList* fields = model::CurrentUserFields();
  // NewCategoryFromImport is given a list in every case, so an empty one stands in when there are
  // no current user fields.
  const model::UserFieldDefList none;
  return model::NewCategoryFromImport(*list, fields ? *fields : none, name, values);
}

// The values of the space a row gives; none when its width or depth is not above 0.
std::optional<model::SpacePropertyValues> rowValues(const MacroLocals& l, const ImportGrid& grid,
                                                    int row, double unit,
                                                    const FillSettings& remembered,
                                                    CutTexts* notes) {
  const auto hdim = rowReal(grid, row, "hdim");
  const auto vdim = rowReal(grid, row, "vdim");
  // MakeImportedSpaces reads both cells again and dereferences them without a test, relying on
  // this check. Loosening it means changing that code too.
  if (!hdim || !vdim || *hdim <= 0.0 || *vdim <= 0.0) return std::nullopt;
  model::SpacePropertyValues v;
  v.name = cut(rowText(grid, row, "name"), model::kSpaceNameMax, notes, row, "name");
  v.number = cut(rowText(grid, row, "nbr"), model::kSpaceNumberMax, notes, row, "number");
  const std::string categoryName =
      cut(rowText(grid, row, "cat"), model::kCategoryNameMax, notes, row, "category");
  const double zbase = host().zbase();
  const std::optional<double> floor = rowReal(grid, row, "fllvl");
  // The cell is in sheet units and is scaled; the host's base height is used as it comes and must
  // not be multiplied by the unit.
  v.floorZ = floor ? *floor * unit : zbase;

  // The fields are read twice. This first pass has no category yet and supplies the values for one
  // that rowCategory may have to make; the pass further down knows the category, so its defaults
  // can fill cells that are missing or unreadable.
  std::vector<model::UserFieldValue> cellValues;
  const model::UserFieldDefList* fields = model::CurrentUserFields();
  if (fields)
    for (const model::UserFieldDef& def : fields->items)
      if (!def.deleted && def.numeric != model::UserFieldType::area)
        cellValues.push_back(fieldValue(grid, row, def, nullptr, unit));

  const int index = rowCategory(categoryName, cellValues);
  // Fetched after rowCategory, which may have made a category, so that the index it returned is
  // applied to the list as it now stands.
  const model::CategoryList* list = model::CurrentCategories();
  const model::CategoryDef* category =
      index >= 0 && list ? &list->items[static_cast<std::size_t>(index)] : nullptr;
  // A match ignores case, and the category's own spelling wins: a cell "office" that finds
  // "Office" is stored as "Office". Without a category the sheet's text is kept.
  v.category = category ? category->Standard.name : categoryName;

  // The height comes from the first source that has one: the row's cell in sheet units, a category
  // that does not defer to the host heights, then the host. With a host top of 120 and base of 20,
  // the last gives 100.
  v.ceiling.type = model::CeilingTypes::flat;
  if (const auto c = rowReal(grid, row, "ceilng"))
    v.ceiling.height = *c * unit;
  else if (category && !category->Standard.UseZHt)
    v.ceiling.height = category->Standard.Height1;
  else
    v.ceiling.height = host().zhite() - zbase;

  // Without a category the fill comes from the remembered settings, not from l, because l still
  // holds the fill of the row before and would pass it on to this one.
  v.fill = category ? category->Standard.DoFill : remembered.fill != 0;
  v.colour = category ? category->Standard.FillColor : remembered.colour;
  v.outline = l.FilOutLn != 0;
  v.opacityPercent =
      model::PercentFromOpacity(category ? category->Standard.FillOpacity : l.Opacity);
  if (fields)
    for (const model::UserFieldDef& def : fields->items)
      if (!def.deleted && def.numeric != model::UserFieldType::area)
        v.fields.push_back(fieldValue(grid, row, def, category, unit));

  v.wallWidth = l.WalWidth;
  v.atWallSurface = !l.DefCntr;
  v.createAtSurface = l.CrtSurf;
  v.createAtCentre = l.CrtCent;
  return v;
}

// The file window starts at the last workbook used, else in the Excel folder.
ui::FileRequest workbookRequest() {
  const std::string last = excel::ExpandExcelPath(
      model::GetSvdStr(kLastWorkbookSetting, excel::CompactExcelPath(HostPath(path_excel))));
  const std::filesystem::path at = platform::pathFromUtf8(last);
  // A path that is not an existing folder is split into its parent folder and file name:
  // "plans/rooms.xlsx" opens the window in "plans" with "rooms.xlsx" proposed. A folder is opened
  // with no name proposed.
  const bool folder = std::filesystem::is_directory(at);
  return {MessageText(kImportCaptionMessage), kWorkbookFilter,
          folder ? last : platform::utf8FromPath(at.parent_path()),
          folder ? std::string() : platform::utf8FromPath(at.filename()), true};
}

// Opens the workbook and shows the import dialog; the choice when the user confirms it.
std::optional<ImportChoice> chooseRows(excel::ExcelContext& context, const std::string& path,
                                       const std::string& compacted) {
  try {
    const automation::Object books = automation::getObject(context.application, "Workbooks");
    // Kept in the context rather than in a local, so that ImportSpaces can close the workbook
    // whether the dialog is confirmed or cancelled.
    context.workbook = automation::call(books, "Open", {path}).asObject();
  } catch (const automation::AutomationError& e) {
    MessageInformation(excel::kExcelFailedMessage, {e.what()});
    return std::nullopt;
  }
  return ui::RunImportDialog(context, path, compacted);
}

}  // namespace

int StoreImportLink(const ImportChoice& choice) {
  const int n = excel::LinkIndex(choice.link, true);
  // With no link number to use nothing is stored, and the 0 returned makes ImportSpaces skip the
  // making of spaces.
  if (n <= 0) return 0;
  std::vector<std::string> header;
  if (choice.grid) header = choice.grid->headerRow();
  excel::SaveColumnMap(excel::LinkMapPrefix(n), header, 1);
  excel::StoreSheetUnitSize(n, choice.unitSize);
  return n;
}

ImportResult MakeImportedSpaces(MacroLocals& l, const ImportChoice& choice, int link) {
  ImportResult result;
  if (!choice.grid) return result;
  const ImportGrid& grid = *choice.grid;
  const FillSettings remembered{l.PlnFill, l.FillColours[0]};
  const double unit = choice.unitSize;
  Point at{};
  host().view_getcurr(&at);
  at.z = host().zbase();
  CutTexts notes;
  const int last = std::min(choice.lastRow, grid.rows() - 1);
  // Row 0 never becomes a space, and the end is held to the grid: rows 0 to 50 chosen in a grid of
  // 20 rows run from 1 to 19.
  for (int row = std::max(choice.firstRow, 1); row <= last; ++row) {
    if (auto reason = excel::RowSkipReason(grid, row)) {
      result.skipped.push_back({row, std::move(*reason)});
      continue;
    }
    const auto v = rowValues(l, grid, row, unit, remembered, &notes);
    if (!v) continue;
    const double width = *rowReal(grid, row, "hdim") * unit;
    const double depth = *rowReal(grid, row, "vdim") * unit;
    l.PlnFill = v->fill ? 1 : 0;
    l.FillColours[0] = v->colour;
    host().stopgroup();
    const geometry::Quad corners =
        geometry::RectangleFromCorner(at, geometry::rect_corner::LowerLeft, width, depth, 0.0);
    geometry::MakeClosedOutline(l.Ent, corners);
    // The next lower left corner lies one wall width beyond this outline unless DefCntr is set.
    // From x = 0 with a width of 100 and walls of 6, it falls at 106, or at 100 with DefCntr.
    at.x += width + (l.DefCntr ? 0.0 : l.WalWidth);
    // RowSkipReason leaves only rows the record's 16-bit row field holds.
    const SheetRow sheetRow{static_cast<std::int16_t>(link), static_cast<std::int16_t>(row)};
    // A space that cannot be made ends the import, and those made before it still count. It must
    // be a break, not a return, so that the fill settings below are put back.
    if (!CreateSpaceFromValues(l, *v, sheetRow)) break;
    ++result.made;
  }
  l.PlnFill = remembered.fill;
  l.FillColours[0] = remembered.colour;
  tellCutTexts(notes);
  return result;
}

void ImportSpaces(MacroLocals& l) {
  const std::optional<std::string> chosen = ui::AskForFile(workbookRequest());
  if (!chosen) return;
  const std::string compacted = excel::CompactExcelPath(*chosen);
  auto context = excel::AttachExcel(excel::ExcelUse::Read, false);
  if (!context) return;
  const std::optional<ImportChoice> choice = chooseRows(*context, *chosen, compacted);
  // Runs before the choice is tested, so a cancelled dialog closes the workbook as well.
  if (context->workbook) excel::CloseAfterReading(*context);
  context.reset();
  if (!choice) return;

  // Opened only once nothing can cancel the import any more, so the early returns above leave no
  // transaction open. The settings and the spaces fall inside the same one.
  const bool undo = HostHasUndo(l);
  if (undo) host().UndoStartTransaction();
  int link = 0;
  {
    // The block bounds the batch: it covers the workbook path and the link's settings and ends
    // before the first space is made.
    model::SettingsBatch batch;
    model::SaveStr(kLastWorkbookSetting, compacted);
    link = StoreImportLink(*choice);
  }
  const ImportResult result = link > 0 ? MakeImportedSpaces(l, *choice, link) : ImportResult{};
  if (undo) host().UndoEndTransaction();
  if (result.made > 0 && l.AddToReports) reports::RefreshReports();
  const std::string notes = excel::ImportNotes(
      result.skipped,
      choice->grid ? excel::UncomputedTaggedCells(*choice->grid, choice->firstRow, choice->lastRow)
                   : std::vector<std::string>{});
  if (!notes.empty()) MessageInformation(kImportNotesMessage, {std::to_string(result.made), notes});
}

}  // namespace arvena::interaction
