// "Report Options": the name of the report to make or draw again, its title, its grouping and
// whether its text also goes to the clipboard.
#pragma once

#include <optional>
#include <vector>

#include "macro/reports/do_report.h"
#include "macro/reports/report_definitions.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;

namespace arvena::ui {

class TDtlRptOptions : public DialogBase {
 public:
  // haveSelection: spaces are chosen for a new report; without them the dialog only picks a
  // stored report to draw again.
  TDtlRptOptions(bool haveSelection, reports::Grouping storedGrouping, QWidget* parent = nullptr);

  reports::ReportRequest Result() const;

 private:
  void nameChanged();
  const reports::ListedReport* listed() const;
  void setGrouping(reports::Grouping g);

  std::vector<reports::ListedReport> reports_;
  QComboBox* name_ = nullptr;
  QLineEdit* title_ = nullptr;
  QRadioButton* none_ = nullptr;
  QRadioButton* byLayer_ = nullptr;
  QRadioButton* byCategory_ = nullptr;
  QCheckBox* clipboard_ = nullptr;
  QPushButton* create_ = nullptr;
  QPlainTextEdit* noSelection_ = nullptr;
};

}  // namespace arvena::ui
