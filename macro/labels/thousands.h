// Thousands separators: "," before every group of three digits of a whole part.
#pragma once

#include <string>
#include <string_view>

namespace arvena::labels {

// Groups a run of digits in threes from the right: "1234567" gives "1,234,567".
std::string GroupThousands(std::string_view digits);

// Groups the whole part of a number text ("-1234.5" gives "-1,234.5"). The sign stays in front
// and is never counted as a digit; everything from the decimal point on is kept as it is.
std::string GroupNumberText(std::string_view text);

}  // namespace arvena::labels
