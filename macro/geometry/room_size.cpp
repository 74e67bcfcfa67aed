#include "macro/geometry/room_size.h"

#include <cmath>
#include <numbers>

#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/offset.h"
#include "macro/geometry/tolerance.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// Directions this close to the X axis are not turned: turning by such an angle changes nothing a
// user could see, and measuring and checking a record must agree on whether it happens.
bool alongXAxis(double a) {
  return std::abs(a) < kDimensionTolerance || std::abs(std::numbers::pi - a) < kDimensionTolerance;
}

RoomSize extentSize(entity& e) {
  Point low{}, high{};
  host().ent_extent(&e, &low, &high);
  return RoomSize{std::abs(high.x - low.x), std::abs(high.y - low.y)};
}

}  // namespace

RoomSize MeasureRoomSize(entity& polyline, const model::StandardAtr& rec, const Point& centre,
                         double mainDirection) {
  const bool surface = model::FlagSet(rec.Flags, model::space_flag::AtWallSurface);
  const double halfWall = rec.WallThick / 2;
  const bool offset = !surface && halfWall != 0;
  const bool turn = !alongXAxis(mainDirection);
  if (!offset && !turn) return extentSize(polyline);

  entity copy{};
  bool made = false;
  if (offset) {
    // Inwards is to the left of an outline drawn counter-clockwise (positive area), to the right
    // of one drawn clockwise; the polyline itself is not turned round.
    const double area = OuterLoopArea(polyline.u.pln.frstvert, polyline.u.pln.lastvert);
    made = OffsetCopy(polyline, copy, false, area < 0 ? kSideRight : kSideLeft, std::abs(halfWall));
  }
  // An outline that cannot be offset (nothing or no single outline is left inside) is measured as
  // it is.
  if (!made) made = host().ent_copy(&polyline, &copy, 1, 0) != 0;
  if (!made) return extentSize(polyline);
  if (turn) {
    host().ent_rotate(&copy, &centre, -mainDirection);
    host().ent_update(&copy);
  }
  return extentSize(copy);
}

}  // namespace arvena::geometry
