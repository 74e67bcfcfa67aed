/*
 * Holds the rules for unit types: their sizes as divisors, the custom and marker types of each
 * kind, and the defaults. Both area kinds share one set of types, and only IsValidType treats them
 * differently. The default types form a chain in which Clipboard follows Reports and Reports
 * follows Labels, so Labels alone starts with a format of its own. No function keeps state.
 */
#include "macro/labels/unit_tables.h"

#include "contract/short_string.hpp"

namespace arvena::labels {
namespace {

bool isAreaKind(QuantityKind kind) {
  return kind == QuantityKind::Area || kind == QuantityKind::AlternateArea;
}

}  // namespace

std::optional<double> StandardUnitSize(QuantityKind kind, std::uint8_t type) {
  switch (kind) {
    case QuantityKind::Dimension:
      switch (type) {
        case dimension_type::DecimalFeet:
          return kUnitsPerFoot;
        case dimension_type::Meters:
          return kUnitsPerMeter;
        case dimension_type::Centimeters:
          // A hundredth of kUnitsPerMeter; the millimetre below is a thousandth.
          return 12.598425196850394;
        case dimension_type::Millimeters:
          return 1.2598425196850394;
        default:
          return std::nullopt;
      }
    case QuantityKind::Area:
    case QuantityKind::AlternateArea:
      switch (type) {
        case area_type::SquareFeet:
          // 384 * 384 = 147456 for a square foot; a square is 100 of these and an acre 43560.
          return 147456.0;
        case area_type::Squares:
          return 14745600.0;
        case area_type::Acres:
          return 6423183360.0;
        case area_type::SquareMeters:
          // kUnitsPerMeter squared; a hectare is 10000 of these.
          return 1587203.1744063487;
        case area_type::Hectares:
          return 15872031744.063488;
        default:
          return std::nullopt;
      }
    case QuantityKind::Volume:
      switch (type) {
        case volume_type::CubicFeet:
          // 384 cubed is 56623104; a cubic yard is 27 of these, and a litre is a thousandth of the
          // cubic metre.
          return 56623104.0;
        case volume_type::CubicYards:
          return 1528823808.0;
        case volume_type::Litres:
          return 1999626.0464961876;
        case volume_type::CubicMeters:
          return 1999626046.4961874;
        default:
          return std::nullopt;
      }
  }
  return std::nullopt;
}

std::uint8_t CustomType(QuantityKind kind) {
  if (kind == QuantityKind::Dimension) return dimension_type::Custom;
  if (isAreaKind(kind)) return area_type::Custom;
  return volume_type::Custom;
}

std::uint8_t LabelsMarker(QuantityKind kind) {
  if (kind == QuantityKind::Dimension) return dimension_type::UseLabels;
  if (isAreaKind(kind)) return area_type::UseLabels;
  return volume_type::UseLabels;
}

std::uint8_t ReportsMarker(QuantityKind kind) {
  if (kind == QuantityKind::Dimension) return dimension_type::UseReports;
  if (isAreaKind(kind)) return area_type::UseReports;
  return volume_type::UseReports;
}

bool IsValidType(QuantityKind kind, std::uint8_t type) {
  if (kind == QuantityKind::AlternateArea && type == area_type::UseMainArea) return true;
  // Relies on the choices being numbered from 0 with the Reports marker last, so a unit numbered
  // above that marker would be refused here.
  return type <= ReportsMarker(kind);
}

std::string_view DefaultAreaUnitText(std::uint8_t type) {
  switch (type) {
    case area_type::SquareFeet:
      return "S.F.";
    case area_type::Squares:
      return "Sqr";
    case area_type::Acres:
      return "Acre";
    case area_type::SquareMeters:
      return "m2";
    case area_type::Hectares:
      return "ha";
    default:
      return "";
  }
}

bool IsMetricScaleType(std::int32_t scaleType) {
  // Types 4 and 5 lie between the metric ones but measure in inches.
  return scaleType == 3 || scaleType >= 6;
}

double ScaleTypeUnitSize(std::int32_t scaleType) {
  switch (scaleType) {
    case 0:
    case 1:
    case 2:
      return kUnitsPerFoot;
    case 3:
    case 8:
    case 9:
    case 10:
      return kUnitsPerMeter;
    case 4:
    case 5:
      // One inch, at 32 drawing units to the inch.
      return 32.0;
    case 6:
      return 12.598425196850394;
    case 7:
      return 1.2598425196850394;
    default:
      return 1.0;
  }
}

std::uint8_t DefaultType(QuantityKind kind, FormatTarget target, bool metric) {
  switch (target) {
    case FormatTarget::Labels:
      // Dimensions need no metric variant, because this type takes its unit from the host's scale
      // type.
      if (kind == QuantityKind::Dimension) return dimension_type::CurrentScale;
      if (isAreaKind(kind)) return metric ? area_type::SquareMeters : area_type::SquareFeet;
      return metric ? volume_type::Litres : volume_type::CubicFeet;
    case FormatTarget::Reports:
      return LabelsMarker(kind);
    case FormatTarget::Clipboard:
      return ReportsMarker(kind);
  }
  // Reached only when the target is not one of the three enumerators.
  return 0;
}

UnitFormat DefaultUnitFormat(QuantityKind kind, std::uint8_t type) {
  UnitFormat f{};
  f.Type = type;
  f.Round = round_mode::Nearest;
  f.DecPl = 3;
  f.Rem0 = true;
  // A yard is 36 inches * 32 = 1152 drawing units, and 1152 * 1152 = 1327104 is the square yard.
  f.CusSz = isAreaKind(kind) ? 1327104.0 : 1152.0;
  dcal::assign(f.CusDp, "Custom");
  // The standard text depends on the type, so a record for square metres starts with "m2". The
  // custom text is set whatever the type, ready for a later switch to the custom unit.
  dcal::assign(f.UntDp, isAreaKind(kind) ? DefaultAreaUnitText(type) : std::string_view{});
  f.Fract = 0;
  return f;
}

}  // namespace arvena::labels
