// Whether a space's stored measurements still fit its polyline. Label and report refreshes run
// this before recomputing anything: the cheap exact comparisons of perimeter, area and height come
// first, and only when those match is the outline copied and turned to compare width and depth.
#pragma once

#include "contract/dcal.h"
#include "macro/record/space_record.h"

namespace arvena::geometry {

// True when the host's perimeter or area of the polyline (absolute values) differs from
// this_DCPerim or this_area, or its height (top minus base elevation) from Height1, all compared
// exactly, or when its width and depth measured as MeasureSpace measures them differ from hdim and
// vdim by 1e-5 or more. A space whose ceiling comes from the model keeps no height (Height1 is 0):
// its height is checked through the volume and wall area, which MeasureSpace derives from it.
// When the host cannot make the scratch layer the width and depth are measured on, the space is
// outdated: an unchecked space is never reported current.
bool SpaceOutdated(entity& polyline, const model::StandardAtr& rec);

// The same with the polyline's own record; an entity without a space record is not outdated.
bool SpaceOutdated(entity& polyline);

}  // namespace arvena::geometry
