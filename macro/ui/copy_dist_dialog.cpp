/*
 * Asks for a copy distance and a destination layer in a modal dialog. The same plan displacement
 * is shown twice, as X and Y and as length and direction, and an edit to one pair recomputes the
 * other through lengthAndDirectionFromXY or xyFromLengthAndDirection, with recomputing_ stopping
 * one from setting off the other. Z stands apart from both pairs. AskCopyDistance gathers the
 * layer names, runs the dialog and writes the caller's value only after accept has found all five
 * boxes valid.
 */
#include "macro/ui/copy_dist_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

constexpr int kFormCaption = 100;
constexpr int kOkCaption = 101;
constexpr int kCancelCaption = 102;
constexpr int kInvertCaption = 103;
constexpr int kLayerCaption = 317;
constexpr int kMsgNoLayer = 96;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// The host's direction of (x, y) from the origin.
double directionOf(double x, double y) {
  const Point origin{};
  const Point to{x, y, 0};
  return host().angle(&origin, &to);
}

// The long names of the drawing's ordinary layers, in the drawing's order.
std::vector<std::string> ordinaryLayerNames() {
  std::vector<std::string> names;
  // Follows the host's layer chain to its nil address. A layer that cannot be read or is of
  // another kind is skipped without ending the walk.
  for (lgl_addr a = host().lyr_first(); !dcal::isNil(a); a = host().lyr_next(a)) {
    layer lyr{};
    if (!host().lyr_get(a, &lyr) || lyr.lyrkind != -1) continue;
    str255 name{};
    host().getLongLayerName(a, &name);
    names.push_back(dcal::str(name));
  }
  return names;
}

}  // namespace

TfmCopyDist::TfmCopyDist(const CopyDistance& value, const std::string& noLayer,
                         const std::vector<std::string>& layers, CopyDistFocus focus,
                         QWidget* parent)
    : DialogBase(QStringLiteral("TfmCopyDist"), parent) {
  setWindowTitle(QStringLiteral("Copy Distance"));
  CaptionFromLabel(this, kFormCaption);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  layout->addLayout(grid);

  auto* layerLabel =
      AddControl(new QLabel(QStringLiteral("Destination Layer"), this), QStringLiteral("lblLayer"));
  CaptionFromLabel(layerLabel, kLayerCaption);
  layer_ = AddControl(new QComboBox(this), QStringLiteral("cbLayer"));
  layer_->setEditable(true);
  // A typed name serves as the current text but is not added to the list.
  layer_->setInsertPolicy(QComboBox::NoInsert);
  layer_->addItem(q(noLayer));
  for (const std::string& name : layers) layer_->addItem(q(name));
  layer_->setCurrentIndex(0);
  // The box is editable, so this sets its text even when the name is not among the entries; Result
  // therefore reads the text and not the index.
  if (!value.layer.empty()) layer_->setCurrentText(q(value.layer));
  grid->addWidget(layerLabel, 0, 0);
  grid->addWidget(layer_, 0, 1, 1, 2);

  // Makes one grid row: label, box and, when invert is given, its button. name + 3 drops the "dce"
  // prefix, so "dceX" gets the label name "lblX"; a name must have at least those three
  // characters.
  const auto row = [&](int r, const char* name, const char* caption, const char* invert) {
    auto* edit = AddControl(new TDcadNumericEdit(this), QString::fromLatin1(name));
    edit->SetAllowNegative(true);
    edit->setMinimumWidth(140);
    grid->addWidget(AddControl(new QLabel(QString::fromLatin1(caption), this),
                               QStringLiteral("lbl") + QString::fromLatin1(name + 3)),
                    r, 0);
    grid->addWidget(edit, r, 1);
    if (invert) {
      auto* button = AddControl(new QPushButton(this), QString::fromLatin1(invert));
      // Keeps Enter from pressing an Invert button when the focus is on it or in a box, so that
      // key stays with the dialog's default button.
      button->setAutoDefault(false);
      button->setText(QStringLiteral("Invert"));
      CaptionFromLabel(button, kInvertCaption);
      grid->addWidget(button, r, 2);
    }
    return edit;
  };
  x_ = row(1, "dceX", "X", "btnInvertX");
  y_ = row(2, "dceY", "Y", "btnInvertY");
  z_ = row(3, "dceZ", "Z", "btnInvertZ");
  length_ = row(4, "dceD", "Distance", nullptr);
  direction_ = row(5, "dceA", "Angle", "btnInvertA");
  direction_->SetNumberType(NumType::DegMinSec);

  x_->SetNumValue(value.displacement.x);
  y_->SetNumValue(value.displacement.y);
  z_->SetNumValue(value.displacement.z);
  // Only X and Y count: a displacement of (3, 4, 7) shows the length 5.
  length_->SetNumValue(std::hypot(value.displacement.x, value.displacement.y));
  direction_->SetNumValue(directionOf(value.displacement.x, value.displacement.y));

  // Typing into one pair sets the other; leaving the length or direction does so as well.
  connect(x_, &QLineEdit::textEdited, this, [this] { lengthAndDirectionFromXY(); });
  connect(y_, &QLineEdit::textEdited, this, [this] { lengthAndDirectionFromXY(); });
  connect(length_, &QLineEdit::textEdited, this, [this] { xyFromLengthAndDirection(); });
  connect(direction_, &QLineEdit::textEdited, this, [this] { xyFromLengthAndDirection(); });
  connect(length_, &QLineEdit::editingFinished, this, [this] { xyFromLengthAndDirection(); });
  connect(direction_, &QLineEdit::editingFinished, this, [this] { xyFromLengthAndDirection(); });

  // Wires a button to replace its box's value v by v * factor + add, then refreshes the other
  // pair; fromXY names the pair that was changed. The buttons are looked up by name, so the rows
  // must exist already.
  const auto invert = [this](const char* button, TDcadNumericEdit* edit, double add, double factor,
                             bool fromXY) {
    connect(static_cast<QPushButton*>(Control(QString::fromLatin1(button))), &QPushButton::clicked,
            this, [this, edit, add, factor, fromXY] {
              const std::optional<double> typed = edit->TypedValue();
              if (!typed) return;
              const double v = *typed * factor + add;
              // Only the direction has a non-zero add, so only it is brought back into the host's
              // normal range of angles; lengths are set as computed.
              edit->SetNumValue(add != 0 ? host().angnormalize(v) : v);
              if (fromXY)
                lengthAndDirectionFromXY();
              else
                xyFromLengthAndDirection();
            });
  };
  invert("btnInvertX", x_, 0, -1, true);
  invert("btnInvertY", y_, 0, -1, true);
  invert("btnInvertZ", z_, 0, -1, true);
  // Half a turn reverses the displacement: length 5 at direction 0 is X 5, Y 0, and at direction
  // pi it becomes X -5, Y 0.
  invert("btnInvertA", direction_, std::numbers::pi, 1, false);

  QDialogButtonBox* buttons = AddOkCancel();
  CaptionFromLabel(Control(QStringLiteral("btnOK")), kOkCaption);
  CaptionFromLabel(Control(QStringLiteral("btnCancel")), kCancelCaption);
  layout->addWidget(buttons);

  // The box is only noted here; showEvent gives it the focus once the dialog is on screen.
  switch (focus) {
    case CopyDistFocus::Layer:
      firstFocus_ = layer_;
      break;
    case CopyDistFocus::Y:
      firstFocus_ = y_;
      break;
    case CopyDistFocus::Z:
      firstFocus_ = z_;
      break;
    case CopyDistFocus::Length:
      firstFocus_ = length_;
      break;
    case CopyDistFocus::Direction:
      firstFocus_ = direction_;
      break;
    case CopyDistFocus::X:
      firstFocus_ = x_;
      break;
  }
  adjustSize();
}

void TfmCopyDist::showEvent(QShowEvent* event) {
  DialogBase::showEvent(event);
  // Only the first showing sets the focus, so showing the dialog again does not take it from the
  // box in use.
  if (shown_) return;
  shown_ = true;
  firstFocus_->setFocus(Qt::OtherFocusReason);
}

void TfmCopyDist::lengthAndDirectionFromXY() {
  const std::optional<double> x = x_->TypedValue();
  const std::optional<double> y = y_->TypedValue();
  // When either box gives no value, as may happen halfway through typing, the other pair keeps its
  // last values.
  if (recomputing_ || !x || !y) return;
  recomputing_ = true;
  length_->SetNumValue(std::hypot(*x, *y));
  direction_->SetNumValue(directionOf(*x, *y));
  recomputing_ = false;
}

void TfmCopyDist::xyFromLengthAndDirection() {
  const std::optional<double> d = length_->TypedValue();
  const std::optional<double> a = direction_->TypedValue();
  if (recomputing_ || !d || !a) return;
  recomputing_ = true;
  // The direction is in radians: length 10 at pi / 2 gives X about 0 and Y 10. A negative length
  // points the opposite way.
  x_->SetNumValue(*d * std::cos(*a));
  y_->SetNumValue(*d * std::sin(*a));
  recomputing_ = false;
}

// The first invalid box, in the order listed, gets the focus and the dialog stays open, so Result
// is not read from unfinished input.
void TfmCopyDist::accept() {
  for (TDcadNumericEdit* edit : {x_, y_, z_, length_, direction_}) {
    if (!edit->valid()) {
      edit->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  DialogBase::accept();
}

CopyDistance TfmCopyDist::Result() const {
  return CopyDistance{Point{x_->NumValue(), y_->NumValue(), z_->NumValue()},
                      layer_->currentText().toStdString()};
}

bool AskCopyDistance(CopyDistance& value, CopyDistFocus focus) {
  if (!EnsureApplication()) return false;
  TfmCopyDist dlg(value, MessageText(kMsgNoLayer), ordinaryLayerNames(), focus);
  dlg.RestorePosition();
  // Only the stored height on the screen is used; the dialog opens at the left edge each time.
  dlg.move(0, dlg.y());
  const int result = ShowModal(dlg);
  // Stored before the result is looked at, so a cancelled dialog also remembers its place; value
  // is untouched in that case.
  dlg.StorePosition();
  if (result != QDialog::Accepted) return false;
  value = dlg.Result();
  return true;
}

}  // namespace arvena::ui
