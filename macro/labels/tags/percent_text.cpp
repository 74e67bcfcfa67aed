/*
 * Computes an area's percentage of a total and writes it as text after rounding it to three
 * significant digits.
 */
#include "macro/labels/tags/percent_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace arvena::labels::tags {

std::string PercentText(double area, double total) {
  if (total == 0.0) return kNoPercentage;
  const double share = area / total * 100.0;
  if (!std::isfinite(share)) return kNoPercentage;
  char buf[400];
  // Scientific form does the rounding: 45.678 becomes "4.57e+01", reads back as 45.7 and ends as
  // "45.70". One byte stays free for the terminator strtod needs.
  auto res = std::to_chars(buf, buf + sizeof buf - 1, share, std::chars_format::scientific, 2);
  *res.ptr = '\0';
  const double rounded = std::strtod(buf, nullptr);
  res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2);
  std::string text(buf, res.ptr);
  if (text == "-0.00") text = "0.00";
  return text;
}

}  // namespace arvena::labels::tags
