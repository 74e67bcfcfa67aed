// Every closed room of a plan's wall layer inside a window at once: the wall lines round the
// window are taken from the drawing and the rooms are read off their arrangement (AllFaces in
// plan_faces.h), so that each is the room a click inside it finds by its boundary.
#pragma once

#include <optional>
#include <vector>

#include "contract/dcal.h"
#include "macro/geometry/plan_faces.h"
#include "macro/geometry/wall_settings.h"

namespace arvena::geometry {

// A window: its lower left and upper right corners, from any two opposite corners.
struct PlanWindow {
  PlanXY lo, hi;
  static PlanWindow Of(const Point& a, const Point& b);
  bool Holds(PlanXY q) const { return q.x >= lo.x && q.x <= hi.x && q.y >= lo.y && q.y <= hi.y; }
};

// The layer holding the most walls (lines, arcs, circles) that meet the window, among the ordinary
// layers that are on; nothing when no wall meets it.
std::optional<lgl_addr> WallLayerIn(const PlanWindow& window);

// The walls of the layer that meet the window grown by margin on every side.
std::vector<PlanSegment> WallsNear(lgl_addr layer, const PlanWindow& window, double margin);

// Whether the whole room (its outer loop, arcs included) lies inside the window.
bool RoomInWindow(const PlanFace& room, const PlanWindow& window);

// Every closed room of the layer whose outer loop lies inside the window, with openings up to
// maxOpening closed and regions no wider inside than 1.25 wall thicknesses left out. The walls
// are taken up to maxOpening beyond the window, as far as a click's search reaches past a room.
std::vector<PlanFace> RoomsInWindow(lgl_addr layer, const PlanWindow& window, double maxOpening,
                                    double wallThick);

// The window "in view": a square of kViewPixels pixels on a side round p (the view's centre, or
// a click), at the host's pixel size. Nothing when the host has no pixel size.
inline constexpr double kViewPixels = 2000;
std::optional<PlanWindow> ViewWindowAround(const Point& p);

// The wall thickness and opening read from the walls of the wall layer in the window (the layer
// with most walls there), as MeasureWallSettings reads them.
WallSettings MeasureWallsIn(const PlanWindow& window);

// A point inside the room's region (inside the outer loop, outside every void): the middle of
// the widest run of a horizontal line through the room.
std::optional<PlanXY> PointInside(const PlanFace& room);

// Whether q lies inside the room's region (inside the outer loop and in no void); arcs are cut
// into fine chords.
bool InsideRoom(const PlanFace& room, PlanXY q);

}  // namespace arvena::geometry
