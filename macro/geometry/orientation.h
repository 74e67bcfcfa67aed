// The drawing direction of an outline. The side an offset goes to depends on the direction in
// which the outline runs, so outlines are brought to a known direction before such offsets: space
// outlines run counter-clockwise, voids clockwise.
#pragma once

#include "contract/dcal.h"

namespace arvena::geometry {

// Reverses the polyline when the sign of its host area is not the wanted one: wanted negative and
// the area is 0 or more, or wanted non-negative and the area is below 0. Anything but a polyline
// with vertices is left alone.
void SetOrientation(entity& polyline, bool negativeWanted);

// Rewrites the outer loop of the polyline in reverse order, each side keeping its shape (an arc
// keeps its arc, turning the other way) and its hidden flag. The reversed loop starts at the
// vertex that was last, so that the former first vertex becomes the last; with startAtFirstStraight
// it starts instead at the first vertex whose side is straight. Voids are kept as they are; their
// connectors move to the new start point. The polyline is saved when it is in the drawing.
void ReverseOutline(entity& polyline, bool startAtFirstStraight);

}  // namespace arvena::geometry
