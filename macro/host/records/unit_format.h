// The number-format record: how one kind of quantity (lengths, areas, alternate areas, volumes) is
// written for one output target (labels, reports, clipboard). Twelve of them live in MacroLocals,
// kind by kind, each kind with its three targets in target order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "macro/host/records/short_text.h"

namespace arvena {

// Where a formatted number goes; each target has its own format choices. Stored as 0..2.
enum class FormatTarget : std::uint8_t { Labels = 0, Reports = 1, Clipboard = 2 };

// The kinds of quantity that have their own format records, in record order.
enum class QuantityKind : std::uint8_t { Dimension = 0, Area = 1, AlternateArea = 2, Volume = 3 };

// What an area stands for; decides whether the alternate area format may be used.
enum class AreaKind : std::uint8_t { Room = 0, Wall = 1, UserField = 2, Ceiling = 3 };

inline constexpr std::size_t kFormatTargetCount = 3;
inline constexpr std::size_t kQuantityKindCount = 4;
inline constexpr std::size_t kUnitFormatCount = kFormatTargetCount * kQuantityKindCount;

// Position of a record in the table of twelve.
constexpr std::size_t unitFormatIndex(QuantityKind kind, FormatTarget target) {
  return static_cast<std::size_t>(kind) * kFormatTargetCount + static_cast<std::size_t>(target);
}

// Unit text shown beside a number: a length byte, then up to 9 bytes of UTF-8.
using UnitText = ShortText<9>;

// `Type` values of dimension records.
namespace dimension_type {
inline constexpr std::uint8_t CurrentScale = 0;  // the host writes the value itself
inline constexpr std::uint8_t FeetInches = 1;    // feet and whole inches
inline constexpr std::uint8_t DecimalFeet = 2;
inline constexpr std::uint8_t Meters = 3;
inline constexpr std::uint8_t Centimeters = 4;
inline constexpr std::uint8_t Millimeters = 5;
inline constexpr std::uint8_t Custom = 6;
inline constexpr std::uint8_t UseLabels = 7;   // marker: follow the Labels record
inline constexpr std::uint8_t UseReports = 8;  // marker: follow the Reports record
}  // namespace dimension_type

// `Type` values of area and alternate area records.
namespace area_type {
inline constexpr std::uint8_t SquareFeet = 0;
inline constexpr std::uint8_t Squares = 1;  // 100 square feet
inline constexpr std::uint8_t Acres = 2;
inline constexpr std::uint8_t SquareMeters = 3;
inline constexpr std::uint8_t Hectares = 4;
inline constexpr std::uint8_t Custom = 5;
inline constexpr std::uint8_t UseLabels = 6;    // marker: follow the Labels record
inline constexpr std::uint8_t UseReports = 7;   // marker: follow the Reports record
inline constexpr std::uint8_t UseMainArea = 8;  // alternate areas only: follow the main Area record
}  // namespace area_type

// `Type` values of volume records.
namespace volume_type {
inline constexpr std::uint8_t CubicFeet = 0;
inline constexpr std::uint8_t CubicYards = 1;
inline constexpr std::uint8_t Litres = 2;
inline constexpr std::uint8_t CubicMeters = 3;
inline constexpr std::uint8_t Custom = 4;
inline constexpr std::uint8_t UseLabels = 5;   // marker: follow the Labels record
inline constexpr std::uint8_t UseReports = 6;  // marker: follow the Reports record
}  // namespace volume_type

// `Round` values.
namespace round_mode {
inline constexpr std::uint8_t Down = 0;
inline constexpr std::uint8_t Nearest = 1;
inline constexpr std::uint8_t Up = 2;
}  // namespace round_mode

inline constexpr std::uint8_t kMaxDecimalPlaces = 9;
inline constexpr std::uint8_t kMaxFractionPower = 7;  // 1/128

struct UnitFormat {
  std::uint8_t Type;   // unit choice by kind, or a marker naming another target's record
  std::uint8_t Round;  // round_mode
  std::uint8_t DecPl;  // decimal places, 0..9
  bool Rem0;           // remove trailing zeros after the decimal point
  double CusSz;        // custom unit size in drawing units (length, area or volume)
  UnitText CusDp;      // unit text of the custom unit
  UnitText UntDp;      // unit text of the standard units
  std::uint8_t Fract;  // 0 decimal; k = 1..7 fractions with denominator 2^k
};

static_assert(std::is_standard_layout_v<UnitFormat>);
static_assert(std::is_trivially_copyable_v<UnitFormat>);

}  // namespace arvena
