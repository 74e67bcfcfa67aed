// The ceiling panel of the space properties dialog: a list choosing a flat ceiling or one taken
// from the model, and the page of that choice. The flat page holds the ceiling height and "Use Z
// Settings", which disables the height while it is checked; the model page holds a note.
#pragma once

#include <QWidget>

#include "macro/model/categories.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;

namespace arvena::ui {

class DialogBase;
class TDcadNumericEdit;

class TfCeilingOptions : public QWidget {
 public:
  // Registers the panel's controls with the dialog that hosts it, under their names.
  TfCeilingOptions(DialogBase& dialog, QWidget* parent);

  // Selects a list entry (0 flat, 1 from the model) and its page.
  void SelectType(model::CeilingTypes type);
  model::CeilingTypes Type() const;

  // Every height box of the panel shows height.
  void SetHeights(double height);
  void SetUseZ(bool on);

  // What the panel shows now.
  model::CeilingChoice Choice();

  TDcadNumericEdit* HeightBox() const { return dcCeilingHeight_; }

 private:
  QComboBox* cbCeilingType_ = nullptr;
  QStackedWidget* pcCeiling_ = nullptr;
  TDcadNumericEdit* dcCeilingHeight_ = nullptr;
  QCheckBox* chbUseZ_ = nullptr;
  QLabel* lblFromModel_ = nullptr;
};

}  // namespace arvena::ui
