/*
 * Writes a number as a whole part and a reduced binary fraction, worked out on the magnitude with
 * the sign added last.
 */
#include "macro/labels/fraction_text.h"

#include <algorithm>
#include <cmath>

#include "macro/host/records/unit_format.h"
#include "macro/labels/general_number.h"
#include "macro/labels/real_rounding.h"
#include "macro/labels/thousands.h"

namespace arvena::labels {

std::string FractionText(double value, const FractionStyle& style) {
  if (!std::isfinite(value)) return GeneralText(value, 15);
  const int power = std::clamp<int>(style.fract, 1, kMaxFractionPower);
  const long long denominator = 1LL << power;

  const double magnitude = std::fabs(value);
  double whole = std::floor(magnitude);
  // With fract 3, 3.25 gives 2 eighths, later reduced to "3 1/4".
  const double scaled = (magnitude - whole) * static_cast<double>(denominator);
  double count;
  // The offset just under a half takes a count of 2.1 up to 3 but leaves an exact 2 as it is.
  if (style.round == round_mode::Down)
    count = std::trunc(scaled);
  else if (style.round == round_mode::Up)
    count = RoundHalfEven(scaled + 0.4999999999999);
  else
    count = RoundHalfEven(scaled);
  long long numerator = static_cast<long long>(count);
  long long den = denominator;

  // 2.97 in eighths counts 7.76, rounds to 8 and becomes a plain 3.
  if (numerator >= den) {
    whole += 1.0;
    numerator = 0;
  }
  // The denominator is a power of two, so halving is enough to reduce fully. Without the test for
  // zero the loop would never end.
  while (numerator > 0 && numerator % 2 == 0) {
    numerator /= 2;
    den /= 2;
  }

  std::string text = WholeText(whole);
  if (style.commas) text = GroupThousands(text);
  if (numerator > 0) text += " " + std::to_string(numerator) + "/" + std::to_string(den);
  if (value < 0 && text != "0") text.insert(text.begin(), '-');
  return text;
}

}  // namespace arvena::labels
