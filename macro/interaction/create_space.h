// Making a new space from an outline in MacroLocals' Ent: the "Space Properties" dialog, the
// outline along the wall line chosen there (and its companion on the other line), the space
// record with its measurements, fill and user fields, the outlines hidden as the display mode
// says, and the reports that take new spaces redrawn.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"
#include "macro/model/space_properties.h"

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
// space, l.Ent2 its companion outline or nil, the space is labelled, and the states that led
// here are left for the main menu: with automatic placement the label is placed, otherwise the
// label placement state (33) takes over. False when the current layer is not an ordinary layer
// (message 20), the dialog is cancelled, the label symbol cannot be read (its error box) or the
// outline leaves no room at the wall width (message 183): the drawing is then as it was, except
// that an outline that was already in the drawing stays there, and the state is unchanged.
bool CreateSpace(MacroLocals& l, bool drawnHere, bool proposeAsIs = false);

// The sheet row a space is linked to: link number and 1-based row; 0 and 0 for none.
struct SheetRow {
  std::int16_t link = 0;
  std::int16_t row = 0;
};

// Makes a space from values given rather than asked (a row of an imported sheet, every room of
// a window): the outline in l.Ent, drawn here and not yet in the drawing (or, with drawnHere
// false, already added to it), built along the wall line the values choose;
// the record linked to the row; the label placed at once. Reports are not redrawn (the caller
// does that once after all spaces). False, with the drawing as it was, when the current layer is
// not an ordinary layer (message 20), the label symbol cannot be read or the outline leaves no
// room at the wall width (message 183).
bool CreateSpaceFromValues(MacroLocals& l, const model::SpacePropertyValues& v, const SheetRow& row,
                           bool drawnHere = true);

// Brings the space in l.Ent up to date after its outline changed (a void was added): its
// measurements and its labels. False when it is no space.
bool UpdateSpace(MacroLocals& l);

}  // namespace arvena::interaction
