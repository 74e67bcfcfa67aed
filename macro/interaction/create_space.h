// Making a new space from an outline in MacroLocals' Ent: the "Space Properties" dialog, the
// outline along the wall line chosen there (and its companion on the other line), the space
// record with its measurements, fill and user fields, the outlines hidden as the display mode
// says, and the reports that take new spaces redrawn.
#pragma once

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

// Messages of outlines that cannot become a space or void.
inline constexpr int kMsgNotOrdinaryLayer = 20;
inline constexpr int kMsgOutlineNotClosed = 179;
inline constexpr int kMsgOutlineCrosses = 180;
inline constexpr int kMsgOutlineNoArea = 181;
inline constexpr int kMsgVoidOutside = 182;
inline constexpr int kMsgRoomTooSmall = 183;

// Makes the space. drawnHere: the outline in l.Ent was drawn in this macro and is not in the
// drawing yet (rectangles, polyline, three points); otherwise it is (contour, existing polyline).
// proposeAsIs: the dialog proposes l.NextNum and l.NextName as they are. On success l.Ent is the
// space, l.Ent2 its companion outline or nil, and the state is popped once. False when the current
// layer is not an ordinary layer (message 20), the dialog is cancelled or the outline leaves no
// room at the wall width (message 183): the drawing is then as it was, except that an outline
// that was already in the drawing stays there.
bool CreateSpace(MacroLocals& l, bool drawnHere, bool proposeAsIs = false);

// Stores the measurements of the space in l.Ent again after its outline changed (a void was
// added). False when it is no space.
bool UpdateSpaceRecord(MacroLocals& l);

}  // namespace arvena::interaction
