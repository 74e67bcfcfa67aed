// The unit choices of the number formats: sizes of the units in drawing units, their default
// texts, the marker types that send a record to another target's record, and the defaults a
// record takes before the user has chosen anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "macro/host/records/unit_format.h"

namespace arvena::labels {

// Drawing units are 32 to the inch; the metric factors follow from 1 inch = 0.0254 m.
inline constexpr double kUnitsPerFoot = 384.0;
inline constexpr double kUnitsPerMeter = 1259.8425196850394;

// Size of the unit of a standard (neither custom nor marker) `Type` in drawing units, squared
// units or cubed units by kind. None for the host's own format and for feet-and-inches
// (dimensions), for the custom type, for markers and for unknown values.
std::optional<double> StandardUnitSize(QuantityKind kind, std::uint8_t type);

// The custom unit `Type` of a kind (dimensions 6, areas 5, volumes 4).
std::uint8_t CustomType(QuantityKind kind);

// The marker types that make a record follow the Labels or the Reports record of its kind.
std::uint8_t LabelsMarker(QuantityKind kind);
std::uint8_t ReportsMarker(QuantityKind kind);

// Whether a record of this kind may hold this `Type` (unit choices and the markers the kind
// allows; the alternate area format also allows following the main area format).
bool IsValidType(QuantityKind kind, std::uint8_t type);

// Default unit text of an area `Type` ("S.F.", "Sqr", "Acre", "m2", "ha"; empty otherwise).
std::string_view DefaultAreaUnitText(std::uint8_t type);

// Whether the host's scale type measures in metric units (3, and 6 and above).
bool IsMetricScaleType(std::int32_t scaleType);

// Size of one display unit of the host's scale type, used for dimensions written by the host:
// a foot for 0..2, a metre for 3 and 8..10, an inch for 4..5, a centimetre for 6, a millimetre
// for 7, and 1 for anything else.
double ScaleTypeUnitSize(std::int32_t scaleType);

// The `Type` a record takes when none has been stored.
std::uint8_t DefaultType(QuantityKind kind, FormatTarget target, bool metric);

// The record a kind starts from before anything is stored: rounding to nearest, 3 places,
// trailing zeros removed, decimal (no fractions), a custom unit of 1152 (one yard; for areas
// 1327104, one square yard), "Custom" as custom unit text, and as standard unit text the one of
// an area `Type`, empty for the other kinds.
UnitFormat DefaultUnitFormat(QuantityKind kind, std::uint8_t type);

}  // namespace arvena::labels
