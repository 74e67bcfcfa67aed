#include "macro/ui/contour_panel.h"

#include <QFormLayout>
#include <QHideEvent>
#include <QLabel>

#include "macro/host/process_state.h"
#include "macro/model/settings.h"
#include "macro/ui/dcad_edit.h"

namespace arvena::ui {

namespace {

constexpr int kLabelWallThickness = 120;

// The panel of this run. A plain pointer: a panel still open when the process ends is left to the
// window system rather than destroyed after the application object.
TfmContourParameters*& panel() {
  static TfmContourParameters* p = nullptr;
  return p;
}

TDcadNumericEdit* lengthEdit(QWidget* parent) {
  auto* e = new TDcadNumericEdit(parent);
  e->SetNumberType(NumType::Distance);
  e->SetAllowNegative(false);
  return e;
}

}  // namespace

TfmContourParameters::TfmContourParameters(QWidget* parent)
    : DialogBase(QStringLiteral("TfmContourParameters"), parent) {
  setWindowTitle(QStringLiteral("Contour Parameters"));
  setModal(false);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* form = new QFormLayout(this);
  auto* wallLabel = AddControl(new QLabel(QStringLiteral("Wall Thickness"), this),
                               QStringLiteral("lblWallThick"));
  CaptionFromLabel(wallLabel, kLabelWallThickness);
  dceWallThick_ = AddControl(lengthEdit(this), QStringLiteral("dceWallThick"));
  auto* openingLabel =
      AddControl(new QLabel(QStringLiteral("Max Opening"), this), QStringLiteral("lblMaxOpening"));
  dceMaxOpening_ = AddControl(lengthEdit(this), QStringLiteral("dceMaxOpening"));
  form->addRow(wallLabel, dceWallThick_);
  form->addRow(openingLabel, dceMaxOpening_);
  connect(dceWallThick_, &QLineEdit::editingFinished, this,
          &TfmContourParameters::wallThicknessLeft);
  connect(dceMaxOpening_, &QLineEdit::editingFinished, this, &TfmContourParameters::maxOpeningLeft);
}

void TfmContourParameters::LoadValues(const MacroLocals& l) {
  dceWallThick_->SetNumValue(l.ContourThick);
  dceMaxOpening_->SetNumValue(l.MaxOpening);
}

void TfmContourParameters::TakeValues(MacroLocals& l) {
  if (dceWallThick_->valid()) l.ContourThick = dceWallThick_->NumValue();
  if (dceMaxOpening_->valid()) l.MaxOpening = dceMaxOpening_->NumValue();
}

void TfmContourParameters::hideEvent(QHideEvent* event) {
  StorePosition();
  DialogBase::hideEvent(event);
}

void TfmContourParameters::wallThicknessLeft() {
  if (!dceWallThick_->valid()) return;
  locals().ContourThick = dceWallThick_->NumValue();
  model::SaveRl("QvzrWllThick", locals().ContourThick);
}

void TfmContourParameters::maxOpeningLeft() {
  if (!dceMaxOpening_->valid()) return;
  locals().MaxOpening = dceMaxOpening_->NumValue();
  model::SaveRl("QvzrMaxOpeng", locals().MaxOpening);
}

void ShowContourPanel(bool wanted) {
  auto& p = panel();
  if (!wanted) {
    if (p && p->isVisible()) p->hide();
    return;
  }
  if (!p) {
    p = new TfmContourParameters();
    p->RestorePosition();
  }
  if (p->isVisible()) return;
  p->LoadValues(locals());
  p->show();
}

TfmContourParameters* ContourPanel() {
  return panel();
}

void CloseContourPanel() {
  auto& p = panel();
  if (!p) return;
  p->hide();
  delete p;
  p = nullptr;
}

}  // namespace arvena::ui
