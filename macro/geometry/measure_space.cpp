/*
 * Turns one polyline into the numbers of a space record: areas and perimeters are measured first,
 * then multiplied by the height into wall areas and volumes. Width and depth follow, as they take
 * the centroid and need a scratch layer.
 */
#include "macro/geometry/measure_space.h"

#include <cmath>

#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/room_size.h"
#include "macro/geometry/scratch_layer.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"

namespace arvena::geometry {

bool MeasureSpace(entity& polyline, model::StandardAtr& rec) {
  if (!IsPolyline(polyline)) return false;
  // Copies made below must not join an undo group the user has open.
  host().stopgroup();
  ScratchLayer scratch;

  const lgl_addr first = polyline.u.pln.frstvert;
  const lgl_addr last = polyline.u.pln.lastvert;
  Point centroid{};
  Point unusedPoint{};
  double unusedArea = 0;
  host().pline_centroid(first, last, 1, 1, &centroid, &unusedArea, &unusedPoint);
  rec.centroid_x = centroid.x;
  rec.centroid_y = centroid.y;

  // A base of 1 and a top of 3.5 give 2.5; a top below the base makes this negative, and the
  // products below keep that sign.
  const double height = polyline.u.pln.hite - polyline.u.pln.base;
  rec.area = std::abs(host().pline_area(first, last));
  const OutlineLengths lengths = OutlineAndVoidPerims(first, last);
  rec.OutlinePerim = lengths.outline;
  rec.VoidPerim = lengths.voids;
  rec.this_DCPerim = std::abs(host().pline_perim(first, last));
  rec.OutlinePerimArea = height * rec.OutlinePerim;
  rec.VoidPerimArea = height * rec.VoidPerim;
  rec.volume = height * rec.area;
  // Reads VoidPerim, so it must be set first. A 5 by 4 room with a 1 by 1 void has area 19 and
  // gross 20.
  rec.GrossArea = rec.VoidPerim == 0 ? rec.area : std::abs(OuterLoopArea(first, last));
  rec.GrossVolume = height * rec.GrossArea;

  // Without a scratch layer hdim and vdim keep their earlier values, while the other measurements
  // still count.
  if (scratch.ok()) {
    const RoomSize size = MeasureRoomSize(polyline, rec, centroid, MainDirection(polyline));
    rec.hdim = size.hdim;
    rec.vdim = size.vdim;
  }
  rec.this_area = rec.area;
  host().stopgroup();
  return true;
}

bool MeasureSpace(model::StandardAtr& rec) {
  return MeasureSpace(locals().Ent, rec);
}

}  // namespace arvena::geometry
