// The two settings of the room search read from a plan's wall lines: the usual wall thickness and
// the usual opening. Plain geometry on coordinates; no host calls.
#pragma once

#include <optional>
#include <vector>

#include "macro/geometry/plan_faces.h"

namespace arvena::geometry {

struct WallSettings {
  // Each is empty when the lines do not show it.
  std::optional<double> thickness;
  std::optional<double> opening;
};

// The wall thickness: the most frequent distance from a straight line to the nearest line parallel
// to it that runs beside it for at least four times that distance (a wall's other face), when at
// least four lines and a quarter of those with such a neighbour agree on it.
//
// The opening: among the gaps between lines on one straight line that no other line crosses (door
// and window openings; a corridor is crossed by its walls) and that do not run inside a wall's
// body (between parallel lines on both sides no farther than the thickness), wider than the
// thickness (when there is one), the most frequent width; wider widths found at least half as often
// and up to three times as wide (windows beside doors) raise it to the widest of them. At least two
// gaps must agree.
WallSettings MeasureWallSettings(const std::vector<PlanSegment>& lines);

}  // namespace arvena::geometry
