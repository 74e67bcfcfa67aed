// "Summary Report": the number of spaces and their total area, perimeter and volume for a layer
// scope and a category, with a copy of the four totals to the clipboard.
#pragma once

#include "macro/reports/summary.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace arvena::ui {

class TfmSummary : public DialogBase {
 public:
  explicit TfmSummary(QWidget* parent = nullptr);

  // Recomputes the totals for the tab and the category chosen.
  void ChangeParameters();
  // Writes the four totals to the clipboard (message 101 when it cannot be written).
  void btnClipboardClick();

 private:
  QTabWidget* layers_ = nullptr;
  QComboBox* category_ = nullptr;
  QLineEdit* values_[4] = {};
  QLabel* captions_[4] = {};
  bool anyBlank_ = false;
};

}  // namespace arvena::ui
