// The measurements a space record carries, so that labels, reports and exports read numbers
// instead of recomputing geometry: net and gross floor area, outline and void perimeters, wall
// areas, volumes, width and depth along the room's main direction, and the centroid.
#pragma once

#include "contract/dcal.h"
#include "macro/record/space_record.h"

namespace arvena::geometry {

// Fills the measurement fields of rec from the space polyline: area, OutlinePerim, VoidPerim,
// OutlinePerimArea, VoidPerimArea, volume, vdim, hdim, this_area, centroid_x, centroid_y,
// this_DCPerim, GrossArea and GrossVolume. The room height is the polyline's top minus its base
// elevation. rec's Flags and WallThick say how the width and depth are measured (room_size.h);
// nothing else in rec is touched. Temporary geometry lives on a scratch layer that is always
// discarded, the current layer restored. False, with rec untouched, when the entity is no
// polyline.
bool MeasureSpace(entity& polyline, model::StandardAtr& rec);

// The same for the space outline being worked on (MacroLocals' Ent).
bool MeasureSpace(model::StandardAtr& rec);

}  // namespace arvena::geometry
