// Numbers written as a whole part and a binary fraction: "3 1/4", "0 1/2", "12".
#pragma once

#include <cstdint>
#include <string>

namespace arvena::labels {

struct FractionStyle {
  std::uint8_t fract = 3;  // denominator 2^fract; 0 counts as 1, more than 7 as 7
  std::uint8_t round = 1;  // 0 down, 2 up, any other value nearest
  bool commas = true;      // group the whole part in threes with ","
};

// The magnitude is split into its whole part and its fraction; the fraction is counted in steps
// of 1/2^fract (cut, rounded to nearest with halves to even, or rounded up) and reduced. A count
// that reaches a whole unit gives the next whole number alone. Negative values get a leading
// minus sign unless the text is "0".
std::string FractionText(double value, const FractionStyle& style);

}  // namespace arvena::labels
