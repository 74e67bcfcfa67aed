/*
 * Keeps one contour parameters window across calls and carries its two lengths between the boxes,
 * locals() and the stored settings. The process state owns a PanelHandle, the handle owns the
 * window, and the free functions reach it through panel(). ShowContourPanel makes the window on
 * the first request and afterwards hides or shows it, loading the current values before it shows
 * it. Typed and measured values go the other way, into locals() and then through SaveRl.
 */
#include "macro/ui/contour_panel.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "macro/geometry/rooms_in_window.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/model/settings.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

constexpr int kLabelWallThickness = 120;
constexpr int kLabelMeasure = 369;
constexpr int kMsgMeasured = 194;
constexpr int kMsgNoThickness = 195;
constexpr int kMsgNoOpening = 196;

// The process-wide handle of the panel: dropping it (the plug-in ends, or a new run starts)
// closes the window. A window the application has already taken down is left alone.
class PanelHandle final : public ModelessWindow {
 public:
  explicit PanelHandle(TfmContourParameters* w) : window_(w) {}
  ~PanelHandle() override {
    if (window_.isNull() || QCoreApplication::closingDown()) return;
    delete window_.data();
  }
  TfmContourParameters* window() const { return window_.data(); }

 private:
  // Turns null by itself when the window is destroyed elsewhere, so window() does not return a
  // dangling pointer and the destructor does not delete twice.
  QPointer<TfmContourParameters> window_;
};

TfmContourParameters* panel() {
  // The cast is unchecked: it relies on contourPanel holding nothing but a PanelHandle, which is
  // what ShowContourPanel stores.
  const auto* h = static_cast<const PanelHandle*>(processState().contourPanel.get());
  return h != nullptr ? h->window() : nullptr;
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
  // editingFinished comes on Enter or when the box loses focus, so a half-typed length is not
  // stored at each key.
  connect(dceWallThick_, &QLineEdit::editingFinished, this,
          &TfmContourParameters::wallThicknessLeft);
  connect(dceMaxOpening_, &QLineEdit::editingFinished, this, &TfmContourParameters::maxOpeningLeft);
  auto* measure =
      AddControl(new QPushButton(QStringLiteral("Measure"), this), QStringLiteral("btnMeasure"));
  CaptionFromLabel(measure, kLabelMeasure);
  form->addRow(measure);
  connect(measure, &QPushButton::clicked, this, &TfmContourParameters::MeasureInView);
}

void TfmContourParameters::MeasureInView() {
  Point centre{};
  host().view_getcurr(&centre);
  const auto window = geometry::ViewWindowAround(centre);
  // When no window can be formed round the centre, both values stay unset and the call ends with
  // the message for a missing thickness.
  const geometry::WallSettings measured =
      window ? geometry::MeasureWallsIn(*window) : geometry::WallSettings{};
  // A value measured is taken as one typed in; one that is not keeps its box as it is.
  if (measured.thickness) {
    // Each value is handled by itself, so a thickness is kept even when no opening was found.
    // Setting locals() also makes a later wallThicknessLeft see an unchanged value and store
    // nothing.
    locals().ContourThick = *measured.thickness;
    dceWallThick_->SetNumValue(*measured.thickness);
    model::SaveRl("QvzrWllThick", *measured.thickness);
  }
  if (measured.opening) {
    locals().MaxOpening = *measured.opening;
    dceMaxOpening_->SetNumValue(*measured.opening);
    model::SaveRl("QvzrMaxOpeng", *measured.opening);
  }
  // The thickness is checked first: when both values are missing, only its message is shown.
  if (!measured.thickness) {
    ShowErrorLine(kMsgNoThickness);
  } else if (!measured.opening) {
    ShowErrorLine(kMsgNoOpening);
  } else {
    // The texts are read back from the boxes, so the message shows the lengths formatted as the
    // boxes show them.
    ShowErrorLine(kMsgMeasured,
                  {dceWallThick_->text().toStdString(), dceMaxOpening_->text().toStdString()});
  }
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
  // Closing a visible window hides it too, so this one place stores the position for both cases.
  StorePosition();
  DialogBase::hideEvent(event);
}

// An invalid text returns early, leaving the last good thickness in locals() and in the settings.
void TfmContourParameters::wallThicknessLeft() {
  // Leaving a box whose value is the one in use (shown by LoadValues) keeps nothing.
  if (!dceWallThick_->valid() || dceWallThick_->NumValue() == locals().ContourThick) return;
  locals().ContourThick = dceWallThick_->NumValue();
  model::SaveRl("QvzrWllThick", locals().ContourThick);
}

void TfmContourParameters::maxOpeningLeft() {
  if (!dceMaxOpening_->valid() || dceMaxOpening_->NumValue() == locals().MaxOpening) return;
  locals().MaxOpening = dceMaxOpening_->NumValue();
  model::SaveRl("QvzrMaxOpeng", locals().MaxOpening);
}

void ShowContourPanel(bool wanted) {
  TfmContourParameters* p = panel();
  if (!wanted) {
    if (p != nullptr && p->isVisible()) p->hide();
    return;
  }
  if (p == nullptr) {
    // A widget cannot be constructed before the application object exists, so without one no panel
    // is made.
    if (!EnsureApplication()) return;
    p = new TfmContourParameters();
    // Reached only when panel() gave nothing; a handle whose window is already gone is replaced
    // here, and its null pointer makes its destructor do nothing.
    processState().contourPanel = std::make_unique<PanelHandle>(p);
    p->RestorePosition();
  }
  // A panel already on screen is not reloaded, so a value being typed is not overwritten.
  if (p->isVisible()) return;
  p->LoadValues(locals());
  p->show();
}

TfmContourParameters* ContourPanel() {
  return panel();
}

// Without a panel l is left as it is, so callers need not ask first whether one was made.
void TakeContourPanelValues(MacroLocals& l) {
  if (TfmContourParameters* p = panel()) p->TakeValues(l);
}

void LoadContourPanelValues(const MacroLocals& l) {
  if (TfmContourParameters* p = panel()) p->LoadValues(l);
}

void CloseContourPanel() {
  // Destroys the handle and with it the window; the next ShowContourPanel(true) makes a new one.
  processState().contourPanel.reset();
}

}  // namespace arvena::ui
