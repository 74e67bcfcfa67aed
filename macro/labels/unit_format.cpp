#include "macro/labels/unit_format.h"

#include <cmath>
#include <numbers>

#include "contract/short_string.hpp"
#include "macro/labels/decimal_text.h"
#include "macro/labels/feet_inches.h"
#include "macro/labels/fraction_text.h"
#include "macro/labels/general_number.h"
#include "macro/labels/unit_tables.h"

namespace arvena::labels {
namespace {

// Divisor of a resolved record: the standard unit's size, the custom size, or 1 (the number
// stays in drawing units) when the record names no unit.
double unitSizeOf(const FormatContext& ctx, const ResolvedFormat& r) {
  if (r.unresolved) return 1.0;
  const UnitFormat& rec = *r.record;
  if (rec.Type == CustomType(r.kind)) return rec.CusSz;
  if (r.kind == QuantityKind::Dimension) {
    if (rec.Type == dimension_type::CurrentScale) return ScaleTypeUnitSize(ctx.scaleType);
    if (rec.Type == dimension_type::FeetInches) return kUnitsPerFoot;
  }
  return StandardUnitSize(r.kind, rec.Type).value_or(1.0);
}

std::string unitLabelOf(const ResolvedFormat& r) {
  const UnitFormat& rec = *r.record;
  if (!r.unresolved && rec.Type == CustomType(r.kind)) return dcal::str(rec.CusDp);
  return dcal::str(rec.UntDp);
}

// Fraction text when the record asks for fractions, else decimal text.
std::string numberText(const FormatContext& ctx, const UnitFormat& rec, double value) {
  if (rec.Fract > 0) return FractionText(value, {rec.Fract, rec.Round, ctx.commas});
  return DecimalText(value, {rec.DecPl, rec.Rem0, rec.Round, ctx.commas});
}

std::string hostDistanceText(const FormatContext& ctx, double length) {
  if (!ctx.hostDistance) return {};
  str255 text{};
  ctx.hostDistance(length, &text);
  return dcal::str(text);
}

// Marks the inch fraction in a host-written dimension: the mark goes before the space that
// precedes the first "/" (or at the very start when no space comes before it).
void insertFractionMark(std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return;
  std::size_t at = slash;
  while (at > 0 && text[at] != ' ') --at;
  text.insert(at, 1, kFractionMark);
}

}  // namespace

FormattedNumber FormatDimension(const FormatContext& ctx, FormatTarget target, double length) {
  const ResolvedFormat r = ResolveDimensionFormat(ctx.formats, target);
  const UnitFormat& rec = *r.record;
  if (!r.unresolved && rec.Type == dimension_type::CurrentScale) {
    std::string text = hostDistanceText(ctx, length);
    // Only label lines cut at the mark and stack what follows; every other text (reports,
    // dialogs, clipboard) shows the host's text whole, even where its format follows Labels.
    if (ctx.fractionFlag && target == FormatTarget::Labels && ctx.scaleType == 0)
      insertFractionMark(text);
    return {text, {}};
  }
  if (!r.unresolved && rec.Type == dimension_type::FeetInches)
    return {FeetInchesText(length, rec.Round, ctx.commas), {}};
  return {numberText(ctx, rec, length / unitSizeOf(ctx, r)), unitLabelOf(r)};
}

FormattedNumber FormatArea(const FormatContext& ctx, AreaKind kind, FormatTarget target,
                           double area) {
  const ResolvedFormat r = ResolveAreaFormat(ctx.formats, kind, target, ctx.alternate);
  const double value = area / unitSizeOf(ctx, r);
  std::string number = std::fabs(value) < 0.001 ? "0" : numberText(ctx, *r.record, value);
  return {std::move(number), unitLabelOf(r)};
}

FormattedNumber FormatVolume(const FormatContext& ctx, FormatTarget target, double volume) {
  const ResolvedFormat r = ResolveVolumeFormat(ctx.formats, target);
  return {numberText(ctx, *r.record, volume / unitSizeOf(ctx, r)), unitLabelOf(r)};
}

std::string FormatAngle(const FormatContext& ctx, double radians) {
  if (ctx.angleStyle == 3) return GeneralText(radians * 180.0 / std::numbers::pi, 8);
  if (!ctx.hostAngle) return {};
  str255 text{};
  ctx.hostAngle(radians, &text);
  return dcal::str(text);
}

double DimensionUnitSize(const FormatContext& ctx, FormatTarget target) {
  return unitSizeOf(ctx, ResolveDimensionFormat(ctx.formats, target));
}

double AreaUnitSize(const FormatContext& ctx, FormatTarget target, bool alternate) {
  return unitSizeOf(
      ctx, ResolveFormat(ctx.formats, alternate ? QuantityKind::AlternateArea : QuantityKind::Area,
                         target));
}

double VolumeUnitSize(const FormatContext& ctx, FormatTarget target) {
  return unitSizeOf(ctx, ResolveVolumeFormat(ctx.formats, target));
}

std::string DimensionUnitLabel(const FormatContext& ctx, FormatTarget target) {
  return unitLabelOf(ResolveDimensionFormat(ctx.formats, target));
}

std::string AreaUnitLabel(const FormatContext& ctx, FormatTarget target, bool alternate) {
  return unitLabelOf(ResolveFormat(
      ctx.formats, alternate ? QuantityKind::AlternateArea : QuantityKind::Area, target));
}

std::string VolumeUnitLabel(const FormatContext& ctx, FormatTarget target) {
  return unitLabelOf(ResolveVolumeFormat(ctx.formats, target));
}

}  // namespace arvena::labels
