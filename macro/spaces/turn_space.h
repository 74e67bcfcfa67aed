// Turning a space about a point together with its companion outline; its labels are carried
// along without turning, and given a quarter turn only when they no longer fit inside the room.
#pragma once

#include <functional>
#include <vector>

#include "contract/dcal.h"

namespace arvena::model {

// What turning needs to know about a space's labels; the label code provides it, so that the
// model does not depend on how labels are laid out.
struct LabelGeometry {
  // The middle of the space's label as it stands (the point labels are placed round).
  std::function<Point(entity& space)> midpoint;
  // The turn of the label made of these entities, in radians.
  std::function<double(std::vector<entity>& labels)> angle;
};

// Turns the space by angle (radians, counter-clockwise) about centre and saves it; only the
// record's stored centroid changes. The companion outline turns with it. The labels move by the
// displacement of their midpoint; a label that then leaves the room is turned a quarter turn about
// its new midpoint when every label fits that way. With redraw, members are erased and drawn.
// False when the space cannot be read as a space polyline.
bool TurnSpace(entity& space, const Point& centre, double angle, bool redraw,
               const LabelGeometry& labels);

}  // namespace arvena::model
