// The value line: what a person types for the plug-in's pending value request, read the way the
// host reads typed values, and given to the request.
#pragma once

#include <string>
#include <string_view>

#include "workbench/session/menu_state.h"

namespace arvena::wb::desktop {

// Whether the pending request takes a typed value (a point typed as "X, Y" included).
bool takesTypedValue(session::RequestKind kind);

// What the value line says it waits for ("Distance", "Angle", ...); empty when it takes nothing.
std::string entryCaption(session::RequestKind kind);

// Gives the pending request the typed text: a distance or a point's coordinates in any form the
// host reads lengths (todis: "12'6", "3.5m", a bare number in the current unit), an angle in any
// form the angle style reads (Str2Ang), a real number, a whole number, a colour number from 0 to
// 255, or the text itself. Blank text keeps the value the request shows (Enter on its default);
// a text request takes blank text as typed. Returns an empty text when the request took the
// value, else why it did not (the request keeps waiting).
std::string answerTyped(std::string_view typed);

// The typed point or length written back as the drawing's units write lengths (the host's own
// formatting, with the unit's mark): "X 12'-6\"  Y 3'" or "2.5 m". Empty for other requests or
// text that is no such value.
std::string typedEcho(session::RequestKind kind, std::string_view typed);

}  // namespace arvena::wb::desktop
