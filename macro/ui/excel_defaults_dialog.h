// "Excel Defaults": the template workbook new export workbooks are made from, the rows to leave
// above exported data, and the default column map that new targets start with.
#pragma once

#include "macro/excel/export_options.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QLineEdit;

namespace arvena::ui {

class ColumnMapGrid;
class TDcadNumericEdit;

class TFmExcelDefaults : public DialogBase {
 public:
  explicit TFmExcelDefaults(QWidget* parent = nullptr);

  // The defaults the dialog shows, and what it shows now.
  void SetDefaults(const excel::ExcelDefaults& defaults);
  excel::ExcelDefaults Defaults();

  // Refuses rows to leave free that do not read as a whole number (named in an error box; the
  // dialog stays open).
  void accept() override;

 private:
  void browse();

  QLineEdit* fileName_ = nullptr;
  TDcadNumericEdit* rowsAbove_ = nullptr;
  ColumnMapGrid* map_ = nullptr;
};

}  // namespace arvena::ui
