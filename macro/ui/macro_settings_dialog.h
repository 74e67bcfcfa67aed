// "Arvena Settings": the dialog in which the user sets the plug-in's options. It edits copies of
// the values and writes them to the settings store and the running state only on "Save" or
// "Save & Exit"; "Cancel & Exit" leaves everything as the last save left it.
//
// Pages: Labels (label source, the five label lines with their patterns and text styles,
// alignment, knockout), Reports page 1 (title, sub-heading, ten columns of four patterns each),
// Reports page 2 (the six report text styles, row spacing, ruled lines, report layer), Units
// (the twelve number formats), User Defined Fields and Categories (the catalogue of fields and
// categories with their defaults), Wall and Void Options and Processing Options. The Options menu
// orders the font lists and switches custom fill colours.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>

#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"
#include "macro/ui/units_page.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace arvena::model {
struct SettingsWriteFailures;
}

namespace arvena::ui {

class CategoriesPage;
class PatternBoxes;
class UserFieldsPage;
class TagPanel;
class TDcadNumericEdit;
class TextStyleRow;

// The report column popup's actions.
enum class ColumnAction { Insert, Delete, Clear };

class TfmMacroSettings : public DialogBase {
 public:
  explicit TfmMacroSettings(QWidget* parent = nullptr);

  // Writes every value shown to the settings store and the running state. False when a typed
  // value does not read or a field row is wrong (nothing is written then), and when the settings
  // file could not be written (the drawing has the values; the dialog stays open).
  bool Save();

  // What the column popup does to the report column whose header was clicked last.
  void ColumnCommand(ColumnAction action);

 private:
  struct ReportColumn {
    QComboBox* align = nullptr;
    std::array<QLineEdit*, 4> patterns{};  // headings, data, sub-totals, totals
  };

  void buildOptionsMenu(QMenuBar* bar);
  void buildLabelsPage();
  void buildKnockout(QWidget* page, QGridLayout& grid, int row);
  void buildReportDataPage();
  void buildReportFormatPage();
  void buildCataloguePages();
  void loadCatalogue();
  void pageChanged();
  void buildWallPage();
  void buildProcessingPage();
  void load();
  void loadTextPages();
  void loadReportColumns();
  TDcadNumericEdit* unreadableTextBox(std::string* what) const;
  void saveTextPages();
  void saveAndExit();
  QStringList fontList() const;
  void fontOrderChosen(QAction* chosen);
  void textScaleToggled(bool on);
  void showKnockoutPanel();
  void showLineColour();
  void setColumn(int to, int from);
  int storedPageIndex() const;
  bool settingsFileWritten(const model::SettingsWriteFailures& before);

  QTabWidget* tsMain_ = nullptr;
  std::array<QWidget*, 8> pages_{};  // by stored page index; null for a page not shown
  bool init_ = false;
  bool txtscale_ = false;
  PatternBoxes* patternBoxes_ = nullptr;
  TagPanel* lblTags_ = nullptr;
  TagPanel* rptTags_ = nullptr;
  std::array<TextStyleRow*, 11> styles_{};
  std::array<QLineEdit*, 5> edLblPtn_{};
  QRadioButton* rbLabelText_ = nullptr;
  QRadioButton* rbLabelSymbol_ = nullptr;
  QLineEdit* edSymFileName_ = nullptr;
  QComboBox* cbLblAlignment_ = nullptr;
  QCheckBox* chbLblAllCaps_ = nullptr;
  QCheckBox* chbRptAllCaps_ = nullptr;
  QCheckBox* chbTxtScaleLbl_ = nullptr;
  QCheckBox* chbTxtScaleRpt_ = nullptr;
  QCheckBox* chbAutoPlace_ = nullptr;
  QRadioButton* rbKnockoutNone_ = nullptr;
  QRadioButton* rbKnockoutEntity_ = nullptr;
  QRadioButton* rbKnockoutBox_ = nullptr;
  QCheckBox* chbKnockoutBorder_ = nullptr;
  TDcadNumericEdit* dcnKO_X_ = nullptr;
  TDcadNumericEdit* dcnKO_Y_ = nullptr;
  TDcadNumericEdit* dcnKOmargin_ = nullptr;
  QPushButton* pnlKnockoutClr_ = nullptr;
  std::int32_t knockoutColour_ = 1;
  QLineEdit* edTitle_ = nullptr;
  QComboBox* cbTitleAlign_ = nullptr;
  QLineEdit* edSubHdg_ = nullptr;
  QComboBox* cbSubHdgAlign_ = nullptr;
  std::array<ReportColumn, 10> columns_{};
  int currCol_ = 1;
  QMenu* colMenu_ = nullptr;
  TDcadNumericEdit* dcnSpaceLR_ = nullptr;
  QCheckBox* chbDrawLines_ = nullptr;
  QCheckBox* chbLinesCurrentClr_ = nullptr;
  QPushButton* pnlRptLineClr_ = nullptr;
  std::int32_t lineColour_ = 1;
  QComboBox* cbReportLyr_ = nullptr;
  QAction* ttfFirst_ = nullptr;
  QAction* shxFirst_ = nullptr;
  QAction* customFillColours_ = nullptr;
  UserFieldsPage* udfPage_ = nullptr;
  CategoriesPage* catPage_ = nullptr;
  QWidget* shownPage_ = nullptr;  // the page shown before the present one
  UnitFormats units_{};           // the working copy of the number formats
  UnitsPage* unitsPage_ = nullptr;
  QLabel* lblSaving_ = nullptr;
  TDcadNumericEdit* dceWallWidth_ = nullptr;
  QRadioButton* rbWallSurface_ = nullptr;
  QRadioButton* rbWallCenter_ = nullptr;
  QCheckBox* chbWallSurface_ = nullptr;
  QCheckBox* chbWallCenter_ = nullptr;
  QCheckBox* chbShowSurface_ = nullptr;
  QCheckBox* chbShowCenter_ = nullptr;
  QCheckBox* chbWalls_ = nullptr;
  QCheckBox* chbCeilings_ = nullptr;
  QCheckBox* chbWindows_ = nullptr;
  QCheckBox* chbDoors_ = nullptr;
  QCheckBox* chbUserDefined_ = nullptr;
  QRadioButton* rbVoidSpecifyZ_ = nullptr;
  QCheckBox* chbAutoLabelStart_ = nullptr;
  QCheckBox* chbAutoRptStart_ = nullptr;
  QCheckBox* chbAutoRpt_ = nullptr;
  QCheckBox* chbAutoLblRecenter_ = nullptr;
  TDcadNumericEdit* dceNumIncrement_ = nullptr;
  TDcadNumericEdit* dceNameIncrement_ = nullptr;
};

}  // namespace arvena::ui
