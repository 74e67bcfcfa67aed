// A room's share of a total area, as shown by the percentage tags.
#pragma once

#include <string>

namespace arvena::labels::tags {

// Shown when the share cannot be computed (a total of zero, as in every label).
inline constexpr const char* kNoPercentage = "%%%";

// area / total x 100, rounded to 3 significant digits and written with 2 decimals ("45.70",
// "5.43", "100.00"); kNoPercentage when the total is zero or the result is not a number.
std::string PercentText(double area, double total);

}  // namespace arvena::labels::tags
