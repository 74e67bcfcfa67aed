// Decimal number text with a fixed count of decimal places, rounded digit by digit.
#pragma once

#include <cstdint>
#include <string>

namespace arvena::labels {

struct DecimalStyle {
  std::uint8_t decPl = 3;  // decimal places; more than 9 counts as 9
  bool rem0 = true;        // remove trailing zeros after the decimal point
  std::uint8_t round = 1;  // 0 down (cut), 1 nearest, 2 up; any other value cuts
  bool commas = true;      // group the whole part in threes with ","
};

// Writes the value with 15 significant digits, then keeps `decPl` digits after the decimal
// point. Rounding works on those digits: nearest rounds up when the first dropped digit is 5 or
// more, up rounds up when any dropped digit is not 0, and rounding up adds one to the last kept
// digit with carry to the left (9.996 to two places is 10.00). Trailing zeros are then removed or
// padded, and a trailing decimal point is dropped. The sign is kept in front of the digits; a
// result whose digits are all zero has no sign.
std::string DecimalText(double value, const DecimalStyle& style);

}  // namespace arvena::labels
