// The value a space gives a sheet column: the column's tag (a label tag or a user-defined field)
// evaluated as a cell value. Lengths are written in the sheet's unit, areas and volumes in the
// units of the clipboard's formats; numbers go out as numbers, names and units as texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "contract/automation.h"
#include "contract/dcal.h"
#include "macro/record/space_record.h"
#include "macro/reports/report_rows.h"

namespace arvena::excel {

// The divisors and unit texts one export target writes with.
struct CellUnits {
  double length = 1.0;             // U: drawing units per sheet length unit
  double area = 1.0;               // the clipboard's main area unit
  double wallArea = 1.0;           // the area unit of wall areas (alternate when chosen for them)
  double fieldArea = 1.0;          // the area unit of user-field areas (alternate when chosen)
  double volume = 1.0;             // the clipboard's volume unit
  std::string lengthLabel;         // "dunit"
  std::string areaLabel;           // "aunit"
  std::string alternateAreaLabel;  // "aaunit"
  std::string volumeLabel;         // "vunit"
  reports::Grouping grouping = reports::Grouping::None;  // what "grp" stands for
  double reportTotalArea = 0.0;                          // divisor of "rarea%"
  double drawingTotalArea = 0.0;                         // divisor of "darea%"
};

// The units of the current clipboard formats, with the sheet's length unit when the link stores
// one (else the clipboard's length unit) and its name.
CellUnits CurrentCellUnits(std::optional<double> sheetUnit);

// The name of a length unit of the given size: the clipboard's unit label when it is that unit
// and the label names it, else inch, foot, millimetre, centimetre or metre by size, else
// "?units?". Feet and inches and the host's own scale carry no label of their own, so a drawing in
// feet and inches names its foot by size.
std::string LengthUnitName(double unitSize, double clipboardUnit, std::string_view clipboardLabel);

// What a space is made of for its cells.
struct SpaceFacts {
  model::StandardAtr record{};
  std::string layer;          // long name of the polyline's layer
  double floorLevel = 0.0;    // the polyline's base height
  double ceilingLevel = 0.0;  // the polyline's top height
};

// The value of a standard tag (letter case does not matter); none when the tag is not one.
// "count" gives null (no value); a number that cannot be formed an empty text.
std::optional<automation::Variant> StandardCellValue(std::string_view tag, const SpaceFacts& space,
                                                     const CellUnits& units);

// The value of any tag: a standard tag's, else the space's own value of the user-defined field
// of that tag, else the field's default, else null.
automation::Variant CellValue(std::string_view tag, entity& polyline, const SpaceFacts& space,
                              const CellUnits& units);

}  // namespace arvena::excel
