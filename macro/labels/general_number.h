// Numbers written in "general" form: a fixed count of significant digits, positional notation,
// no trailing zeros after the decimal point.
#pragma once

#include <string>

namespace arvena::labels {

// The value rounded to `significantDigits` significant digits (1..17, correctly rounded from the
// exact binary value) and written with "." as decimal point, without exponent and without
// trailing fractional zeros ("2.5", "1234.5678", "0.0000125", "1000000000000000000000").
// Zero, including negative zero, is "0". Infinities and NaN are "INF", "-INF" and "NAN".
std::string GeneralText(double value, int significantDigits);

}  // namespace arvena::labels

namespace arvena::labels {

// A whole-valued real written with all its digits ("1234", "-5", "1e21" as
// "1000000000000000000000"); the value is cut toward zero first. Zero has no sign.
std::string WholeText(double value);

}  // namespace arvena::labels
