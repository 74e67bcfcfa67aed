/*
 * Finds the record that decides a number's unit by following markers from record to record. The
 * dimension, volume and area functions only choose the starting kind; ResolveFormat does the walk.
 * The result points into the caller's table, which must outlive it.
 */
#include "macro/labels/format_resolution.h"

#include <array>

#include "macro/labels/unit_tables.h"

namespace arvena::labels {

ResolvedFormat ResolveFormat(FormatTable formats, QuantityKind kind, FormatTarget target) {
  // Each round marks one more record or returns, so the walk ends after at most kUnitFormatCount
  // rounds.
  std::array<bool, kUnitFormatCount> visited{};
  for (;;) {
    visited[unitFormatIndex(kind, target)] = true;
    const UnitFormat& rec = formats[unitFormatIndex(kind, target)];
    QuantityKind nextKind = kind;
    FormatTarget nextTarget = target;
    // A step changes either the kind or the target: alternate area for Clipboard may lead to main
    // area for Clipboard, and from there to main area for Labels.
    if (kind == QuantityKind::AlternateArea && rec.Type == area_type::UseMainArea)
      nextKind = QuantityKind::Area;
    else if (rec.Type == ReportsMarker(kind))
      nextTarget = FormatTarget::Reports;
    else if (rec.Type == LabelsMarker(kind))
      nextTarget = FormatTarget::Labels;
    else
      return {kind, target, &rec, !IsValidType(kind, rec.Type)};

    // A Reports record that says "as for Reports" leads to itself and ends here.
    if (visited[unitFormatIndex(nextKind, nextTarget)]) return {kind, target, &rec, true};
    kind = nextKind;
    target = nextTarget;
  }
}

ResolvedFormat ResolveDimensionFormat(FormatTable formats, FormatTarget target) {
  return ResolveFormat(formats, QuantityKind::Dimension, target);
}

ResolvedFormat ResolveVolumeFormat(FormatTable formats, FormatTarget target) {
  return ResolveFormat(formats, QuantityKind::Volume, target);
}

ResolvedFormat ResolveAreaFormat(FormatTable formats, AreaKind areaKind, FormatTarget target,
                                 const AlternateAreaSwitches& switches) {
  bool alternate = false;
  switch (areaKind) {
    case AreaKind::Room:
      break;
    case AreaKind::Wall:
      alternate = switches.wallAreas;
      break;
    case AreaKind::UserField:
      alternate = switches.userFieldAreas;
      break;
    case AreaKind::Ceiling:
      alternate = switches.ceilingAreas;
      break;
  }
  return ResolveFormat(formats, alternate ? QuantityKind::AlternateArea : QuantityKind::Area,
                       target);
}

}  // namespace arvena::labels
