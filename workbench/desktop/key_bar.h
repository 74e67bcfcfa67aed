// The function-key bar: F1 to F10 above the shifted keys S1 to S0, each button showing the
// plug-in's label (with its on/off mark) and the hint as its tool tip. A click is the key.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "workbench/session/menu_state.h"

class QPushButton;

namespace arvena::wb::desktop {

class FunctionKeyBar : public QWidget {
  Q_OBJECT

 public:
  explicit FunctionKeyBar(QWidget* parent = nullptr);

  // Shows the labels of the menu state.
  void refresh();

  // The button of a function-key number (1..10 F1..F10, 11..20 S1..S0).
  QPushButton* button(int number) const;

  // "F1".."F10", "S1".."S9", "S0" for the numbers 1..20.
  static QString keyName(int number);
  // The host key code of the number.
  static std::int32_t keyCodeOf(int number);
  // The text a button shows for a label: the key's name, and the label with its mark.
  static QString buttonText(int number, const session::FunctionKeyLabel& label);

 signals:
  void keyClicked(std::int32_t code);

 private:
  std::array<QPushButton*, session::kFunctionKeyCount> buttons_{};
};

}  // namespace arvena::wb::desktop
