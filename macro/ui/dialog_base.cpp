/*
 * Gives controls the object names they are found by, fills their texts from the label file and
 * carries the window's rectangle from one showing to the next. No separate list of controls is
 * kept: lookup by name searches Qt's own tree of child widgets. Stored positions are keyed by the
 * dialog's object name, so that name has to stay the same between restoring and storing.
 */
#include "macro/ui/dialog_base.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "macro/host/message_files.h"
#include "macro/model/form_position.h"
#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

// The caption a control shows, for the kinds of control that have one.
std::optional<QString> captionOf(const QWidget& w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(&w)) return g->title();
  if (w.isWindow()) return w.windowTitle();
  // No value differs from an empty caption: registerControl then leaves the control alone, so an
  // edit or combo box doesn't get its name as text.
  return std::nullopt;
}

// An empty hint leaves an earlier tooltip in place. Group boxes and windows take the caption only.
void setCaption(QWidget& w, const QString& caption, const QString& hint) {
  if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
    b->setText(caption);
    if (!hint.isEmpty()) b->setToolTip(hint);
  } else if (auto* l = qobject_cast<QLabel*>(&w)) {
    l->setText(caption);
    if (!hint.isEmpty()) l->setToolTip(hint);
  } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
    g->setTitle(caption);
  } else {
    w.setWindowTitle(caption);
  }
}

// The primary screen goes first because KeptOnScreen moves a lost window onto the first entry.
QList<QRect> screenAreas() {
  QList<QRect> areas;
  if (QScreen* primary = QGuiApplication::primaryScreen())
    areas.push_back(primary->availableGeometry());
  for (QScreen* s : QGuiApplication::screens())
    if (s != QGuiApplication::primaryScreen()) areas.push_back(s->availableGeometry());
  return areas;
}

// Moves lo..lo+size into first..last where it fits, else puts it at first.
int clampInto(int lo, int size, int first, int last) {
  // Both ends are inclusive, hence the + 1: lo 2000, size 400 in 0..1919 gives 1520, filling
  // 1520..1919. The lower bound is applied last, so a window larger than the screen keeps its left
  // or top edge visible.
  return std::max(first, std::min(lo, last - size + 1));
}

}  // namespace

DialogBase::DialogBase(const QString& formName, QWidget* parent) : QDialog(parent) {
  setObjectName(formName);
}

void DialogBase::registerControl(QWidget* control, const QString& name) {
  // Checked before anything is changed, at every nesting depth; registering the same control again
  // under its name passes.
  for (QWidget* other : findChildren<QWidget*>(name))
    if (other != control)
      throw std::logic_error("dialog " + objectName().toStdString() + " has two controls named " +
                             name.toStdString());
  // A control already nested in a group box or page keeps that parent.
  if (!isAncestorOf(control)) control->setParent(this);
  control->setObjectName(name);
  if (const auto caption = captionOf(*control); caption && caption->isEmpty())
    setCaption(*control, name, {});
}

QDialogButtonBox* DialogBase::AddOkCancel() {
  auto* buttons = new QDialogButtonBox(this);
  AddControl(buttons->addButton(QDialogButtonBox::Ok), QStringLiteral("btnOK"));
  AddControl(buttons->addButton(QDialogButtonBox::Cancel), QStringLiteral("btnCancel"));
  // accept and reject are virtual: a dialog that checks its values on OK is called through them.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  return buttons;
}

QWidget* DialogBase::Control(const QString& name) const {
  return findChild<QWidget*>(name);
}

void DialogBase::CaptionFromLabel(QWidget* control, int labelNumber) {
  if (!control) return;
  const std::optional<LabelEntry> entry = PlainCaption(labelNumber);
  if (!entry) return;
  setCaption(*control, QString::fromStdString(entry->label), QString::fromStdString(entry->hint));
}

void DialogBase::ItemCaptionsFromLabels(QWidget* control, const std::vector<int>& labelNumbers) {
  auto* combo = qobject_cast<QComboBox*>(control);
  auto* tabWidget = qobject_cast<QTabWidget*>(control);
  QTabBar* bar = tabWidget ? nullptr : qobject_cast<QTabBar*>(control);
  if (!combo && !tabWidget && !bar) return;
  for (std::size_t i = 0; i < labelNumbers.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::optional<LabelEntry> entry = PlainCaption(labelNumbers[i]);
    const QString text = QString::fromStdString(entry ? entry->label : std::string(kMissingEntry));
    if (combo) {
      // Items are appended even for a missing line, so item i still belongs to labelNumbers[i].
      if (index >= combo->count())
        combo->addItem(text);
      else if (entry)
        combo->setItemText(index, text);
    } else if (bar) {
      if (index >= bar->count())
        bar->addTab(text);
      else if (entry)
        bar->setTabText(index, text);
    } else if (index < tabWidget->count() && entry) {
      // A new tab would need a page widget, so surplus numbers are ignored here.
      tabWidget->setTabText(index, text);
    }
  }
}

void DialogBase::RestorePosition() {
  const QRect g = geometry();
  // The order is left, width, top, height, unlike QRect's constructor.
  const model::FormPosition stored =
      model::LoadFormPos(objectName().toStdString(), {g.left(), g.width(), g.top(), g.height()});
  setGeometry(
      KeptOnScreen(QRect(stored.left, stored.top, stored.width, stored.height), screenAreas()));
}

void DialogBase::StorePosition() {
  const QRect g = geometry();
  model::SaveFormPos(objectName().toStdString(), {g.left(), g.width(), g.top(), g.height()});
}

int DialogBase::RunModal() {
  RestorePosition();
  const int result = ShowModal(*this);
  // Stored whatever the result, so a move survives Cancel too.
  StorePosition();
  return result;
}

QRect KeptOnScreen(const QRect& wanted, const QList<QRect>& screens) {
  // Without this, front() below would be called on an empty list.
  if (screens.isEmpty()) return wanted;
  // Any overlap counts, even a single pixel.
  for (const QRect& s : screens)
    if (s.intersects(wanted)) return wanted;
  const QRect& s = screens.front();
  QRect moved = wanted;
  moved.moveTo(clampInto(wanted.left(), wanted.width(), s.left(), s.right()),
               clampInto(wanted.top(), wanted.height(), s.top(), s.bottom()));
  return moved;
}

}  // namespace arvena::ui
