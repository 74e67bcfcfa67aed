// Turning lengths, areas, volumes and angles in drawing units into a number text and a unit
// text, by the format records the user chose for each output target.
#pragma once

#include <cstdint>
#include <string>

#include "contract/dcal.h"
#include "macro/host/records/unit_format.h"
#include "macro/labels/format_resolution.h"

namespace arvena::labels {

// Everything the formatters read besides the value: the twelve records, the alternate-area
// switches, the thousands-separator setting and the host's unit state and conversions.
struct FormatContext {
  FormatTable formats;
  AlternateAreaSwitches alternate{};
  bool commas = true;           // setting zrQVCommas
  std::int32_t scaleType = 0;   // host scale type
  bool fractionFlag = false;    // host: fractions of inches carry a fraction mark
  std::int32_t angleStyle = 0;  // host angle style; 3 is decimal degrees
  void(DCAL_CALL* hostDistance)(double, str255*) = nullptr;  // the host's distance writer
  void(DCAL_CALL* hostAngle)(double, str255*) = nullptr;     // the host's angle writer
};

struct FormattedNumber {
  std::string number;
  std::string unit;
};

// The character put before the space that precedes an inch fraction in host-written dimensions
// formatted for labels (never for another target, even one that follows the Labels format):
// label lines are cut there and draw each fraction stacked.
inline constexpr char kFractionMark = 27;

FormattedNumber FormatDimension(const FormatContext& ctx, FormatTarget target, double length);
FormattedNumber FormatArea(const FormatContext& ctx, AreaKind kind, FormatTarget target,
                           double area);
FormattedNumber FormatVolume(const FormatContext& ctx, FormatTarget target, double volume);
std::string FormatAngle(const FormatContext& ctx, double radians);

// Divisor and unit text of a target's format, for writers that show bare numbers with a
// separate unit caption. `alternate` picks the alternate area format (which may itself follow
// the main one).
double DimensionUnitSize(const FormatContext& ctx, FormatTarget target);
double AreaUnitSize(const FormatContext& ctx, FormatTarget target, bool alternate);
double VolumeUnitSize(const FormatContext& ctx, FormatTarget target);
std::string DimensionUnitLabel(const FormatContext& ctx, FormatTarget target);
std::string AreaUnitLabel(const FormatContext& ctx, FormatTarget target, bool alternate);
std::string VolumeUnitLabel(const FormatContext& ctx, FormatTarget target);

}  // namespace arvena::labels
