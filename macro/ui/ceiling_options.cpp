/*
 * Builds the ceiling panel and moves a ceiling choice into and out of its controls. The
 * constructor creates the list, its two pages and the signal links; after that the list's current
 * index decides both the visible page and the type reported. SelectType, SetHeights and SetUseZ
 * write to the controls and Choice reads them back, so the controls themselves hold the choice and
 * no second copy has to be kept in step.
 */
#include "macro/ui/ceiling_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "macro/host/message_files.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/dialog_base.h"

namespace arvena::ui {

namespace {

constexpr int kFlatLabel = 124;
constexpr int kFromModelLabel = 125;

}  // namespace

TfCeilingOptions::TfCeilingOptions(DialogBase& dialog, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TfCeilingOptions"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  cbCeilingType_ = dialog.AddControl(new QComboBox(this), QStringLiteral("cbCeilingType"));
  cbCeilingType_->addItems({QStringLiteral("Flat Ceiling"), QStringLiteral("From Model")});
  // The labels follow the order of the entries added above: entry 0 takes kFlatLabel, entry 1
  // kFromModelLabel.
  dialog.ItemCaptionsFromLabels(cbCeilingType_, {kFlatLabel, kFromModelLabel});
  layout->addWidget(cbCeilingType_);

  pcCeiling_ = dialog.AddControl(new QStackedWidget(this), QStringLiteral("pcCeiling"));
  auto* flat = new QWidget(pcCeiling_);
  auto* flatLayout = new QGridLayout(flat);
  flatLayout->setContentsMargins(0, 0, 0, 0);
  auto* lblHeight =
      dialog.AddControl(new QLabel(QStringLiteral("Ceiling Height"), flat), "lblCeilingHeight");
  dcCeilingHeight_ =
      dialog.AddControl(new TDcadNumericEdit(flat), QStringLiteral("dcCeilingHeight"));
  dcCeilingHeight_->SetNumberType(NumType::Distance);
  dcCeilingHeight_->SetAllowNegative(false);
  chbUseZ_ = dialog.AddControl(new QCheckBox(QStringLiteral("Use Z Settings"), flat), "chbUseZ");
  flatLayout->addWidget(lblHeight, 0, 0);
  flatLayout->addWidget(dcCeilingHeight_, 0, 1);
  flatLayout->addWidget(chbUseZ_, 1, 0, 1, 2);
  pcCeiling_->addWidget(flat);

  auto* model = new QWidget(pcCeiling_);
  auto* modelLayout = new QVBoxLayout(model);
  modelLayout->setContentsMargins(0, 0, 0, 0);
  // The note is the hint of the label that also captions the list entry; a missing label or an
  // empty hint gives the built-in sentence.
  const std::optional<LabelEntry> entry = PlainCaption(kFromModelLabel);
  const QString note = entry && !entry->hint.empty()
                           ? QString::fromStdString(entry->hint)
                           : QStringLiteral(
                                 "The ceiling is taken from the 3D model above the "
                                 "space.");
  lblFromModel_ = dialog.AddControl(new QLabel(note, model), QStringLiteral("lblFromModel"));
  lblFromModel_->setWordWrap(true);
  modelLayout->addWidget(lblFromModel_);
  modelLayout->addStretch();
  pcCeiling_->addWidget(model);
  layout->addWidget(pcCeiling_);

  // List index and page index are the same number, so the pages must be added in the order of the
  // entries, flat first.
  connect(cbCeilingType_, &QComboBox::currentIndexChanged, pcCeiling_,
          &QStackedWidget::setCurrentIndex);
  // toggled comes only when the check state changes. The box starts unchecked and the height
  // enabled, so the two agree before the first signal.
  connect(chbUseZ_, &QCheckBox::toggled, dcCeilingHeight_,
          [this](bool on) { dcCeilingHeight_->setEnabled(!on); });
}

void TfCeilingOptions::SelectType(model::CeilingTypes type) {
  // Any type other than Custom selects the flat entry.
  cbCeilingType_->setCurrentIndex(type == model::CeilingTypes::Custom ? 1 : 0);
}

model::CeilingTypes TfCeilingOptions::Type() const {
  return cbCeilingType_->currentIndex() == 1 ? model::CeilingTypes::Custom
                                             : model::CeilingTypes::flat;
}

void TfCeilingOptions::SetHeights(double height) {
  dcCeilingHeight_->SetNumValue(height);
}

void TfCeilingOptions::SetUseZ(bool on) {
  chbUseZ_->setChecked(on);
}

model::CeilingChoice TfCeilingOptions::Choice() {
  model::CeilingChoice c;
  c.type = Type();
  // The height is read even when the model entry is selected or useZ is set.
  c.height = dcCeilingHeight_->NumValue();
  c.useZ = chbUseZ_->isChecked();
  return c;
}

}  // namespace arvena::ui
