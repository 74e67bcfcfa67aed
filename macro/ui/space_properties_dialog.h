// "Space Properties": asked before a space is made and when one is edited. It proposes or shows
// the room's number, name and category, its fill (a recent colour, the outline, the opacity), its
// floor level and ceiling, the wall line its outline follows, its user-field values and the label
// layer, checks what was typed, and hands the values back.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contract/dcal.h"
#include "macro/host/macro_locals.h"
#include "macro/model/categories.h"
#include "macro/model/space_properties.h"
#include "macro/model/user_fields.h"
#include "macro/ui/dialog_base.h"
#include "macro/ui/dialogs.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace arvena::ui {

class TDcadEdit;
class TDcadNumericEdit;
class TfCeilingOptions;
class ColourPanel;

// What the dialog hands back on OK.
using model::SpacePropertyValues;

class TfmSpaceProperties : public DialogBase {
 public:
  explicit TfmSpaceProperties(QWidget* parent = nullptr);

  // Fills the controls for a space about to be made, from the stored options. The number and name
  // proposed are the ones after the last space's, or with proposeAsIs the ones MacroLocals holds
  // (taken from a planner polyline).
  void LoadForNewSpace(bool proposeAsIs = false);
  // Fills the controls from an existing space; the wall and label-layer controls are locked.
  void LoadForSpace(entity& space);

  // The values the controls hold now.
  SpacePropertyValues Values();

  // The dialog's working copy of the recent colours.
  const std::array<std::int32_t, kFillColourCount>& Colours() const { return colours_; }

  // OK: checks the typed values and the required name and number, stores what OK stores, and
  // closes; stays open when a value cannot be read or the user answers No.
  void accept() override;

 private:
  void buildSpaceColumn(QGridLayout* grid);
  void buildFill(QGridLayout* grid);
  void buildWalls(QGridLayout* grid);
  void buildMenu();
  void fillNames(const std::string& name);
  void fillCategories(const std::string& category);
  void fillLabelLayers();
  void buildUserFields(const std::vector<model::UserFieldValue>& values);
  void categoryChosen();
  void colourFirst(std::int32_t colour);
  // Writes the working list to the ini file and keeps it in MacroLocals.
  void storeColours();
  void showColours();
  void showFillControls();
  void panelClicked(int index);
  void fillToggled(bool on);
  void saveWallSettings();
  bool typedValuesReadable();
  bool requiredAnswered();
  void putNameFirst(const std::string& name);

  bool existing_ = false;
  std::array<std::int32_t, kFillColourCount> colours_{};
  bool opacityShown_ = false;

  QComboBox* cbName_ = nullptr;
  QLineEdit* edNumber_ = nullptr;
  QComboBox* cbCategory_ = nullptr;
  QCheckBox* chbCatDflt_ = nullptr;
  QCheckBox* chbSolidFill_ = nullptr;
  std::array<ColourPanel*, kFillColourCount> panels_{};
  QPushButton* btnFillClr_ = nullptr;
  QCheckBox* chbOutline_ = nullptr;
  QSpinBox* speFillOpacity_ = nullptr;
  QLabel* lblOpacity_ = nullptr;
  QLabel* lblPercent_ = nullptr;
  TDcadNumericEdit* dcFloorZ_ = nullptr;
  TfCeilingOptions* ceiling_ = nullptr;
  QScrollArea* sbCatUserFields_ = nullptr;
  QGridLayout* fieldGrid_ = nullptr;
  std::vector<std::pair<model::UserFieldDef, TDcadEdit*>> fieldBoxes_;
  QRadioButton* rbWallSurface_ = nullptr;
  QRadioButton* rbWallCenter_ = nullptr;
  QCheckBox* chbWallSurface_ = nullptr;
  QCheckBox* chbWallCenter_ = nullptr;
  TDcadNumericEdit* dceWallWidth_ = nullptr;
  QPushButton* btnSaveWallSettings_ = nullptr;
  QLabel* lblLblLyr_ = nullptr;
  QComboBox* cbLblLyr_ = nullptr;
  QLabel* lblLyrIx_ = nullptr;
  QLineEdit* edLyrIx_ = nullptr;
  QAction* mnuCustomColours_ = nullptr;
  QAction* mnuNameCaps_ = nullptr;
  QAction* mnuNumberCaps_ = nullptr;
  QAction* mnuLayerSort_ = nullptr;
};

}  // namespace arvena::ui
