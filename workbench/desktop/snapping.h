// The host's object snapping, used for every point the person gives on the canvas: the end points,
// midpoints and centres of what is drawn, where two of them cross, and the nearest point on a
// line, arc or circle; then the grid; then ortho, which keeps a point level or plumb with the
// point before. Candidates are found through the drawing's spatial index, so a look-up reads only
// the entities round the cursor however large the drawing is.
#pragma once

#include <optional>

#include "contract/dcal.h"
#include "workbench/desktop/window_settings.h"

namespace arvena::wb::desktop {

enum class SnapKind { None, Endpoint, Midpoint, Intersection, Centre, Nearest, Grid, Ortho };

// A word for the kind, as the marker's caption and the status bar show it.
const char* snapKindName(SnapKind kind);

struct SnapResult {
  Point at{};
  SnapKind kind = SnapKind::None;
};

// The object snap nearest to `at` within `radius` drawing units among the kinds switched on:
// end points, midpoints, crossings and centres win over a nearest point on an entity, which is
// taken only when none of them is within reach. Entities on layers that are off or erased from
// the screen are passed over. Nothing when no snap is within reach.
std::optional<SnapResult> findObjectSnap(const Point& at, double radius, const SnapSettings& kinds);

// The grid point nearest to `at` (spacing in drawing units, the grid through the origin).
Point gridPoint(const Point& at, double spacing);

// `at` moved onto the horizontal or vertical through `from`, whichever is nearer.
Point orthoPoint(const Point& from, const Point& at);

// The point the person gives with the cursor at `at`: an object snap (unless objectSnap is
// false), else the grid point when grid snap is on, then held level or plumb with `from` when
// ortho applies. The kind says which one gave the point (None: the cursor as it is).
SnapResult snapPoint(const Point& at, double radius, const SnapSettings& settings, bool objectSnap,
                     bool ortho, const std::optional<Point>& from);

}  // namespace arvena::wb::desktop
