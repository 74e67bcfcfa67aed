/*
 * Writes doubles in positional notation, whatever their size, on top of std::to_chars, which
 * ignores the locale. GeneralText rounds to significant digits and places the decimal point
 * itself; WholeText writes the full whole part and leaves infinities and NaN to GeneralText.
 */
#include "macro/labels/general_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace arvena::labels {

std::string GeneralText(double value, int significantDigits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";
  const int digits = std::clamp(significantDigits, 1, 17);

  // Scientific form "d.ddddde+xx" carries the rounded digits and the decimal exponent; the
  // digits are then placed around the decimal point by hand so that no exponent is ever shown.
  char buf[64];
  // The precision counts digits after the point, hence digits - 1. The sign is left out here and
  // put back at the end.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, digits - 1);
  const std::string sci(buf, res.ptr);
  const std::size_t e = sci.find('e');
  std::string mantissa;
  for (std::size_t i = 0; i < e; ++i)
    if (sci[i] != '.') mantissa += sci[i];
  const int exponent = std::atoi(sci.c_str() + e + 1);

  std::string intPart;
  std::string fracPart;
  const int pointAt = exponent + 1;  // digits before the decimal point
  // For 0.0000125 the exponent is -5 and pointAt is -4, so four zeros go between the point and
  // 125.
  if (pointAt <= 0) {
    intPart = "0";
    fracPart = std::string(static_cast<std::size_t>(-pointAt), '0') + mantissa;
  } else if (static_cast<std::size_t>(pointAt) >= mantissa.size()) {
    // 1e21 with 15 digits has pointAt 22, so seven zeros are added to fill the whole part.
    intPart = mantissa + std::string(static_cast<std::size_t>(pointAt) - mantissa.size(), '0');
  } else {
    intPart = mantissa.substr(0, static_cast<std::size_t>(pointAt));
    fracPart = mantissa.substr(static_cast<std::size_t>(pointAt));
  }
  while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();

  std::string text = value < 0 ? "-" : "";
  text += intPart;
  if (!fracPart.empty()) text += "." + fracPart;
  return text;
}

}  // namespace arvena::labels

namespace arvena::labels {

std::string WholeText(double value) {
  if (!std::isfinite(value)) return GeneralText(value, 15);
  const double whole = std::trunc(value);
  // Catches values such as -0.4, which would otherwise be written as "-0".
  if (whole == 0.0) return "0";
  // The largest double has 309 digits before the point, so 400 characters are enough.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
  return std::string(buf, res.ptr);
}

}  // namespace arvena::labels
