// The Units page of the settings dialog: four boxes (lengths, areas, volumes, alternate areas),
// each with the tabs Labels, Reports and Clipboard over a unit list and the fields of the chosen
// unit, editing a working copy of the twelve number-format records; under each box a sample
// quantity written in the format shown.
#pragma once

#include <QWidget>
#include <array>

#include "macro/host/records/unit_format.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabBar;

namespace arvena::ui {

class DialogBase;
class TDcadNumericEdit;

using UnitFormats = std::array<UnitFormat, kUnitFormatCount>;

class UnitsPage : public QWidget {
 public:
  // formats: the working copy, shared with the caller; scaleType: the host's, deciding whether
  // custom area and volume sizes are typed in feet or metres.
  UnitsPage(DialogBase& dialog, UnitFormats& formats, std::int32_t scaleType, QWidget* parent);

  // Stores the fields shown into the working copy. False when a custom unit size does not read;
  // its box is named then.
  bool StoreShown(std::string* badBox = nullptr);

 private:
  class Box;
  std::array<Box*, kQuantityKindCount> boxes_{};
};

// The sizes custom area and volume units are typed in: a square or cubic foot in the imperial
// scale types (0, 1, 2, 4, 5), a square or cubic metre in the others, in drawing units.
double CustomAreaUnit(std::int32_t scaleType);
double CustomVolumeUnit(std::int32_t scaleType);

}  // namespace arvena::ui
