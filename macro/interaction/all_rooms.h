// "All Rooms" (F8 of the main menu in contour mode): a window dragged over the plan, and every
// closed room of the wall layer inside it made a space at once, with one "Space Properties" for
// them all, in one undo step. The contour settings the rooms are found with are read from the
// plan when the drawing has never stored them.
#pragma once

#include <cstdint>

#include "macro/geometry/rooms_in_window.h"
#include "macro/host/macro_locals.h"

namespace arvena::interaction {

inline constexpr std::int32_t kAllRoomsState = 61;        // the window's first corner
inline constexpr std::int32_t kAllRoomsCornerState = 62;  // its second corner

std::int32_t AllRoomsMenu(MacroLocals& l);
void AllRoomsInput(MacroLocals& l);
std::int32_t AllRoomsCornerMenu(MacroLocals& l);
void AllRoomsCornerInput(MacroLocals& l);

// Makes every closed room of the wall layer (the layer with most walls in the window) whose
// outline lies inside the window a space, leaving out the rooms that already hold one (a space
// whose centroid lies inside the room). The count goes to the prompt line, the "Space Properties"
// dialog asks once, the first space gets the number typed there and each further one the number
// after it by the number increment; a progress window can stop the making, and then every space
// made so far is taken away again. Everything, the settings the dialog stores included, is one
// undo step; the reports are refreshed once at the end. The number of spaces made: 0 with the
// drawing as it was (but for the dialog's settings) when the window holds no room (message 189),
// the dialog is cancelled or the making is stopped (message 192).
int MakeAllRooms(MacroLocals& l, const Point& a, const Point& b);

// Which of the two contour settings were measured rather than stored.
struct MeasuredSettings {
  bool thickness = false;
  bool opening = false;
};

// The contour settings for a search in the window, into l: the panel's values, and each of the
// two settings that the drawing (or the settings file) has never stored, and that was not typed
// into the panel, measured from the walls in the window instead, when the walls show it; a stored
// or typed value always wins.
MeasuredSettings SettleContourSettings(MacroLocals& l, const geometry::PlanWindow& window);
// Stores the measured settings in the drawing, so that later searches keep them.
void StoreMeasuredSettings(const MacroLocals& l, const MeasuredSettings& measured);

}  // namespace arvena::interaction
