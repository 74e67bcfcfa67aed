/*
 * Turns one space and one column tag into the value for a sheet cell. CurrentCellUnits collects
 * the divisors and unit texts from the current clipboard formats; the grouping and the total areas
 * keep their defaults there and are for the caller to fill. CellValue first tries
 * StandardCellValue, which looks the tag up in a table built from the space's record, and then the
 * user-defined fields through fieldCell. Sizes are held in drawing units and divided by the
 * matching unit on the way out.
 */
#include "macro/excel/cell_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "contract/short_string.hpp"
#include "macro/excel/export_writer.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/labels/current_format.h"
#include "macro/model/user_fields.h"

namespace arvena::excel {

namespace {

using automation::Variant;

// Compares whole tags without regard to case; different lengths never match, so "area" does not
// find "oarea". The casts keep toupper defined for negative char values.
bool sameTag(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// A number as a cell: a value that cannot be formed (a share of a zero total) gives an empty
// text, which empties the cell.
Variant number(double value) {
  return NumberCell(value, "");
}

// The name without trailing blanks and control characters.
std::string trimmedName(std::string_view name) {
  // The cast keeps characters above 127 from comparing as negative and being cut where char is
  // signed. Leading blanks stay, and a name of blanks only becomes empty.
  std::size_t end = name.size();
  while (end > 0 && static_cast<unsigned char>(name[end - 1]) <= ' ') --end;
  return std::string(name.substr(0, end));
}

// A unit's size and the number of its text for LabelText. With 32 to the inch, a foot is 12 * 32 =
// 384 and a millimetre 32 / 25.4 = 1.2598.
struct UnitName {
  double size;
  int label;
};
// Sizes in drawing units, where 32 is one inch.
constexpr UnitName kUnitNames[] = {
    {384.0, 355},
    {32.0, 322},
    {1.2598425196850394, 356},
    {12.598425196850394, 357},
    {1259.8425196850394, 255},
};

Variant fieldCell(const model::UserFieldValue& field, const CellUnits& units) {
  switch (field.numeric) {
    case model::UserFieldType::integer:
      return Variant(static_cast<double>(field.value.integer));
    case model::UserFieldType::rl:
      return number(field.value.real);
    case model::UserFieldType::str:
      return TextCell(field.value.text, true);
    case model::UserFieldType::dis:
      return number(field.value.real / units.length);
    case model::UserFieldType::ang:
      // Angles are held in radians and written in degrees: pi / 2 gives 90.
      return number(field.value.real * 180.0 / std::numbers::pi);
    case model::UserFieldType::area:
      return number(field.value.real / units.fieldArea);
  }
  return Variant(std::string());
}

}  // namespace

std::string LengthUnitName(double unitSize, double clipboardUnit, std::string_view clipboardLabel) {
  // Exact comparison is enough here: without a sheet unit, CurrentCellUnits passes the same
  // clipboard value twice. An empty label falls through to the search by size.
  if (unitSize == clipboardUnit && !clipboardLabel.empty()) return std::string(clipboardLabel);
  for (const UnitName& u : kUnitNames)
    if (std::abs(unitSize - u.size) < 0.00001) return LabelText(u.label).label;
  return "?units?";
}

CellUnits CurrentCellUnits(std::optional<double> sheetUnit) {
  const labels::FormatContext ctx = labels::CurrentFormatContext();
  CellUnits units;
  const double clipboardLength = labels::DimensionUnitSize(ctx, FormatTarget::Clipboard);
  // Only lengths follow the sheet's own unit; areas and volumes below stay in clipboard units.
  units.length = sheetUnit.value_or(clipboardLength);
  units.lengthLabel = LengthUnitName(units.length, clipboardLength,
                                     labels::DimensionUnitLabel(ctx, FormatTarget::Clipboard));
  units.area = labels::AreaUnitSize(ctx, FormatTarget::Clipboard, false);
  units.wallArea = labels::AreaUnitSize(ctx, FormatTarget::Clipboard, ctx.alternate.wallAreas);
  units.fieldArea =
      labels::AreaUnitSize(ctx, FormatTarget::Clipboard, ctx.alternate.userFieldAreas);
  units.volume = labels::VolumeUnitSize(ctx, FormatTarget::Clipboard);
  units.areaLabel = labels::AreaUnitLabel(ctx, FormatTarget::Clipboard, false);
  units.alternateAreaLabel = labels::AreaUnitLabel(ctx, FormatTarget::Clipboard, true);
  units.volumeLabel = labels::VolumeUnitLabel(ctx, FormatTarget::Clipboard);
  return units;
}

std::optional<Variant> StandardCellValue(std::string_view tag, const SpaceFacts& space,
                                         const CellUnits& units) {
  const model::StandardAtr& r = space.record;
  const double u = units.length;
  // Only the tag is replaced, so "grp" gets its value from the "lyr" or "cat" row below; without a
  // grouping the cell is an empty text.
  if (sameTag(tag, "grp")) {
    if (units.grouping == reports::Grouping::ByLayer)
      tag = "lyr";
    else if (units.grouping == reports::Grouping::ByCategory)
      tag = "cat";
    else
      return Variant(std::string());
  }
  // Every row is evaluated on each call, whichever tag is asked for, so the percentage rows divide
  // by the totals even while these are 0.
  const struct {
    std::string_view tag;
    Variant value;
  } table[] = {
      {"nbr", Variant(dcal::str(r.Num))},
      {"name", Variant(trimmedName(dcal::view(r.Name)))},
      {"hdim", number(r.hdim / u)},
      {"vdim", number(r.vdim / u)},
      {"sdim", number(std::min(r.hdim, r.vdim) / u)},
      {"ldim", number(std::max(r.hdim, r.vdim) / u)},
      {"perim", number((r.OutlinePerim + r.VoidPerim) / u)},
      {"operim", number(r.OutlinePerim / u)},
      {"vperim", number(r.VoidPerim / u)},
      {"dunit", Variant(units.lengthLabel)},
      {"area", number(r.area / units.area)},
      {"oarea", number(r.GrossArea / units.area)},
      {"varea", number((r.GrossArea - r.area) / units.area)},
      {"aunit", Variant(units.areaLabel)},
      {"parea", number((r.OutlinePerimArea + r.VoidPerimArea) / units.wallArea)},
      {"oparea", number(r.OutlinePerimArea / units.wallArea)},
      {"vparea", number(r.VoidPerimArea / units.wallArea)},
      {"aaunit", Variant(units.alternateAreaLabel)},
      {"vol", number(r.volume / units.volume)},
      {"vunit", Variant(units.volumeLabel)},
      {"rarea%", number(r.area / units.reportTotalArea)},
      {"darea%", number(r.area / units.drawingTotalArea)},
      {"lyr", Variant(space.layer)},
      {"cat", Variant(dcal::str(r.Category))},
      {"fllvl", number(space.floorLevel / u)},
      {"ceilng", number((space.ceilingLevel - space.floorLevel) / u)},
      {"count", Variant::null()},
  };
  for (const auto& entry : table)
    if (sameTag(tag, entry.tag)) return entry.value;
  // Distinct from the null of "count": nullopt lets CellValue go on to the user-defined fields,
  // while null ends the search.
  return std::nullopt;
}

Variant CellValue(std::string_view tag, entity& polyline, const SpaceFacts& space,
                  const CellUnits& units) {
  if (auto value = StandardCellValue(tag, space, units)) return *value;
  attrib a{};
  const str12 name = model::SpaceValueName(tag);
  if (host().atr_entfind(&polyline, &name, &a)) {
    // An attribute that is found but cannot be read as a field value gives an empty text, not the
    // field's default.
    if (auto field = model::FieldValueFromAttribute(tag, a)) return fieldCell(*field, units);
    return Variant(std::string());
  }
  if (auto def = model::ReadUserFieldDef(tag)) return fieldCell(model::DefaultValueOf(*def), units);
  return Variant::null();
}

}  // namespace arvena::excel
