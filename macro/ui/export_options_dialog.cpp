/*
 * Asks how an export to a chosen workbook should be done. The caller first runs SetExportFile(),
 * which fills the sheet list, column map and row count from the workbook; only if that succeeds
 * does it show the dialog, and after OK it reads the choices through the getters. Apart from the
 * file name, the choices live in the widgets, so the getters must be called while the dialog
 * object still exists.
 */
#include "macro/ui/export_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "macro/excel/export_options.h"
#include "macro/host/message_box.h"
#include "macro/host/message_files.h"
#include "macro/ui/column_map_grid.h"
#include "macro/ui/dcad_edit.h"

namespace arvena::ui {

namespace {

// Looked up with MessageText(), while the label numbers below go to CaptionFromLabel(); the two
// kinds are not interchangeable.
constexpr int kCaptionMessage = 123;
constexpr int kSheetLabel = 334;
constexpr int kReplaceLabel = 335;
constexpr int kAddAfterLabel = 336;
constexpr int kRowsAboveLabel = 337;
constexpr int kUpdateLinksLabel = 338;
constexpr int kOkLabel = 101;
constexpr int kCancelLabel = 102;

}  // namespace

TfmExportOptions::TfmExportOptions(QWidget* parent)
    : DialogBase(QStringLiteral("TfmExportOptions"), parent) {
  setWindowTitle(QStringLiteral("Export Options"));
  auto* sheetLabel = AddControl(new QLabel(this), QStringLiteral("lblSheet"));
  CaptionFromLabel(sheetLabel, kSheetLabel);
  sheets_ = AddControl(new QComboBox(this), QStringLiteral("cbSheets"));
  sheets_->setEditable(true);
  // A typed sheet name stays in the edit line and is not added to the list. SheetName() reads the
  // current text, so it returns a typed name as well as a picked one.
  sheets_->setInsertPolicy(QComboBox::NoInsert);
  sheets_->setMinimumWidth(200);
  replace_ = AddControl(new QCheckBox(this), QStringLiteral("chbReplace"));
  CaptionFromLabel(replace_, kReplaceLabel);
  addAfter_ = AddControl(new QCheckBox(this), QStringLiteral("chbAddAfter"));
  CaptionFromLabel(addAfter_, kAddAfterLabel);
  auto* rowsLabel = AddControl(new QLabel(this), QStringLiteral("lblRowsAbove"));
  CaptionFromLabel(rowsLabel, kRowsAboveLabel);
  rowsAbove_ = AddControl(new TDcadNumericEdit(this), QStringLiteral("dceRowsAbove"));
  rowsAbove_->SetNumberType(NumType::IntegerNum);
  rowsAbove_->SetAllowNegative(false);
  rowsAbove_->setMaximumWidth(80);
  updateLinks_ = AddControl(new QCheckBox(this), QStringLiteral("chbUpdateLinks"));
  CaptionFromLabel(updateLinks_, kUpdateLinksLabel);
  map_ = AddControl(new ColumnMapGrid(this), QStringLiteral("sgColMapping"));
  QDialogButtonBox* buttons = AddOkCancel();
  CaptionFromLabel(Control(QStringLiteral("btnOK")), kOkLabel);
  CaptionFromLabel(Control(QStringLiteral("btnCancel")), kCancelLabel);

  auto* form = new QGridLayout;
  form->addWidget(sheetLabel, 0, 0);
  form->addWidget(sheets_, 0, 1);
  form->addWidget(replace_, 1, 0, 1, 3);
  form->addWidget(addAfter_, 2, 0, 1, 3);
  form->addWidget(rowsLabel, 3, 0);
  form->addWidget(rowsAbove_, 3, 1, Qt::AlignLeft);
  form->addWidget(updateLinks_, 4, 0, 1, 3);
  // The empty third column takes the spare width, which keeps the sheet box and the row box next
  // to their labels.
  form->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(map_);
  layout->addWidget(buttons);
  resize(640, sizeHint().height());
}

// The title and file_ are set before the workbook is prepared, so FileName() gives the new file
// even after a failure. The sheets, map and row count are then left as they were.
bool TfmExportOptions::SetExportFile(const std::string& file) {
  setWindowTitle(QString::fromStdString(MessageText(kCaptionMessage) + " " + file));
  file_ = file;
  const auto options = excel::PrepareExportOptions(file);
  if (!options) return false;
  // Emptied first, so that a second call does not append to the sheets of an earlier workbook.
  sheets_->clear();
  for (const std::string& s : options->sheets) sheets_->addItem(QString::fromStdString(s));
  // The map shown below belongs to the first sheet, so that sheet is the one selected. Nothing in
  // this class reloads the map when another sheet is picked.
  if (sheets_->count() > 0) sheets_->setCurrentIndex(0);
  map_->SetCells(options->map);
  rowsAbove_->SetIntValue(options->rowsAbove);
  return true;
}

std::string TfmExportOptions::SheetName() const {
  return sheets_->currentText().toStdString();
}

int TfmExportOptions::RowsAbove() {
  return rowsAbove_->IntValue();
}

bool TfmExportOptions::DeleteReplace() const {
  return replace_->isChecked();
}

bool TfmExportOptions::AfterLast() const {
  return addAfter_->isChecked();
}

bool TfmExportOptions::UpdateLinks() const {
  return updateLinks_->isChecked();
}

std::vector<std::string> TfmExportOptions::Map() const {
  return map_->Cells();
}

// Returning without the base call keeps the dialog open, so a caller that waits for Accepted reads
// RowsAbove() only after this check has passed.
void TfmExportOptions::accept() {
  if (!rowsAbove_->valid()) {
    ShowErrorBox("\"" + rowsAbove_->text().toStdString() +
                 "\" is not a valid value for the rows to leave above.");
    return;
  }
  DialogBase::accept();
}

}  // namespace arvena::ui
