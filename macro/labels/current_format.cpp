/*
 * Collects the format records and switches of MacroLocals, the commas setting and the host's units
 * into one FormatContext, then hands it to the overloads that take a context. Each wrapper builds
 * a new context, so nothing is cached between calls.
 */
#include "macro/labels/current_format.h"

#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/model/settings.h"

namespace arvena::labels {

FormatContext CurrentFormatContext() {
  const MacroLocals& l = locals();
  // FormatTable is a span: it views the records in MacroLocals and does not copy them.
  FormatContext ctx{FormatTable(l.NumFormats)};
  ctx.alternate = {l.AltWallArea, l.AltUserFieldArea, l.AltCeilingArea};
  ctx.commas = model::GetSvdBln("zrQVCommas", true);
  // Both the host entry and the pointer it returns may be null; the scale type, fraction flag and
  // angle style then keep the defaults of FormatContext.
  if (host().PGSavevar) {
    if (const savevar* sv = host().PGSavevar()) {
      ctx.scaleType = sv->scaletype;
      ctx.fractionFlag = sv->fraction != 0;
      ctx.angleStyle = sv->angstyl;
    }
  }
  ctx.hostDistance = host().cvdisst;
  ctx.hostAngle = host().cvangst;
  return ctx;
}

// The extra context argument selects the other overload, so this does not call itself.
FormattedNumber FormatDimension(FormatTarget target, double length) {
  return FormatDimension(CurrentFormatContext(), target, length);
}

FormattedNumber FormatArea(AreaKind kind, FormatTarget target, double area) {
  return FormatArea(CurrentFormatContext(), kind, target, area);
}

FormattedNumber FormatVolume(FormatTarget target, double volume) {
  return FormatVolume(CurrentFormatContext(), target, volume);
}

std::string FormatAngle(double radians) {
  return FormatAngle(CurrentFormatContext(), radians);
}

double DimensionUnitSize(FormatTarget target) {
  return DimensionUnitSize(CurrentFormatContext(), target);
}

// Here the caller picks the alternate format directly, whereas FormatArea is given an area kind.
double AreaUnitSize(FormatTarget target, bool alternate) {
  return AreaUnitSize(CurrentFormatContext(), target, alternate);
}

double VolumeUnitSize(FormatTarget target) {
  return VolumeUnitSize(CurrentFormatContext(), target);
}

std::string DimensionUnitLabel(FormatTarget target) {
  return DimensionUnitLabel(CurrentFormatContext(), target);
}

std::string AreaUnitLabel(FormatTarget target, bool alternate) {
  return AreaUnitLabel(CurrentFormatContext(), target, alternate);
}

std::string VolumeUnitLabel(FormatTarget target) {
  return VolumeUnitLabel(CurrentFormatContext(), target);
}

}  // namespace arvena::labels
