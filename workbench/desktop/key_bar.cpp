/*
 * Builds two rows of ten buttons and turns a click into the host key code of the button's number.
 * The numbers 1 to 20 are the common index: keyName, keyCodeOf, the button array and the menu
 * state's keys are all reached from them. Labels are not stored here; refresh reads them again
 * from the shared menu state, so it must be called after that state changes.
 */
#include "workbench/desktop/key_bar.h"

#include <QGridLayout>
#include <QPushButton>
#include <algorithm>

#include "contract/dcal.h"

namespace arvena::wb::desktop {
namespace {
constexpr int kNarrowestKey = 60;
}  // namespace

FunctionKeyBar::FunctionKeyBar(QWidget* parent) : QWidget(parent) {
  setObjectName("functionKeys");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  for (int n = 1; n <= session::kFunctionKeyCount; ++n) {
    auto* b = new QPushButton(this);
    b->setObjectName(keyName(n));
    // A click must not take the keyboard focus away from the widget that has it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const std::int32_t code = keyCodeOf(n);
    connect(b, &QPushButton::clicked, this, [this, code] { emit keyClicked(code); });
    // Number 13 goes to row 1, column 2, directly below F3.
    grid->addWidget(b, n <= 10 ? 0 : 1, (n - 1) % 10);
    buttons_[static_cast<std::size_t>(n - 1)] = b;
  }
  refresh();
}

QString FunctionKeyBar::keyName(int number) {
  if (number <= 10) return QString("F%1").arg(number);
  // The last shifted key is named S0, so 19 gives S9 and 20 gives S0.
  return QString("S%1").arg(number == 20 ? 0 : number - 10);
}

std::int32_t FunctionKeyBar::keyCodeOf(int number) {
  return number <= 10 ? DCAL_KEY_F1 + number - 1 : DCAL_KEY_S1 + number - 11;
}

QString FunctionKeyBar::buttonText(int number, const session::FunctionKeyLabel& label) {
  QString text = keyName(number);
  if (label.text.empty()) return text;
  text += " " + QString::fromStdString(label.text);
  if (label.toggle) text += label.on ? QString::fromUtf8(" \u25CF") : QString::fromUtf8(" \u25CB");
  return text;
}

QPushButton* FunctionKeyBar::button(int number) const {
  if (number < 1 || number > session::kFunctionKeyCount) return nullptr;
  return buttons_[static_cast<std::size_t>(number - 1)];
}

void FunctionKeyBar::refresh() {
  const auto& keys = session::menuState().keys;
  for (int n = 1; n <= session::kFunctionKeyCount; ++n) {
    const auto& label = keys[static_cast<std::size_t>(n - 1)];
    QPushButton* b = button(n);
    b->setText(buttonText(n, label));
    // A button is never narrower than its label: the window grows rather than cut a label off.
    b->setMinimumWidth(std::max(kNarrowestKey, b->sizeHint().width()));
    b->setToolTip(QString::fromStdString(label.hint));
    b->setStatusTip(QString::fromStdString(label.hint));
    // The mark also shows as the button's pressed look.
    b->setCheckable(label.toggle);
    // A click flips a checkable button by itself; this puts it back to what the menu state says.
    b->setChecked(label.toggle && label.on);
  }
}

}  // namespace arvena::wb::desktop
