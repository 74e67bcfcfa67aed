/*
 * Lets the user pick what to import from an open workbook: a sheet, a run of its rows, the tags of
 * its columns, a unit and a label layer. The constructor builds the controls, lists the sheets and
 * loads the first through PopulateGrid(), which runs again when a sheet is picked. The grid behind
 * grid_ is shared with the table model and with the result of Choice(), while selection_ keeps the
 * chosen rows apart from the view's own selection. accept() closes the dialog only after its
 * checks pass, and RunImportDialog() then takes the Choice().
 */
#include "macro/ui/import_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "contract/short_string.hpp"
#include "macro/excel/column_map.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/label_layer_option.h"
#include "macro/ui/column_map_grid.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/import_grid_model.h"
#include "macro/ui/label_layer_controls.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

constexpr int kMsgExcelFailed = 62;
constexpr int kMsgNoRows = 64;
constexpr int kMsgNoHdim = 65;
constexpr int kMsgNoVdim = 66;
constexpr int kMsgNoName = 67;
constexpr int kMsgCaption = 69;
constexpr std::size_t kLinkMax = 255;

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool sameUnit(double a, double b) {
  return std::fabs(a - b) < 1e-12;
}

}  // namespace

// An AutomationError raised while the sheets are listed leaves the constructor and is caught in
// RunImportDialog(); PopulateGrid() handles its own. The unit controls must exist before
// PopulateGrid() runs, because it sets them through ExcelNdx() and showUnit().
TImportXL::TImportXL(automation::Object workbook, const std::string& fullPath,
                     std::string compactedPath)
    : DialogBase(QStringLiteral("TImportXL")),
      workbook_(std::move(workbook)),
      compactedPath_(std::move(compactedPath)),
      dfltDimension_(excel::ImportDefaultUnit()) {
  setWindowTitle(qs(MessageText(kMsgCaption) + " " + fullPath));
  auto* layout = new QVBoxLayout(this);

  auto* sheetRow = new QHBoxLayout;
  auto* lblSheetName = AddControl(new QLabel(this), QStringLiteral("lblSheetName"));
  CaptionFromLabel(lblSheetName, 319);
  cbSheets_ = AddControl(new QComboBox(this), QStringLiteral("cbSheets"));
  sheetRow->addWidget(lblSheetName);
  sheetRow->addWidget(cbSheets_, 1);
  layout->addLayout(sheetRow);

  // The view asks the model only for the rows on screen; rows keep one height, so that a sheet of
  // many rows is never measured row by row.
  stringGrid_ = AddControl(new QTableView(this), QStringLiteral("StringGrid1"));
  model_ = new ImportGridModel(stringGrid_);
  // setModel() gives the view a new selection model, so the connections to selectionModel() below
  // have to come after it and would be lost if another model were set. Another sheet therefore
  // goes into the same model through SetGrid().
  stringGrid_->setModel(model_);
  stringGrid_->horizontalHeader()->hide();
  stringGrid_->verticalHeader()->hide();
  stringGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  stringGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  stringGrid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  stringGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stringGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  layout->addWidget(stringGrid_, 1);

  auto* units = new QGridLayout;
  auto* lblSheetDims = AddControl(new QLabel(this), QStringLiteral("lblSheetDims"));
  CaptionFromLabel(lblSheetDims, 320);
  units->addWidget(lblSheetDims, 0, 0, 1, 4);
  const auto radio = [&](QRadioButton*& button, const char* name, int label, int row, int col) {
    button = AddControl(new QRadioButton(this), QString::fromLatin1(name));
    CaptionFromLabel(button, label);
    units->addWidget(button, row, col);
  };
  // The six buttons have the dialog as their common parent, which makes them exclude one another
  // without a button group.
  radio(rbFeet_, "rbFeet", 321, 1, 0);
  radio(rbInches_, "rbInches", 322, 1, 1);
  radio(rbMeters_, "rbMeters", 255, 1, 2);
  radio(rbMillimeters_, "rbMillimeters", 323, 2, 0);
  radio(rbCentimeters_, "rbCentimeters", 324, 2, 1);
  radio(rbCustom_, "rbCustom", 258, 2, 2);
  auto* lblUnitSz = AddControl(new QLabel(this), QStringLiteral("lblUnitSz"));
  CaptionFromLabel(lblUnitSz, 271);
  dceCustomUnits_ = AddControl(new TDcadEdit(this), QStringLiteral("dceCustomUnits"));
  dceCustomUnits_->SetNumberType(FieldType::Distance);
  dceCustomUnits_->SetAllowNegative(false);
  units->addWidget(lblUnitSz, 3, 0);
  units->addWidget(dceCustomUnits_, 3, 1);
  layout->addLayout(units);

  auto* layers = new QHBoxLayout;
  auto* lblLblLyr = AddControl(new QLabel(this), QStringLiteral("lblLblLyr"));
  CaptionFromLabel(lblLblLyr, 346);
  cbLblLyr_ = AddControl(new QComboBox(this), QStringLiteral("cbLblLyr"));
  cbLblLyr_->setEditable(true);
  // A typed layer name does not become an entry of the list, so ReadLabelLayerChoice() can still
  // tell it from a listed one by the index -1.
  cbLblLyr_->setInsertPolicy(QComboBox::NoInsert);
  edLyrIx_ = AddControl(new QLineEdit(this), QStringLiteral("edLyrIx"));
  layers->addWidget(lblLblLyr);
  layers->addWidget(cbLblLyr_, 1);
  layers->addWidget(edLyrIx_);
  layout->addLayout(layers);
  QDialogButtonBox* buttons = AddOkCancel();
  CaptionFromLabel(Control(QStringLiteral("btnOK")), 101);
  CaptionFromLabel(Control(QStringLiteral("btnCancel")), 102);
  layout->addWidget(buttons);

  const std::pair<QRadioButton*, double> fixed[] = {
      {rbFeet_, excel::import_unit::Feet},
      {rbInches_, excel::import_unit::Inches},
      {rbMeters_, excel::import_unit::Meters},
      {rbMillimeters_, excel::import_unit::Millimeters},
      {rbCentimeters_, excel::import_unit::Centimeters}};
  // clicked follows the user's click and not setChecked(), so showUnit() can check a button
  // without running unitChosen(). The size is copied into each lambda because the array is gone
  // once the constructor ends.
  for (const auto& [button, size] : fixed)
    connect(button, &QRadioButton::clicked, this, [this, size = size] { unitChosen(size); });
  // Custom only opens the box; the size shown before stays in it as the starting value.
  connect(rbCustom_, &QRadioButton::clicked, this, [this] { dceCustomUnits_->setEnabled(true); });
  // activated reports a choice by the user, not setCurrentIndex(), so the constructor has to call
  // PopulateGrid() itself at its end.
  connect(cbSheets_, &QComboBox::activated, this, [this] { PopulateGrid(); });
  connect(stringGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { cellChanged(current.row(), current.column()); });
  connect(stringGrid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // While the current cell is in the header row the view's selection is not taken over, so the
    // rows chosen before stay in selection_ until cellChanged() puts them back.
    if (stringGrid_->currentIndex().row() > 0) selection_ = selectedRows();
  });

  tagMenu_ = new ColumnMapMenu(*stringGrid_, ColumnMapMenuKind::ImportTags, 1);
  ShowLabelLayerChoice(*cbLblLyr_, *edLyrIx_);
  const automation::Object sheets = automation::getObject(workbook_, "WorkSheets");
  const auto count = automation::get(sheets, "Count").asInteger();
  // The workbook's sheets are numbered from 1, so the loop includes count itself.
  for (std::int64_t i = 1; i <= count; ++i)
    cbSheets_->addItem(
        qs(automation::get(automation::getObject(sheets, "Item", {automation::Variant(i)}), "Name")
               .asText()));
  if (cbSheets_->count() > 0) cbSheets_->setCurrentIndex(0);
  PopulateGrid();
}

// The sheet's key among the stored links: compacted path, a bar, sheet name, cut to kLinkMax.
// ExcelNdx() looks the sheet up by this text and Choice() hands out the same text, so both must
// get it from here.
std::string TImportXL::linkText() const {
  const std::string link = compactedPath_ + "|" + cbSheets_->currentText().toStdString();
  return std::string(dcal::utf8Cut(link, kLinkMax));
}

// Loads into a new grid instead of refilling the shown one, so an ImportChoice that still holds
// the earlier grid does not change. Passing the link number runs ExcelNdx(), which sets the unit
// controls before the rows are read.
void TImportXL::PopulateGrid() {
  auto grid = std::make_shared<excel::ImportGrid>();
  try {
    const automation::Object sheet = automation::getObject(
        workbook_, "WorkSheets", {automation::Variant(cbSheets_->currentText().toStdString())});
    *grid = excel::LoadImportGrid(sheet, ExcelNdx(), [](int row, int column, const std::string& e) {
      MessageInformation(kMsgExcelFailed, {e});
      MessageInformation(kMsgExcelFailed,
                         {"ROW:" + std::to_string(row) + "  COL:" + std::to_string(column)});
    });
  } catch (const automation::AutomationError& e) {
    MessageInformation(kMsgExcelFailed, {e.what()});
    *grid = excel::ImportGrid{};
  }
  grid_ = std::move(grid);
  // With the selection model's signals held back, the reset and the clearing below do not reach
  // cellChanged() or the selection handler. That is why selection_ is set by hand at the end; {0,
  // 0} means no rows, which accept() refuses.
  const QSignalBlocker block(stringGrid_->selectionModel());
  model_->SetGrid(grid_);
  // Column 0 can take no tag, since the model and SetColumnTag() both refuse it, and gets half the
  // usual width.
  stringGrid_->setColumnWidth(0, stringGrid_->horizontalHeader()->defaultSectionSize() / 2);
  stringGrid_->clearSelection();
  selection_ = {0, 0};
}

int TImportXL::ExcelNdx() {
  const int n = excel::LinkIndex(linkText(), false);
  // A link number of 3 with a stored size shows that size; 3 without one, or 0 for a sheet with no
  // link yet, shows the default unit.
  showUnit(n > 0 ? excel::SheetUnitSize(n).value_or(dfltDimension_) : dfltDimension_);
  return n;
}

void TImportXL::showUnit(double size) {
  // The box gets the number for a fixed unit too, because Choice() reads the unit from the box and
  // never looks at the buttons.
  dceCustomUnits_->SetNumValue(size);
  dceCustomUnits_->setEnabled(false);
  if (sameUnit(size, excel::import_unit::Feet))
    rbFeet_->setChecked(true);
  else if (size == excel::import_unit::Inches)
    rbInches_->setChecked(true);
  else if (sameUnit(size, excel::import_unit::Meters))
    rbMeters_->setChecked(true);
  else if (sameUnit(size, excel::import_unit::Millimeters))
    rbMillimeters_->setChecked(true);
  else if (sameUnit(size, excel::import_unit::Centimeters))
    rbCentimeters_->setChecked(true);
  else {
    // A size that matches none of the fixed units stays in the box and can be edited.
    rbCustom_->setChecked(true);
    dceCustomUnits_->setEnabled(true);
  }
}

void TImportXL::unitChosen(double size) {
  dceCustomUnits_->SetNumValue(size);
  dceCustomUnits_->setEnabled(false);
}

// Looks for the menu item that stands for the tag and lets the menu carry it out, so the result is
// the same as a choice by hand. Column 0, a column beyond the grid and a tag that no item shows
// change nothing.
void TImportXL::SetColumnTag(int column, const std::string& tag) {
  if (column < 1 || column >= model_->columnCount()) return;
  for (const ColumnMapMenuItem& item : ColumnMapMenuItems(ColumnMapMenuKind::ImportTags)) {
    const bool clearing = item.number == kClearColumnItem;
    // An empty tag passes only the clearing item; "{hdim}" passes only an item whose caption gives
    // the cell text "{hdim}".
    if (clearing ? !tag.empty() : ColumnMapCellText(item.caption).toStdString() != tag) continue;
    // The column is remembered first because Choose() is given the item alone.
    tagMenu_->RememberColumn(column);
    tagMenu_->Choose(item);
    return;
  }
}

void TImportXL::SelectRows(int first, int last) {
  QItemSelectionModel* selection = stringGrid_->selectionModel();
  const QSignalBlocker block(selection);
  stringGrid_->clearSelection();
  // Row 0 is the header, so a grid of 10 rows takes 1 to 9. Anything outside, including the {0, 0}
  // that cellChanged() may pass on, leaves no rows chosen.
  if (!grid_ || first < 1 || last < first || last >= grid_->rows()) {
    selection_ = {0, 0};
    return;
  }
  selection->select(
      QItemSelection(model_->index(first, 0), model_->index(last, model_->columnCount() - 1)),
      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection_ = {first, last};
  // The view normally repaints on the selection model's signals; they are blocked here, so the
  // repaint is asked for.
  stringGrid_->viewport()->update();
}

// Gives the lowest and highest selected row without the header: a range 0..4 counts as 1..4, and a
// range of row 0 alone is skipped because its bottom lies above row 1. The result is {0, 0} when
// nothing else is selected.
std::pair<int, int> TImportXL::selectedRows() const {
  int first = 0, last = 0;
  for (const QItemSelectionRange& r : stringGrid_->selectionModel()->selection()) {
    const int top = std::max(r.top(), 1);
    if (r.bottom() < top) continue;
    first = first == 0 ? top : std::min(first, top);
    last = std::max(last, r.bottom());
  }
  return {first, last};
}

void TImportXL::cellChanged(int row, int column) {
  if (row == 0) {
    // Choosing a header cell (the tag menu remembers its column) keeps the chosen rows.
    const auto [first, last] = selection_;
    // The view selects whole rows, so the click has just selected the header row; this replaces it
    // with the rows chosen before.
    SelectRows(first, last);
    return;
  }
  if (row > 0) selection_ = selectedRows();
}

excel::ImportChoice TImportXL::Choice() const {
  excel::ImportChoice choice;
  choice.link = linkText();
  choice.grid = grid_;
  choice.firstRow = selection_.first;
  choice.lastRow = selection_.second;
  choice.unitSize = dceCustomUnits_->NumValue();
  return choice;
}

void TImportXL::accept() {
  // Each failed check shows one message and returns before DialogBase::accept(), which keeps the
  // dialog open.
  if (selection_.first < 1 || !grid_) return MessageInformation(kMsgNoRows);
  const excel::ImportGrid& grid = *grid_;
  // TagColumn() gives 0 when no column has the tag; column 0 itself can not carry one.
  if (excel::TagColumn(grid, "hdim") == 0) return MessageInformation(kMsgNoHdim);
  if (excel::TagColumn(grid, "vdim") == 0) return MessageInformation(kMsgNoVdim);
  if (excel::TagColumn(grid, "nbr") == 0 && excel::TagColumn(grid, "name") == 0)
    return MessageInformation(kMsgNoName);
  // Tags of the user fields whose cells RowProblem() is to check as numbers: deleted fields, text
  // fields and area fields are left out.
  std::vector<std::string> numeric;
  if (const model::UserFieldDefList* fields = model::CurrentUserFields())
    for (const model::UserFieldDef& def : fields->items)
      if (!def.deleted && def.numeric != model::UserFieldType::str &&
          def.numeric != model::UserFieldType::area)
        numeric.push_back(def.tag);
  for (int r = selection_.first; r <= selection_.second; ++r)
    if (const auto problem = excel::RowProblem(grid, r, numeric))
      return MessageInformation(kMsgExcelFailed, {*problem});
  // Saved only once the checks have passed, so a refused or cancelled import leaves the stored
  // layer choice as it was.
  model::SaveLabelLayerChoice(ReadLabelLayerChoice(*cbLblLyr_, *edLyrIx_));
  DialogBase::accept();
}

std::optional<excel::ImportChoice> RunImportDialog(excel::ExcelContext& context,
                                                   const std::string& fullPath,
                                                   const std::string& compactedPath) {
  if (!EnsureApplication()) return std::nullopt;
  try {
    TImportXL dialog(context.workbook, fullPath, compactedPath);
    if (dialog.RunModal() != QDialog::Accepted) return std::nullopt;
    // The choice shares ownership of the grid, so the grid outlives the dialog that is destroyed
    // here.
    return dialog.Choice();
  } catch (const automation::AutomationError& e) {
    MessageInformation(kMsgExcelFailed, {e.what()});
    return std::nullopt;
  }
}

}  // namespace arvena::ui
