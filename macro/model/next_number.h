// The number or name proposed for the next space: the last one with its trailing number advanced
// ("A009" by 1 gives "A010", "12b" by 2 gives "14b").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace arvena::model {

// The text after text by step: text unchanged when step is 0 or the text holds no digits; empty
// for an empty text. Otherwise the last run of digits (the one followed only by non-digits) is
// read as a number, step is added, and the sum is written back with leading zeros to at least the
// former number of digits; a sum below zero keeps its minus sign in front of the digits.
std::string NumberAfter(std::string_view text, std::int32_t step);

}  // namespace arvena::model
