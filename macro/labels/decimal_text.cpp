/*
 * Turns a number into decimal text by editing its digits as characters: GeneralText supplies 15
 * significant digits, which are cut, rounded, stripped or padded, and grouped last. Working on the
 * written digits makes 2.675 to two places 2.68, although the stored binary value lies slightly
 * below 2.675.
 */
#include "macro/labels/decimal_text.h"

#include <algorithm>
#include <cmath>

#include "macro/host/records/unit_format.h"
#include "macro/labels/general_number.h"
#include "macro/labels/thousands.h"

namespace arvena::labels {
namespace {

// Adds one to the last digit of `digits` (which may hold a decimal point), carrying to the
// left; when the carry passes the first digit a "1" is put in front.
void addOneToLastDigit(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] == '9') {
      digits[i] = '0';
      continue;
    }
    ++digits[i];
    return;
  }
  digits.insert(digits.begin(), '1');
}

bool allZero(const std::string& digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
}

}  // namespace

std::string DecimalText(double value, const DecimalStyle& style) {
  if (!std::isfinite(value)) return GeneralText(value, 15);
  const std::size_t places = std::min<std::size_t>(style.decPl, kMaxDecimalPlaces);

  std::string digits = GeneralText(value, 15);
  const bool negative = !digits.empty() && digits.front() == '-';
  // The sign is taken off first, so that a carry puts its 1 in front of the digits and not before
  // the minus.
  if (negative) digits.erase(0, 1);

  const std::size_t point = digits.find('.');
  if (point != std::string::npos) {
    // 9.996 to two places keeps "9.99" and drops "6". With fewer digits than places nothing is
    // dropped, so nothing is rounded.
    const std::size_t keepEnd = std::min(digits.size(), point + 1 + places);
    const std::string dropped = digits.substr(keepEnd);
    digits.resize(keepEnd);
    const bool up =
        (style.round == round_mode::Nearest && !dropped.empty() && dropped.front() >= '5') ||
        (style.round == round_mode::Up &&
         std::any_of(dropped.begin(), dropped.end(), [](char c) { return c != '0'; }));
    if (up) addOneToLastDigit(digits);
    // The point is still in the text, so stripping stops there and 100.00 becomes 100, not 1.
    if (style.rem0) {
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
    } else {
      // The point is searched for again because a carry may have moved it one place right.
      const std::size_t have = digits.size() - digits.find('.') - 1;
      digits.append(places - std::min(have, places), '0');
    }
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
  } else if (places > 0 && !style.rem0) {
    digits += '.';
    digits.append(places, '0');
  }

  // -0.004 to two places has only zeros left and so loses its minus.
  const bool zero = allZero(digits);
  if (style.commas) digits = GroupNumberText(digits);
  if (negative && !zero) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace arvena::labels
