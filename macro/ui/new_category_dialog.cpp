/*
 * Builds the form on which the user confirms a new category, checks it on OK and turns the
 * controls back into a NewCategoryForm. The constructor fills the controls from a copy of the
 * proposal, accept refuses to close while something in use cannot be read, and Result lays the
 * edits over that copy. DialogNewCategoryPrompt ties these together and overwrites the caller's
 * form only after OK. Values the user did not touch, or that the chosen ceiling type does not use,
 * come back as they were proposed.
 */
#include "macro/ui/new_category_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "macro/host/host_api.h"
#include "macro/model/categories.h"
#include "macro/ui/byte_limit.h"
#include "macro/ui/colour_panel.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/field_edit.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

using model::UserFieldType;

constexpr int kFlatCeilingLabel = 124;
constexpr int kFromModelLabel = 125;
constexpr int kFirstPaletteColour = 1;
constexpr int kLastPaletteColour = 255;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TfNewCategory::TfNewCategory(const model::NewCategoryForm& form, QWidget* parent)
    : DialogBase(QStringLiteral("TfNewCategory"), parent), form_(form) {
  setWindowTitle(QStringLiteral("New Category from Excel File"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout();
  layout->addLayout(top);

  name_ = AddControl(new QLineEdit(q(form.name), this), QStringLiteral("edName"));
  LimitToBytes(name_, static_cast<int>(model::kCategoryNameMax));
  top->addRow(AddControl(new QLabel(QStringLiteral("Name"), this), QStringLiteral("lblName")),
              name_);

  fill_ = AddControl(new QCheckBox(QStringLiteral("Use Solid Fill"), this),
                     QStringLiteral("chbSolidFill"));
  fill_->setChecked(form.fill);
  top->addRow(QString(), fill_);

  auto* colourRow = new QHBoxLayout();
  colour_ = AddControl(new QSpinBox(this), QStringLiteral("speColour"));
  colour_->setRange(kFirstPaletteColour, kLastPaletteColour);
  // A proposed colour outside the palette is shown at the nearest end, so 0 shows as 1 and 300 as
  // 255. This runs before the signal is connected, so colourChanged_ stays false and Result still
  // returns the original 0 or 300.
  colour_->setValue(std::clamp(form.colour, kFirstPaletteColour, kLastPaletteColour));
  swatch_ = AddControl(new QFrame(this), QStringLiteral("pnlColour"));
  swatch_->setFixedSize(48, 20);
  swatch_->setFrameShape(QFrame::Box);
  colourRow->addWidget(colour_);
  colourRow->addWidget(swatch_);
  colourRow->addStretch();
  top->addRow(AddControl(new QLabel(QStringLiteral("Colour"), this), QStringLiteral("lblColour")),
              colourRow);
  connect(colour_, &QSpinBox::valueChanged, this, [this] {
    colourChanged_ = true;
    showColour();
  });
  showColour();

  auto* ceiling =
      AddControl(new QGroupBox(QStringLiteral("Ceiling"), this), QStringLiteral("gbCeiling"));
  auto* ceilingLayout = new QFormLayout(ceiling);
  ceilingType_ = AddControl(new QComboBox(this), QStringLiteral("cbCeilingType"));
  ceilingType_->addItems({QStringLiteral("Flat Ceiling"), QStringLiteral("From Model")});
  ItemCaptionsFromLabels(ceilingType_, {kFlatCeilingLabel, kFromModelLabel});
  // Index 0 is flat and 1 is from the model. A proposed type other than Custom shows as flat, and
  // Result tells the two apart by the same index.
  ceilingType_->setCurrentIndex(form.ceiling.type == model::CeilingTypes::Custom ? 1 : 0);
  height_ = AddControl(new TDcadNumericEdit(this), QStringLiteral("dcCeilingHeight"));
  height_->SetAllowNegative(false);
  height_->SetNumValue(form.ceiling.height);
  useZ_ =
      AddControl(new QCheckBox(QStringLiteral("Use Z Settings"), this), QStringLiteral("chbUseZ"));
  useZ_->setChecked(form.ceiling.useZ);
  ceilingLayout->addRow(ceilingType_);
  ceilingLayout->addRow(AddControl(new QLabel(QStringLiteral("Ceiling Height"), this),
                                   QStringLiteral("lblCeilingHeight")),
                        height_);
  ceilingLayout->addRow(QString(), useZ_);
  // The height can be typed only for a flat ceiling that does not use the Z settings. From Model
  // disables the height and the check box, but leaves the tick as it is, so going back to flat
  // restores the earlier state. The call after the connections sets the first state, since the
  // values above were filled in before the signals were connected.
  const auto enableHeight = [this] {
    const bool flat = ceilingType_->currentIndex() == 0;
    useZ_->setEnabled(flat);
    height_->setEnabled(flat && !useZ_->isChecked());
  };
  connect(ceilingType_, &QComboBox::currentIndexChanged, this, enableHeight);
  connect(useZ_, &QCheckBox::toggled, this, enableHeight);
  enableHeight();
  layout->addWidget(ceiling);

  if (!form.rows.empty()) {
    auto* fields = AddControl(new QGroupBox(QStringLiteral("User Fields"), this),
                              QStringLiteral("gbUserFields"));
    auto* grid = new QGridLayout(fields);
    grid->setColumnStretch(2, 1);
    int n = 0;
    // Control names count from 1 (lblField1, chbDefault1, dceField1) while grid rows count from 0,
    // hence n - 1 below.
    for (const model::NewCategoryForm::FieldRow& r : form.rows) {
      ++n;
      auto* label = AddControl(new QLabel(q(r.def.desc.empty() ? r.def.tag : r.def.desc), this),
                               QStringLiteral("lblField%1").arg(n));
      auto* useDefault = AddControl(new QCheckBox(QStringLiteral("Use Default"), this),
                                    QStringLiteral("chbDefault%1").arg(n));
      auto* value = AddControl(new TDcadEdit(this), QStringLiteral("dceField%1").arg(n));
      value->SetNumberType(FieldEditKind(r.def.numeric));
      value->setMinimumWidth(140);
      ShowFieldValue(*value, r.useDefault ? model::DefaultValueOf(r.def) : r.value);
      useDefault->setChecked(r.useDefault);
      value->setEnabled(!r.useDefault);
      // Keeping the default shows it; typing a value starts from what was shown.
      const model::UserFieldDef def = r.def;
      connect(useDefault, &QCheckBox::toggled, this, [value, def](bool on) {
        if (on) ShowFieldValue(*value, model::DefaultValueOf(def));
        value->setEnabled(!on);
      });
      grid->addWidget(label, n - 1, 0);
      grid->addWidget(useDefault, n - 1, 1);
      grid->addWidget(value, n - 1, 2);
      // rows_ keeps the order of form.rows; Result pairs the two by index, so a field must not be
      // skipped in this loop.
      rows_.push_back({useDefault, value});
    }
    layout->addWidget(fields);
  }

  layout->addWidget(AddOkCancel());
  adjustSize();
}

void TfNewCategory::showColour() {
  const QColor c = HostScreenColour(colour_->value());
  swatch_->setStyleSheet(
      QStringLiteral("QFrame { background-color: %1; border: 1px solid gray; }").arg(c.name()));
}

// Checks run from top to bottom and stop at the first failure, leaving the dialog open with the
// focus there. Boxes that are switched off are not checked: a height that does not read is no
// obstacle once From Model is chosen, nor is a field value while its default is kept.
void TfNewCategory::accept() {
  if (name_->text().trimmed().isEmpty()) {
    name_->setFocus();
    return;
  }
  if (height_->isEnabled() && !height_->valid()) {
    height_->setFocus();
    return;
  }
  for (const Row& r : rows_) {
    if (!r.useDefault->isChecked() && !r.value->valid()) {
      r.value->setFocus();
      return;
    }
  }
  DialogBase::accept();
}

// Starts from the stored proposal, so whatever has no control, such as the field definitions,
// passes through unchanged.
model::NewCategoryForm TfNewCategory::Result() const {
  model::NewCategoryForm f = form_;
  f.name = name_->text().toStdString();
  f.fill = fill_->isChecked();
  // Taken from the spin box only after a change, because the box may show a clamped number instead
  // of the proposed one.
  if (colourChanged_) f.colour = colour_->value();
  const bool fromModel = ceilingType_->currentIndex() == 1;
  f.ceiling.type = fromModel ? model::CeilingTypes::Custom : model::CeilingTypes::flat;
  f.ceiling.useZ = !fromModel && useZ_->isChecked();
  // A height that is not in use goes back to the proposed one. With 2400 proposed, typing 2600 and
  // then choosing From Model returns 2400; staying on flat without Z returns 2600.
  f.ceiling.height = fromModel || f.ceiling.useZ ? form_.ceiling.height : height_->NumValue();
  // The rows were made from the same form, so both sizes agree; the double bound keeps the index
  // inside both vectors. With the default kept, the value is set to the default too, so the row
  // does not carry an old value beside its flag.
  for (std::size_t i = 0; i < rows_.size() && i < f.rows.size(); ++i) {
    model::NewCategoryForm::FieldRow& row = f.rows[i];
    row.useDefault = rows_[i].useDefault->isChecked();
    if (row.useDefault)
      row.value = model::DefaultValueOf(row.def);
    else
      row.value.value = FieldValueOf(*rows_[i].value, row.def).value;
  }
  return f;
}

// Each false return leaves the form untouched: no application that can show widgets, or a dialog
// closed without OK. EnsureApplication must come first, since the constructor of TfNewCategory
// already creates widgets.
bool DialogNewCategoryPrompt::confirm(model::NewCategoryForm& form) {
  if (!EnsureApplication()) return false;
  TfNewCategory dlg(form);
  if (dlg.RunModal() != QDialog::Accepted) return false;
  form = dlg.Result();
  return true;
}

void InstallNewCategoryPrompt() {
  // Static, so that the pointer handed to the model stays good after this function returns.
  static DialogNewCategoryPrompt prompt;
  model::SetNewCategoryPrompt(&prompt);
}

}  // namespace arvena::ui
