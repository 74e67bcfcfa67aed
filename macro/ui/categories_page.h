// The "Categories" page of the settings dialog: one category at a time with the defaults its new
// spaces take (solid fill, fill colour, opacity, ceiling, and a value for every user field). A
// name typed into the list that is no category yet can be added. The page edits a working copy
// of the catalogue; Write takes it to the drawing.
#pragma once

#include <QWidget>
#include <vector>

#include "macro/model/categories.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QGridLayout;

namespace arvena::ui {

class DialogBase;
class TDcadEdit;
class TfCeilingOptions;

class CategoriesPage : public QWidget {
 public:
  CategoriesPage(DialogBase& dialog, QWidget* parent);

  // Shows the catalogue; index (the stored list index, -1 for none) selects the category shown.
  void Load(const model::CategoryList& categories, const model::UserFieldDefList& defs, int index);

  // The list index shown (-1 for none).
  int ListIndex() const { return prevCatNdx_; }

  // The first default value that does not read, after naming it in a box; false then.
  bool Validate();

  // Writes the categories changed and the defaults of the category shown to the drawing.
  void Write();

 private:
  struct DefaultRow {
    model::UserFieldDef def;
    QCheckBox* useDefault = nullptr;
    TDcadEdit* input = nullptr;
  };

  void choose();
  void show(int index);
  void maintain();
  void enableDefaults(bool on);
  void showFill();
  void pickColour();
  void buildRows();
  model::CategoryDef* shown();

  DialogBase& dialog_;
  model::CategoryList categories_;
  model::UserFieldDefList defs_;
  int prevCatNdx_ = -1;
  std::int32_t colour_ = 1;  // the colour panel's
  bool defaultsEnabled_ = false;
  bool opacityShown_ = false;
  QComboBox* cbCategory_ = nullptr;
  QPushButton* btnCategoryMaintain_ = nullptr;
  QGroupBox* pCatDefaults_ = nullptr;
  QCheckBox* chbCatSolidFill_ = nullptr;
  QPushButton* pCatColour_ = nullptr;
  QLabel* lblOpacity_ = nullptr;
  QSpinBox* speOpacity_ = nullptr;
  QLabel* lblPct_ = nullptr;
  TfCeilingOptions* ceiling_ = nullptr;
  QWidget* rowsInner_ = nullptr;
  QGridLayout* rowsGrid_ = nullptr;
  std::vector<DefaultRow> rows_;
};

}  // namespace arvena::ui
