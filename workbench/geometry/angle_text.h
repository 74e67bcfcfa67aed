// Angles as text in the drawing's angle style (angstyl of the saved variables), and typed angles
// read back. Angles are radians, counter-clockwise from the positive x axis (east).
//
// Written forms by angle style (for 45.504167 degrees):
//   0  degrees, minutes and whole seconds      45°30'15"
//   1  degrees to the hundredth, with the mark 45.50°
//   2  bearing from north or south towards east or west, degrees-minutes-seconds
//                                               N 44°29'45" E   (0° east is N 90°0'0" E)
//   3  decimal degrees, up to 6 places          45.504167
//   4  radians, up to 6 places, marked "r"     0.794198r
//   5  grads, up to 4 places, marked "g"       50.5602g
// Any other style is written as style 0. The angle is written as given (not brought into one
// turn), except in bearings, which always name a direction. The degree mark is "°" (UTF-8).
//
// Typed angles: an optional sign, then either
//   - up to three numbers for degrees, minutes and seconds, each with an optional mark (° or d for
//     degrees, ' for minutes, " for seconds) or separated by blanks: 45°30'15"  45d30'  45 30 15;
//     minutes and seconds below 60, the parts before them whole numbers;
//   - one number marked r (radians) or g (grads): 0.7854r  50g;
//   - one bare number: degrees, except under styles 4 (radians) and 5 (grads) where it is in the
//     style's unit unless bit 0 of flags asks for degrees;
// or a bearing: N or S, an angle of 0 to 90 degrees as above (no sign), E or W: N 45°30' E, s30w.
// A "," is a decimal point when the text has no ".". Anything else is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "contract/dcal.h"

namespace arvena::wb::geometry {

// Bit of Str2Ang's flags: a bare number is degrees whatever the angle style.
inline constexpr int32_t kBareNumberIsDegrees = 1;

std::string formatAngle(double ang, const savevar& sv);

std::optional<double> parseAngle(std::string_view text, int32_t flags, const savevar& sv);

}  // namespace arvena::wb::geometry
