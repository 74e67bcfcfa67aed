#include "macro/geometry/space_outdated.h"

#include <cmath>

#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/room_size.h"
#include "macro/geometry/scratch_layer.h"
#include "macro/geometry/tolerance.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

bool SpaceOutdated(entity& polyline, const model::StandardAtr& rec) {
  if (!IsPolyline(polyline)) return false;
  const lgl_addr first = polyline.u.pln.frstvert;
  const lgl_addr last = polyline.u.pln.lastvert;
  if (std::abs(host().pline_perim(first, last)) != rec.this_DCPerim) return true;
  if (std::abs(host().pline_area(first, last)) != rec.this_area) return true;
  const double height = polyline.u.pln.hite - polyline.u.pln.base;
  if (model::FlagSet(rec.Flags, model::space_flag::CeilingFromModel)) {
    // The record keeps no height for a ceiling taken from the model; the figures derived from the
    // height show whether it changed.
    if (height * rec.area != rec.volume || height * rec.OutlinePerim != rec.OutlinePerimArea) {
      return true;
    }
  } else if (height != rec.Height1) {
    return true;
  }

  host().stopgroup();
  ScratchLayer scratch;
  // Without a scratch layer width and depth cannot be measured: the space counts as outdated, so
  // that its figures are recomputed rather than trusted unchecked.
  if (!scratch.ok()) return true;
  const Point centre{rec.centroid_x, rec.centroid_y, 0};
  const RoomSize size = MeasureRoomSize(polyline, rec, centre, MainDirection(polyline));
  return !(std::abs(size.vdim - rec.vdim) < kDimensionTolerance &&
           std::abs(size.hdim - rec.hdim) < kDimensionTolerance);
}

bool SpaceOutdated(entity& polyline) {
  model::StandardAtr rec{};
  if (!model::ReadSpaceAtr(polyline, rec)) return false;
  return SpaceOutdated(polyline, rec);
}

}  // namespace arvena::geometry
