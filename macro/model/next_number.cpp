/*
 * Advances the last number in a text by working on its digits as strings. NumberAfter cuts the
 * text into the part before the number, the digits and the part after, picks addition or
 * subtraction by the sign of step, then pads the result and joins the parts again. The helpers
 * take unsigned digit strings only; the sign is handled in NumberAfter.
 */
#include "macro/model/next_number.h"

#include <algorithm>
#include <cstdlib>

namespace arvena::model {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Decimal digit strings of any length (a name may end in 25 digits): sums and differences are
// worked digit by digit so that no number is too long.
std::string withoutLeadingZeros(std::string digits) {
  // A string of zeros becomes "0", not an empty string.
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

int compareDigits(const std::string& a, const std::string& b) {
  // Comparing by length first is right only without leading zeros, so both arguments must have
  // been stripped. At equal length, text order is number order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

std::string addDigits(const std::string& a, const std::string& b) {
  std::string out;
  int carry = 0;
  // The carry keeps the loop going past the longer number: "9" + "1" writes 0, carries 1, then
  // writes 1, which reversed gives "10".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    out.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// a - b for a >= b.
std::string subtractDigits(const std::string& a, const std::string& b) {
  std::string out;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - borrow;
    if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
    // For "100" - "1" the digits come out as 9, 9, 0, with a borrow after the first two. Reversed
    // that is "099", and the leading zero is then stripped.
    borrow = d < 0 ? 1 : 0;
    out.push_back(static_cast<char>('0' + d + 10 * borrow));
  }
  std::reverse(out.begin(), out.end());
  return withoutLeadingZeros(out);
}

}  // namespace

std::string NumberAfter(std::string_view text, std::int32_t step) {
  if (step == 0 || text.empty()) return std::string(text);
  std::size_t end = text.size();
  while (end > 0 && !isDigit(text[end - 1])) --end;
  if (end == 0) return std::string(text);
  std::size_t begin = end;
  while (begin > 0 && isDigit(text[begin - 1])) --begin;
  const std::string digits(text.substr(begin, end - begin));
  const std::string value = withoutLeadingZeros(digits);
  // Widened before the absolute value is taken, because the magnitude of the lowest 32-bit step
  // does not fit in 32 bits.
  const std::string amount = std::to_string(std::llabs(static_cast<long long>(step)));
  bool negative = false;
  std::string sum;
  if (step > 0) {
    sum = addDigits(value, amount);
  } else if (compareDigits(value, amount) >= 0) {
    sum = subtractDigits(value, amount);
  } else {
    // The smaller number is taken from the larger and the sign is remembered: "5" by -8 gives 8 -
    // 5 = 3, then "-3".
    negative = true;
    sum = subtractDigits(amount, value);
  }
  // Padding comes before the sign, so the minus is not counted as a digit: "05" by -8 becomes
  // "03", then "-03".
  if (sum.size() < digits.size()) sum.insert(0, digits.size() - sum.size(), '0');
  if (negative) sum.insert(0, 1, '-');
  return std::string(text.substr(0, begin)) + sum + std::string(text.substr(end));
}

}  // namespace arvena::model
