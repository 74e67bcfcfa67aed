/*
 * Splits the magnitude of a length into feet and rounded inches, carries a full twelve inches, and
 * adds the sign last.
 */
#include "macro/labels/feet_inches.h"

#include <cmath>

#include "macro/host/records/unit_format.h"
#include "macro/labels/general_number.h"
#include "macro/labels/real_rounding.h"
#include "macro/labels/thousands.h"

namespace arvena::labels {
namespace {

constexpr double kUnitsPerFoot = 384.0;

}  // namespace

std::string FeetInchesText(double length, std::uint8_t round, bool commas) {
  if (!std::isfinite(length)) return GeneralText(length, 15);
  const double feetReal = std::fabs(length) / kUnitsPerFoot;
  double feet = std::trunc(feetReal);
  // 4800 units are 12.5 feet; the half foot left gives 6 inches.
  const double inchesReal = (feetReal - feet) * 12.0;
  double inches;
  // The small offsets absorb floating-point error: 5.999999999 cut down still gives 6, and
  // rounding up leaves an exact 6 alone but takes 6.1 to 7.
  if (round == round_mode::Down)
    inches = std::trunc(inchesReal + 1e-8);
  else if (round == round_mode::Up)
    inches = RoundHalfEven(inchesReal + 0.49999999);
  else
    inches = RoundHalfEven(inchesReal);
  if (inches >= 12.0) {
    feet += 1.0;
    inches = 0.0;
  }

  std::string feetText = WholeText(feet);
  if (commas) feetText = GroupThousands(feetText);
  std::string text = feetText + "'-" + WholeText(inches) + "\"";
  // A length of -1 unit rounds to 0'-0" and gets no minus.
  if (length < 0 && (feet > 0.0 || inches > 0.0)) text.insert(text.begin(), '-');
  return text;
}

}  // namespace arvena::labels
