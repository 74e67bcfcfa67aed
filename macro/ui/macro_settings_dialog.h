// "Arvena Settings": the dialog in which the user sets the plug-in's options. It edits copies of
// the values and writes them to the settings store and the running state only on "Save" or
// "Save & Exit"; "Cancel & Exit" leaves everything as the last save left it.
//
// Built pages: Units (the twelve number formats), Wall and Void Options (wall surface or centre,
// the outlines created, outline visibility, the alternate-area options) and Processing Options
// (refresh at start, recentring, the number and name increments).
#pragma once

#include "macro/ui/dialog_base.h"
#include "macro/ui/units_page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace arvena::ui {

class TDcadNumericEdit;

class TfmMacroSettings : public DialogBase {
 public:
  explicit TfmMacroSettings(QWidget* parent = nullptr);

  // Writes every value shown to the settings store and the running state. False when a typed
  // value does not read; nothing is written then.
  bool Save();

 private:
  void buildWallPage();
  void buildProcessingPage();
  void load();
  void saveAndExit();

  QTabWidget* tsMain_ = nullptr;
  UnitFormats units_{};  // the working copy of the number formats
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

// Opens the dialog modally (the main menu's key S6).
void ShowSettingsDialog();

}  // namespace arvena::ui
