// "Export Options": the sheet of a chosen workbook that an export to another file writes to, the
// rows to leave above, whether the rows go after the sheet's data, replace cells without a value
// and link the spaces to their new rows, and the column map of that target.
#pragma once

#include <string>
#include <vector>

#include "macro/ui/dialog_base.h"

class QCheckBox;
class QComboBox;

namespace arvena::ui {

class ColumnMapGrid;
class TDcadNumericEdit;

class TfmExportOptions : public DialogBase {
 public:
  explicit TfmExportOptions(QWidget* parent = nullptr);

  // Prepares the dialog for the workbook: opens it, or makes it (from the template workbook when
  // one is set) and saves it there, lists its sheets, and shows the map of its first sheet's link
  // (the default map when that link has none) and the default rows to leave free. False when the
  // application cannot be had: the dialog then counts as cancelled and is not shown.
  bool SetExportFile(const std::string& file);

  const std::string& FileName() const { return file_; }
  std::string SheetName() const;
  int RowsAbove();
  bool DeleteReplace() const;
  bool AfterLast() const;
  bool UpdateLinks() const;
  std::vector<std::string> Map() const;

  // Refuses rows to leave free that do not read as a whole number (the box is named in an error
  // box and the dialog stays open).
  void accept() override;

 private:
  std::string file_;
  QComboBox* sheets_ = nullptr;
  QCheckBox* replace_ = nullptr;
  QCheckBox* addAfter_ = nullptr;
  QCheckBox* updateLinks_ = nullptr;
  TDcadNumericEdit* rowsAbove_ = nullptr;
  ColumnMapGrid* map_ = nullptr;
};

}  // namespace arvena::ui
