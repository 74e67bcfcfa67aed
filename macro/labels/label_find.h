// Finding a space's label entities and measuring the label's turn and midpoint.
#pragma once

#include <string_view>
#include <vector>

#include "contract/dcal.h"

namespace arvena::labels {

// Appends the space's label entities (its family less the space and its companion outline);
// true when at least one was appended.
bool FindSpaceLabels(entity& space, std::vector<entity>& list);

// The stacked-fraction pieces of the listed label entities: the entities of their group that
// carry the link tag with a negative value. They are no members of the space's family, so the
// family's list leaves them out.
std::vector<entity> LabelFractionPieces(std::vector<entity>& label, std::string_view tag);

// The stacked-fraction pieces of the space's label.
std::vector<entity> SpaceLabelFractionPieces(entity& space);

// The turn of a label, radians in [0, 2pi): the angle of its text whose box has the longest first
// side; 0 when it has no text.
double LabelAngle(std::vector<entity>& list);
// The same over the entities a scan returns.
double LabelAngle(mode_type& mode);

// The label entities of the space go to list (its fraction pieces do not); midpoint is the middle
// of the label as it is turned, fraction pieces included (the centroid when there is no label),
// and angle its turn.
void LabelMidpointAndAngle(entity& space, const Point& centroid, std::vector<entity>& list,
                           Point& midpoint, double& angle);

// The midpoint of the space's label; the outline's centroid when it has none.
Point LabelMidpoint(entity& space);

}  // namespace arvena::labels
