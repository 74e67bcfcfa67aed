// "Import from Excel" (TImportXL): the sheets of the open workbook, the chosen sheet in a grid
// whose header row carries the column tags, the unit of the sheet's lengths, the layer of the
// labels, and the rows to import.
#pragma once

#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "macro/excel/excel_context.h"
#include "macro/excel/import_rows.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace arvena::ui {

class ColumnMapMenu;
class ImportGridModel;
class TDcadEdit;

class TImportXL : public DialogBase {
 public:
  // workbook: the open workbook; compactedPath: its path as links store it.
  TImportXL(automation::Object workbook, const std::string& fullPath, std::string compactedPath);

  // Loads the chosen sheet into the grid: its header from the sheet's stored map, its rows, the
  // unit choice. A value without text shows message 62 twice (the error, then its row and column);
  // a sheet the application refuses shows message 62 and leaves an empty grid.
  void PopulateGrid();
  // The link number of the shown sheet (0 while it has none) and its unit choice.
  int ExcelNdx();

  // Gives grid column column (from 1) the tag ("{hdim}") through the tag menu, or its letters for
  // an empty tag; any other column showing the same tag goes back to its letters.
  void SetColumnTag(int column, const std::string& tag);
  ColumnMapMenu& TagMenu() const { return *tagMenu_; }
  // Chooses sheet rows first..last.
  void SelectRows(int first, int last);

  // What the dialog confirmed; the grid is the one shown (not copied).
  excel::ImportChoice Choice() const;

  void accept() override;

 private:
  void unitChosen(double size);
  void showUnit(double size);
  void cellChanged(int row, int column);
  std::pair<int, int> selectedRows() const;
  std::string linkText() const;

  automation::Object workbook_;
  std::string compactedPath_;
  std::shared_ptr<excel::ImportGrid> grid_;
  std::pair<int, int> selection_{0, 0};  // rows kept while a header cell is chosen
  double dfltDimension_ = 1.0;

  QComboBox* cbSheets_ = nullptr;
  QTableView* stringGrid_ = nullptr;
  ImportGridModel* model_ = nullptr;
  ColumnMapMenu* tagMenu_ = nullptr;
  QRadioButton* rbFeet_ = nullptr;
  QRadioButton* rbInches_ = nullptr;
  QRadioButton* rbMeters_ = nullptr;
  QRadioButton* rbMillimeters_ = nullptr;
  QRadioButton* rbCentimeters_ = nullptr;
  QRadioButton* rbCustom_ = nullptr;
  TDcadEdit* dceCustomUnits_ = nullptr;
  QComboBox* cbLblLyr_ = nullptr;
  QLineEdit* edLyrIx_ = nullptr;
};

}  // namespace arvena::ui
