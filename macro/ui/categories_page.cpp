/*
 * Shows one category of a working copy and lets its defaults be changed after Edit or Add is
 * pressed. A change in the combo box runs choose, which stores the fill and ceiling of the
 * category being left, finds the new one and hands it to show; show fills the controls, locks them
 * and rebuilds the user field rows. Row i of the combo box stands for item i of categories_, and
 * prevCatNdx_ is that shared index. Load must come first, and Validate before Write, which does
 * not check the values itself.
 */
#include "macro/ui/categories_page.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/host_version.h"
#include "macro/host/message_box.h"
#include "macro/host/process_state.h"
#include "macro/ui/byte_limit.h"
#include "macro/ui/ceiling_options.h"
#include "macro/ui/colour_panel.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/field_edit.h"
#include "macro/ui/modal.h"

namespace arvena::ui {
namespace {

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Expects a colour component from 0 to 255; higher bits would be dropped.
std::uint8_t byteOf(int v) {
  return static_cast<std::uint8_t>(v);
}

}  // namespace

CategoriesPage::CategoriesPage(DialogBase& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  auto* lblCat = dialog.AddControl(new QLabel(QStringLiteral("Category"), this),
                                   QStringLiteral("lblCatCategory"));
  dialog.CaptionFromLabel(lblCat, 113);
  cbCategory_ = dialog.AddControl(new QComboBox(this), QStringLiteral("cbCategory"));
  cbCategory_->setEditable(true);
  // Pressing Enter must not add a row of its own, or the combo rows would no longer match the
  // items of categories_.
  cbCategory_->setInsertPolicy(QComboBox::NoInsert);
  // The line edit exists because the box was made editable above; LimitToBytes ignores a null one.
  LimitToBytes(cbCategory_->lineEdit(), static_cast<int>(model::kCategoryNameMax));
  cbCategory_->setMinimumContentsLength(20);
  btnCategoryMaintain_ = dialog.AddControl(new QPushButton(QStringLiteral("Edit"), this),
                                           QStringLiteral("btnCategoryMaintain"));
  auto* top = new QHBoxLayout;
  top->addWidget(lblCat);
  top->addWidget(cbCategory_);
  top->addWidget(btnCategoryMaintain_);
  top->addStretch();

  pCatDefaults_ = dialog.AddControl(new QGroupBox(QStringLiteral("Category Defaults"), this),
                                    QStringLiteral("pCatDefaults"));
  dialog.CaptionFromLabel(pCatDefaults_, 290);
  chbCatSolidFill_ = dialog.AddControl(new QCheckBox(QStringLiteral("Solid Fill"), pCatDefaults_),
                                       QStringLiteral("chbCatSolidFill"));
  pCatColour_ = dialog.AddControl(new QPushButton(pCatDefaults_), QStringLiteral("pCatColour"));
  lblOpacity_ = dialog.AddControl(new QLabel(QStringLiteral("Opacity"), pCatDefaults_),
                                  QStringLiteral("lblOpacity"));
  speOpacity_ = dialog.AddControl(new QSpinBox(pCatDefaults_), QStringLiteral("speOpacity"));
  speOpacity_->setRange(1, 100);
  lblPct_ =
      dialog.AddControl(new QLabel(QStringLiteral("%"), pCatDefaults_), QStringLiteral("lblPct"));
  auto* pCatCeiling = dialog.AddControl(new QWidget(pCatDefaults_), QStringLiteral("pCatCeiling"));
  ceiling_ = new TfCeilingOptions(dialog, pCatCeiling);
  auto* c = new QVBoxLayout(pCatCeiling);
  c->setContentsMargins(0, 0, 0, 0);
  c->addWidget(ceiling_);

  auto* fields = new QScrollArea(pCatDefaults_);
  dialog.AddControl(fields, QStringLiteral("sbCatUserFields"));
  fields->setWidgetResizable(true);
  rowsInner_ = new QWidget(fields);
  rowsGrid_ = new QGridLayout(rowsInner_);
  rowsGrid_->setVerticalSpacing(2);
  const std::pair<const char*, std::pair<const char*, int>> heads[] = {
      {"lblCatFieldName", {"Field", 291}},
      {"lblCatUseDefault", {"Use Default", 144}},
      {"lblCatValue", {"Value", 145}}};
  int column = 0;
  for (const auto& [name, what] : heads) {
    auto* l = dialog.AddControl(new QLabel(QString::fromLatin1(what.first), rowsInner_),
                                QString::fromLatin1(name));
    dialog.CaptionFromLabel(l, what.second);
    rowsGrid_->addWidget(l, 0, column == 0 ? 0 : column, 1, column == 0 ? 1 : 1);
    ++column;
  }
  // A stretch far below the field rows takes up the spare height, so that the rows stay together
  // at the top.
  rowsGrid_->setRowStretch(1000, 1);
  fields->setWidget(rowsInner_);
  auto* lblFields =
      dialog.AddControl(new QLabel(QStringLiteral("User Defined Fields"), pCatDefaults_),
                        QStringLiteral("lblCatUserDefinedFields"));
  dialog.CaptionFromLabel(lblFields, 129);

  auto* fill = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{chbCatSolidFill_, pCatColour_, lblOpacity_,
                                                    speOpacity_, lblPct_})
    fill->addWidget(w);
  fill->addStretch();
  auto* grid = new QGridLayout(pCatDefaults_);
  grid->addLayout(fill, 0, 0);
  grid->addWidget(pCatCeiling, 1, 0);
  grid->addWidget(lblFields, 0, 1);
  grid->addWidget(fields, 1, 1, 2, 1);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pCatDefaults_, 1);

  opacityShown_ = HostHasFillOpacity();
  // Picking a row can raise both this signal and editTextChanged, so choose may run twice. The
  // second run stores nothing, because show has locked the defaults by then.
  connect(cbCategory_, &QComboBox::currentIndexChanged, this, [this] { choose(); });
  connect(cbCategory_, &QComboBox::editTextChanged, this, [this] { choose(); });
  connect(btnCategoryMaintain_, &QPushButton::clicked, this, [this] { maintain(); });
  connect(chbCatSolidFill_, &QCheckBox::toggled, this, [this] { showFill(); });
  connect(pCatColour_, &QPushButton::clicked, this, [this] { pickColour(); });
  // Opacity goes straight into the working copy, because UpdateCategoryCeiling is not given it
  // when the category is left or written.
  connect(speOpacity_, &QSpinBox::editingFinished, this, [this] {
    if (model::CategoryDef* cat = shown()) {
      cat->Standard.FillOpacity = model::OpacityFromPercent(speOpacity_->value());
      cat->Standard.DoFill = true;
      cat->updated = true;
    }
  });
}

// The category at prevCatNdx_, or null when no category is shown. The pointer leads into
// categories_.items, so it must be fetched again after the list has been replaced or has grown.
model::CategoryDef* CategoriesPage::shown() {
  if (prevCatNdx_ < 0 || prevCatNdx_ >= static_cast<int>(categories_.items.size())) return nullptr;
  return &categories_.items[static_cast<std::size_t>(prevCatNdx_)];
}

void CategoriesPage::Load(const model::CategoryList& categories,
                          const model::UserFieldDefList& defs, int index) {
  categories_ = categories;
  defs_ = defs;
  // Refilling the box would otherwise run choose against a half-filled list; show is called once
  // at the end instead.
  const QSignalBlocker quiet(cbCategory_);
  cbCategory_->clear();
  for (const model::CategoryDef& cat : categories_.items)
    cbCategory_->addItem(qs(cat.Standard.name));
  // A stored index that no longer fits the list counts as none: with 3 categories, index 3 becomes
  // -1.
  if (index < 0 || index >= cbCategory_->count()) index = -1;
  cbCategory_->setCurrentIndex(index);
  if (index < 0) {
    cbCategory_->setEditText({});
    // With no category to show, the colour and opacity are preset here for a category that may be
    // added later. The first recent fill colour is used, or the host's current colour when that
    // entry is 0.
    const std::int32_t recent = locals().FillColours[0];
    const std::int32_t colour = recent != 0 ? recent : host().PGSavevar()->color;
    colour_ = colour;
    PaintColourPanel(*pCatColour_, colour);
    // The spin box starts at 1, so a stored opacity that works out at 0 percent is shown as 1.
    speOpacity_->setValue(std::max(1, model::PercentFromOpacity(locals().Opacity)));
  }
  prevCatNdx_ = -1;
  show(index);
}

void CategoriesPage::choose() {
  // The category shown before keeps what its page shows.
  if (defaultsEnabled_ && shown())
    model::UpdateCategoryCeiling(categories_, prevCatNdx_, chbCatSolidFill_->isChecked(),
                                 ceiling_->Choice());
  const QString text = cbCategory_->currentText().trimmed();
  int index = -1;
  if (!text.isEmpty()) {
    index = cbCategory_->currentIndex();
    // While a name is typed the box can keep the index of the row picked last. After picking
    // "Office" and typing on to "Offices" the texts differ, so the name is looked up in the
    // catalogue; an unknown name gives -1.
    if (index < 0 || cbCategory_->itemText(index) != cbCategory_->currentText())
      index = model::FindCategoryByName(categories_, text.toStdString());
  }
  show(index);
}

// Shows the category at index, or the state for adding one when index is -1. In that state the
// fill, colour and opacity controls keep their last values, hidden, and maintain reads them for
// the new category.
void CategoriesPage::show(int index) {
  // The starting ceiling height is the host's wall height: a top of 10 over a base of 2 gives 8. A
  // flat ceiling replaces it with its own Height1 below.
  const double height = host().zhite() - host().zbase();
  ceiling_->SetHeights(height);
  // An empty name can be neither edited nor added, so the button goes away.
  const bool blank = cbCategory_->currentText().trimmed().isEmpty();
  btnCategoryMaintain_->setVisible(!blank);
  prevCatNdx_ = index;
  if (const model::CategoryDef* cat = shown()) {
    const model::CatStandardData& s = cat->Standard;
    ceiling_->SelectType(s.CeilingType);
    if (s.CeilingType == model::CeilingTypes::flat) ceiling_->SetHeights(s.Height1);
    ceiling_->SetUseZ(s.UseZHt);
    btnCategoryMaintain_->setText(QStringLiteral("Edit"));
    {
      // showFill runs further down, once the other controls are set, so the toggle need not
      // trigger it here.
      const QSignalBlocker quiet(chbCatSolidFill_);
      chbCatSolidFill_->setChecked(s.DoFill);
    }
    colour_ = s.FillColor;
    PaintColourPanel(*pCatColour_, s.FillColor);
    speOpacity_->setValue(std::max(1, model::PercentFromOpacity(s.FillOpacity)));
    pCatDefaults_->show();
  } else {
    btnCategoryMaintain_->setText(QStringLiteral("Add"));
    pCatDefaults_->hide();
  }
  showFill();
  // A category just shown is locked until maintain unlocks it, and while locked neither choose nor
  // Write takes over its fill, ceiling or field rows.
  enableDefaults(false);
  buildRows();
}

void CategoriesPage::showFill() {
  const bool fill = chbCatSolidFill_->isChecked();
  pCatColour_->setVisible(fill);
  for (QWidget* w : std::initializer_list<QWidget*>{lblOpacity_, speOpacity_, lblPct_})
    w->setVisible(fill && opacityShown_);
}

// Keeps the flag and the group box in step; choose, Validate and Write go by the flag.
void CategoriesPage::enableDefaults(bool on) {
  defaultsEnabled_ = on;
  pCatDefaults_->setEnabled(on);
}

// Serves both captions of the button: with no category shown it first creates one from the typed
// name, and in either case it then unlocks the defaults.
void CategoriesPage::maintain() {
  if (!shown()) {
    const std::string name = cbCategory_->currentText().trimmed().toStdString();
    if (name.empty()) return;
    const model::CeilingChoice choice = ceiling_->Choice();
    // colour_ is a host colour number, so it goes through its screen colour to reach the host's
    // RGB form.
    const QColor c = HostScreenColour(colour_);
    const std::int32_t colour =
        host().RGBtoDCADRGB(byteOf(c.red()), byteOf(c.green()), byteOf(c.blue()));
    const int index = model::CreateCategoryFromCeiling(
        categories_, name, chbCatSolidFill_->isChecked(), colour, &choice, speOpacity_->value());
    // The list is full; the page stays as it was, with the typed name still in the box.
    if (index < 0) {
      ShowErrorBox("No more categories can be made in this drawing.");
      return;
    }
    const QSignalBlocker quiet(cbCategory_);
    cbCategory_->clear();
    for (const model::CategoryDef& cat : categories_.items)
      cbCategory_->addItem(qs(cat.Standard.name));
    cbCategory_->setCurrentIndex(index);
    // The combo box is silenced, so show has to be called by hand. It locks the defaults, which is
    // why they are unlocked after it.
    show(index);
  }
  pCatDefaults_->show();
  enableDefaults(true);
}

void CategoriesPage::pickColour() {
  model::CategoryDef* cat = shown();
  if (!cat) return;
  std::int32_t chosen = 0;
  if (locals().CustomFillColours) {
    QColorDialog picker(HostScreenColour(cat->Standard.FillColor), this);
    picker.setObjectName(QStringLiteral("ColorDialog"));
    picker.setOption(QColorDialog::DontUseNativeDialog);
    if (ShowModal(picker) == QDialog::Accepted) {
      const QColor c = picker.currentColor();
      chosen = host().RGBtoDCADRGB(byteOf(c.red()), byteOf(c.green()), byteOf(c.blue()));
    }
  } else {
    const QColor c = HostScreenColour(cat->Standard.FillColor);
    chosen = host().GetColorIndex(
        host().getNearestColorPalleteIndex(byteOf(c.red()), byteOf(c.green()), byteOf(c.blue())));
  }
  // A cancelled dialog leaves chosen at 0, and the category and the panel stay untouched.
  if (chosen <= 0) return;
  cat->Standard.FillColor = chosen;
  cat->Standard.DoFill = true;
  // Marks the category as changed for SaveUpdatedCategories.
  cat->updated = true;
  chbCatSolidFill_->setChecked(true);
  colour_ = chosen;
  PaintColourPanel(*pCatColour_, chosen);
}

// Replaces the field rows with those of the category shown, or with none when there is no
// category. Qt takes a deleted widget out of its layout, so the grid needs no clearing of its own.
void CategoriesPage::buildRows() {
  for (DefaultRow& r : rows_) {
    delete r.useDefault;
    delete r.input;
  }
  rows_.clear();
  const model::CategoryDef* cat = shown();
  if (!cat) return;
  // Grid row 0 holds the headings. k counts just the fields that are not deleted, so of three
  // fields with the second deleted, the others get rows 1 and 2 and control names ending in 1 and
  // 2.
  int k = 1;
  for (const model::UserFieldDef& def : defs_.items) {
    if (def.deleted) continue;
    DefaultRow row{def, nullptr, nullptr};
    row.useDefault = dialog_.AddControl(new QCheckBox(qs(def.desc), rowsInner_),
                                        QStringLiteral("cbUserDefault%1").arg(k));
    row.input =
        dialog_.AddControl(new TDcadEdit(rowsInner_), QStringLiteral("dceUserFieldValue%1").arg(k));
    row.input->SetNumberType(FieldEditKind(def.numeric));
    row.input->SetAllowNegative(false);
    // No value of its own means that the category follows the field's default: the box is ticked
    // and the input hidden, but already filled with that default for when the tick is removed.
    const std::optional<model::UserFieldValue> own = model::ReadCategoryDefault(cat->num, def);
    ShowFieldValue(*row.input, own ? *own : model::DefaultValueOf(def));
    row.useDefault->setChecked(!own);
    row.useDefault->show();
    // Set by hand because the toggled signal is connected further down, after the box got its
    // first state.
    row.input->setVisible(own.has_value());
    rowsGrid_->addWidget(row.useDefault, k, 0, 1, 2);
    rowsGrid_->addWidget(row.input, k, 2);
    // The lambda copies this pointer, since row is a local that ends with each pass. With the
    // input as context object, the connection ends when the input is deleted.
    TDcadEdit* input = row.input;
    connect(row.useDefault, &QCheckBox::toggled, input,
            [input](bool on) { input->setVisible(!on); });
    rows_.push_back(row);
    ++k;
  }
}

bool CategoriesPage::Validate() {
  if (!defaultsEnabled_) return true;
  for (DefaultRow& r : rows_) {
    // Rows that use the default are skipped, as their hidden input will not be written.
    if (r.useDefault->isChecked() || r.input->valid()) continue;
    ShowErrorBox("\"" + r.input->text().toStdString() + "\" is not a valid value for " +
                 r.def.desc + ".");
    r.input->setFocus();
    return false;
  }
  return true;
}

void CategoriesPage::Write() {
  model::CategoryDef* cat = shown();
  // The fill and ceiling must reach the working copy before it is saved on the next step.
  if (defaultsEnabled_ && cat)
    model::UpdateCategoryCeiling(categories_, prevCatNdx_, chbCatSolidFill_->isChecked(),
                                 ceiling_->Choice());
  model::SaveUpdatedCategories(categories_);
  // Field values are written just for a category that was unlocked; one that was merely looked at
  // keeps its stored values.
  if (!defaultsEnabled_ || !cat) return;
  for (DefaultRow& r : rows_) {
    // Removing the stored value makes the category follow the field's default again, which
    // buildRows shows as a ticked box.
    if (r.useDefault->isChecked())
      model::DeleteCategoryDefault(cat->num, r.def.tag);
    else
      model::WriteCategoryDefault(cat->num, FieldValueOf(*r.input, r.def));
  }
}

}  // namespace arvena::ui
