// "New Category from Excel File": when an import meets a category name the drawing does not know,
// the user confirms the new category's name, fill, colour and ceiling, and for every user field
// either keeps the field's default or types the category's own default.
#pragma once

#include <vector>

#include "macro/model/new_category_prompt.h"
#include "macro/ui/dialog_base.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace arvena::ui {

class TDcadEdit;
class TDcadNumericEdit;

class TfNewCategory : public DialogBase {
 public:
  // Shows the proposal: name, fill, colour, ceiling and one row per field of the form.
  explicit TfNewCategory(const model::NewCategoryForm& form, QWidget* parent = nullptr);

  // The form as the controls now hold it.
  model::NewCategoryForm Result() const;

 private:
  // OK closes the dialog only when the name is not blank and every box in use reads; the first
  // control that does not gets the focus.
  void accept() override;
  void showColour();

  model::NewCategoryForm form_;
  QLineEdit* name_ = nullptr;
  QCheckBox* fill_ = nullptr;
  QSpinBox* colour_ = nullptr;
  QFrame* swatch_ = nullptr;  // the colour as shown on screen
  QComboBox* ceilingType_ = nullptr;
  TDcadNumericEdit* height_ = nullptr;
  QCheckBox* useZ_ = nullptr;
  struct Row {
    QCheckBox* useDefault;
    TDcadEdit* value;
  };
  std::vector<Row> rows_;
  bool colourChanged_ = false;
};

// The prompt NewCategoryFromImport asks: shows TfNewCategory through the modal seam; OK hands back
// the edited form, Cancel leaves it as it was.
class DialogNewCategoryPrompt final : public model::NewCategoryPrompt {
 public:
  bool confirm(model::NewCategoryForm& form) override;
};

// Makes the dialog the model's new-category prompt. Called once when the plug-in starts.
void InstallNewCategoryPrompt();

}  // namespace arvena::ui
