// Which of the twelve format records a number is actually written with. The Reports and
// Clipboard records may hold a marker instead of a unit choice, meaning "as for Labels" or "as
// for Reports"; wall, user-field and ceiling areas may use the alternate area format, which in
// turn may say "as for the main area format".
#pragma once

#include <span>

#include "macro/host/records/unit_format.h"

namespace arvena::labels {

using FormatTable = std::span<const UnitFormat, kUnitFormatCount>;

// Which area kinds are written with the alternate area format.
struct AlternateAreaSwitches {
  bool wallAreas = false;
  bool userFieldAreas = false;
  bool ceilingAreas = false;
};

struct ResolvedFormat {
  QuantityKind kind;
  FormatTarget target;
  const UnitFormat* record;
  // The record reached still holds a marker (or a value no unit has): its number is written in
  // drawing units.
  bool unresolved;
};

// Follows the markers from the record of `kind` and `target` until a record holds a unit
// choice. A marker that would lead back to a record already visited stops the walk unresolved.
ResolvedFormat ResolveFormat(FormatTable formats, QuantityKind kind, FormatTarget target);

ResolvedFormat ResolveDimensionFormat(FormatTable formats, FormatTarget target);
ResolvedFormat ResolveVolumeFormat(FormatTable formats, FormatTarget target);

// Room areas always start from the main area record; wall, user-field and ceiling areas start
// from the alternate record when their switch is on.
ResolvedFormat ResolveAreaFormat(FormatTable formats, AreaKind areaKind, FormatTarget target,
                                 const AlternateAreaSwitches& switches);

}  // namespace arvena::labels
