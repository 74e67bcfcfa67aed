/*
 * Lets the user edit the stored defaults for Excel exports in a modal dialog.
 * ExcelDefaultsDialog() loads them, passes them to SetDefaults(), and after OK stores what
 * Defaults() reads back from the widgets; after a cancel nothing is stored. Between those two
 * calls the widgets are the only copy of the edited values. accept() stands before the store and
 * holds back a row count that does not read as a number.
 */
#include "macro/ui/excel_defaults_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "macro/host/host_paths.h"
#include "macro/host/message_box.h"
#include "macro/model/settings.h"
#include "macro/ui/column_map_grid.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/file_dialog.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

constexpr int kOkLabel = 101;
constexpr int kCancelLabel = 102;

}  // namespace

TFmExcelDefaults::TFmExcelDefaults(QWidget* parent)
    : DialogBase(QStringLiteral("TFmExcelDefaults"), parent) {
  setWindowTitle(QStringLiteral("Excel Defaults"));
  auto* fileLabel = AddControl(new QLabel(QStringLiteral("Template workbook"), this),
                               QStringLiteral("lblFileName"));
  fileName_ = AddControl(new QLineEdit(this), QStringLiteral("edFileName"));
  fileName_->setToolTip(QStringLiteral("New excel files will be created by copying this file"));
  auto* browse =
      AddControl(new QPushButton(QStringLiteral("..."), this), QStringLiteral("btnBrowse"));
  auto* rowsLabel =
      AddControl(new QLabel(QStringLiteral("Rows to leave above exported data"), this),
                 QStringLiteral("lblRowsAbove"));
  rowsAbove_ = AddControl(new TDcadNumericEdit(this), QStringLiteral("DcadNumericEdit1"));
  rowsAbove_->SetNumberType(NumType::IntegerNum);
  rowsAbove_->SetAllowNegative(false);
  rowsAbove_->setMaximumWidth(80);
  map_ = AddControl(new ColumnMapGrid(this), QStringLiteral("sgColMapping"));
  QDialogButtonBox* buttons = AddOkCancel();
  // Control() finds the buttons by name, so AddOkCancel() has to make them first.
  CaptionFromLabel(Control(QStringLiteral("btnOK")), kOkLabel);
  CaptionFromLabel(Control(QStringLiteral("btnCancel")), kCancelLabel);

  auto* form = new QGridLayout;
  form->addWidget(fileLabel, 0, 0);
  form->addWidget(fileName_, 0, 1);
  form->addWidget(browse, 0, 2);
  form->addWidget(rowsLabel, 1, 0);
  form->addWidget(rowsAbove_, 1, 1, Qt::AlignLeft);
  form->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(map_);
  layout->addWidget(buttons);
  // The height comes from the size hint, which counts the rows only once the layouts above are in
  // place.
  resize(640, sizeHint().height());
  // The local button pointer hides the method of the same name, so the call needs this-> to reach
  // browse().
  connect(browse, &QPushButton::clicked, this, [this] { this->browse(); });
}

void TFmExcelDefaults::SetDefaults(const excel::ExcelDefaults& defaults) {
  fileName_->setText(QString::fromStdString(defaults.templatePath));
  rowsAbove_->SetIntValue(defaults.rowsAbove);
  map_->SetCells(defaults.map);
}

// Relies on accept() having checked the row count. The braces fill ExcelDefaults by position, so
// their order must follow its members.
excel::ExcelDefaults TFmExcelDefaults::Defaults() {
  return {fileName_->text().toStdString(), rowsAbove_->IntValue(), map_->Cells()};
}

// The file dialog starts at the stored template (the drawings folder when none is stored); a
// folder or file name typed into the box wins over the stored one.
void TFmExcelDefaults::browse() {
  namespace fs = std::filesystem;
  // An empty setting must not go through ExpandTemplatePath() here; the drawings path stands in
  // for it.
  const std::string stored = model::GetSvdStr(excel::kTemplateSetting, std::string_view()).empty()
                                 ? HostPath(path_drawings)
                                 : excel::ExpandTemplatePath(model::GetSvdStr(
                                       excel::kTemplateSetting, std::string_view()));
  fs::path start(stored);
  const fs::path typed(fileName_->text().toStdString());
  std::string folder = start.parent_path().string();
  std::string name = start.filename().string();
  // Folder and name are replaced separately. With C:\T\a.xls stored, typing b.xls gives folder
  // C:\T and name b.xls, while typing D:\X\b.xls replaces both. An empty box replaces neither.
  if (typed.has_parent_path()) folder = typed.parent_path().string();
  if (typed.has_filename()) name = typed.filename().string();
  FileRequest request;
  request.title = "Template Workbook";
  request.filter = "Excel Files (*.xls *.xlsx)";
  request.folder = folder;
  request.name = name;
  request.mustExist = true;
  if (auto chosen = AskForFile(this, request)) fileName_->setText(QString::fromStdString(*chosen));
}

void TFmExcelDefaults::accept() {
  if (!rowsAbove_->valid()) {
    ShowErrorBox("\"" + rowsAbove_->text().toStdString() +
                 "\" is not a valid value for the rows to leave above.");
    return;
  }
  DialogBase::accept();
}

// Qt needs its application object before the first widget is built, so EnsureApplication() comes
// before the dialog.
void ExcelDefaultsDialog() {
  if (!EnsureApplication()) return;
  TFmExcelDefaults dialog;
  dialog.SetDefaults(excel::LoadExcelDefaults());
  if (dialog.RunModal() != QDialog::Accepted) return;
  excel::StoreExcelDefaults(dialog.Defaults());
}

}  // namespace arvena::ui
