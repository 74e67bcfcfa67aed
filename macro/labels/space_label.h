// A space's label: made around the centroid of its outline, moved and turned as one group while it
// is placed, and tied to its space when placement ends. The label is either up to five text lines
// from the line patterns or a copy of the chosen symbol; each of its entities carries the space's
// link tag with its sequence number.
#pragma once

#include "contract/dcal.h"
#include "macro/host/macro_locals.h"
#include "macro/record/space_record.h"

namespace arvena::labels {

// Makes the label of the space in l.Ent from its record, on the label layer, and places it at the
// outline's centroid, or with l.AutoPlace where MoveLabelGroup finds room for it. Sets l.LabelPnt
// (where the label's midpoint stands), l.LabelDrag (a scan over the label's group), l.LabelTurned
// and l.TurnAfterPlace. Returns the number of label entities made; 0 when nothing was made (a
// symbol file that cannot be read shows its error box).
int CreateSpaceLabel(MacroLocals& l, const model::StandardAtr& rec);

// Moves every entity of the l.LabelDrag group by target - midpoint. With autoPlace the label's
// box must fit inside the outline in l.Ent clear of its voids: it stays at target when it fits
// there, as it is or turned a quarter turn about target; otherwise it goes to the outline's pole of
// inaccessibility (the point farthest from its sides and voids), turned a quarter turn when only
// that fits. Returns where the label's midpoint now stands.
Point MoveLabelGroup(MacroLocals& l, const Point& midpoint, const Point& target, bool autoPlace);

// Turns every entity of the l.LabelDrag group by angle (radians) about l.LabelPnt.
void TurnLabelGroup(MacroLocals& l, double angle);

// Draws the l.LabelDrag group's entities whose layer is on and links the label with the space in
// l.Ent and with the companion outline in l.Ent2 when they share its layer.
void FinishLabelPlacement(MacroLocals& l);

// Recalculates the space (measurements and stored record) and brings its labels up to date: texts
// expanded again from their stored patterns, fraction pieces reused, the knockout box refitted,
// the label moved back to the centroid when recentre is set or the recentre option is on.
// Nothing is done to the labels of a space whose count attribute is missing or 0.
void UpdateSpaceLabels(MacroLocals& l, entity& space, model::StandardAtr& rec, bool recentre);

}  // namespace arvena::labels
