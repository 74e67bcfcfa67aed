// Leader arrows (main menu S8): a line from a label to what it describes, drawn as a polyline, a
// polyline with rounded corners or a spline, with an arrowhead at its last point. State 36 sets
// the arrow and takes the first point, 37 the further points; 38 to 41 take the arrowhead's size,
// aspect, line weight and colour. Every setting is kept as a drawing setting.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

namespace leader_state {
inline constexpr std::int32_t Start = 36;
inline constexpr std::int32_t Points = 37;
inline constexpr std::int32_t Size = 38;
inline constexpr std::int32_t Aspect = 39;
inline constexpr std::int32_t Weight = 40;
inline constexpr std::int32_t Colour = 41;
}  // namespace leader_state

// The text size the arrowhead's size is a multiple of: the largest size among the styles of the
// label lines that have a pattern (0 when none has).
double LeaderBaseSize();

std::int32_t LeaderMenu(MacroLocals& l);
void LeaderInput(MacroLocals& l);
std::int32_t ArrowValueMenu(MacroLocals& l);
void ArrowValueInput(MacroLocals& l);

}  // namespace arvena::interaction
