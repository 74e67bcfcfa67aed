// Decimal number text: worked examples, and random values checked against an oracle that starts
// from the exact decimal expansion of each double.
#include "macro/labels/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "macro/labels/general_number.h"

namespace arvena::labels {
namespace {

struct DecimalCase {
  double value;
  int decPl;
  bool rem0;
  int round;
  bool commas;
  const char* expected;
};

class DecimalExamples : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalExamples, WritesTheExpectedText) {
  const DecimalCase& c = GetParam();
  const DecimalStyle style{static_cast<std::uint8_t>(c.decPl), c.rem0,
                           static_cast<std::uint8_t>(c.round), c.commas};
  EXPECT_EQ(DecimalText(c.value, style), c.expected)
      << "value " << c.value << " places " << c.decPl << " rem0 " << c.rem0 << " round " << c.round;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecimalExamples,
    ::testing::Values(
        DecimalCase{1234.5678, 2, true, 1, true, "1,234.57"},
        DecimalCase{1234.5678, 0, true, 1, true, "1,235"},
        DecimalCase{1234.5678, 2, true, 1, false, "1234.57"},
        DecimalCase{2.5, 3, true, 1, true, "2.5"}, DecimalCase{2.5, 3, false, 1, true, "2.500"},
        DecimalCase{2.0, 2, false, 1, true, "2.00"}, DecimalCase{2.0, 2, true, 1, true, "2"},
        DecimalCase{9.996, 2, true, 1, true, "10"}, DecimalCase{9.996, 2, false, 1, true, "10.00"},
        DecimalCase{1.001, 2, true, 0, true, "1"}, DecimalCase{1.001, 2, true, 2, true, "1.01"},
        DecimalCase{1.001, 2, true, 1, true, "1"},
        // Carry through every digit puts a new leading "1" in front, and grouping follows it.
        DecimalCase{999.9996, 3, true, 1, true, "1,000"},
        DecimalCase{99999.95, 1, false, 1, true, "100,000.0"},
        // The sign is not a digit: neither the carry nor the grouping counts it.
        DecimalCase{-999.96, 1, false, 1, true, "-1,000.0"},
        DecimalCase{-1234567.125, 2, true, 0, true, "-1,234,567.12"},
        DecimalCase{-1234567.125, 2, true, 2, true, "-1,234,567.13"},
        // A dropped tail that is exactly half rounds up digit-wise.
        DecimalCase{0.125, 2, true, 1, true, "0.13"},
        // 1.005 is stored as 1.00499999999999989...; written with 15 digits it is 1.005.
        DecimalCase{1.005, 2, true, 1, true, "1.01"}, DecimalCase{2.5, 0, true, 1, true, "3"},
        // Up rounds on any non-zero dropped digit, down never rounds.
        DecimalCase{0.1000001, 2, false, 2, true, "0.11"},
        DecimalCase{0.1999999, 2, false, 0, true, "0.19"},
        // A value with 16 or more significant digits is first written with 15.
        DecimalCase{0.123456789012345678, 9, true, 1, true, "0.123456789"},
        DecimalCase{1.00000000000000044, 9, false, 2, true, "1.000000000"},
        // Places above 9 count as 9.
        DecimalCase{1.23456789012, 12, false, 0, true, "1.234567890"},
        DecimalCase{1.23456789012, 200, true, 1, true, "1.23456789"},
        // Small values are written positionally, never with an exponent.
        DecimalCase{0.0000123456, 8, true, 1, true, "0.00001235"},
        DecimalCase{0.0000123456, 2, false, 1, true, "0.00"},
        DecimalCase{1e21, 2, true, 1, true, "1,000,000,000,000,000,000,000"},
        // A result whose digits are all zero carries no sign.
        DecimalCase{-0.001, 2, true, 1, true, "0"}, DecimalCase{-0.001, 2, false, 0, true, "0.00"},
        DecimalCase{-0.0, 2, false, 1, true, "0.00"}, DecimalCase{0.0, 0, false, 1, true, "0"},
        // Values without fractional digits get padding only when zeros are kept.
        DecimalCase{1234567.0, 3, false, 1, true, "1,234,567.000"},
        DecimalCase{123.0, 3, true, 1, true, "123"},
        // A rounding mode the record should not hold only cuts.
        DecimalCase{1.996, 2, true, 7, true, "1.99"}));

TEST(DecimalText, NonFiniteValuesAreNamed) {
  EXPECT_EQ(DecimalText(INFINITY, {}), "INF");
  EXPECT_EQ(DecimalText(-INFINITY, {}), "-INF");
  EXPECT_EQ(DecimalText(NAN, {}), "NAN");
}

// ---- Oracle -------------------------------------------------------------------------------

// A non-negative decimal number as a digit string with the decimal point after `intDigits`.
struct Decimal {
  std::string digits;
  std::size_t intDigits;
};

// The exact decimal expansion of |v|: glibc prints every digit of a double's binary value.
Decimal ExactExpansion(double v) {
  static char buf[1400];
  std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
  std::string s(buf);
  const std::size_t point = s.find('.');
  return {s.substr(0, point) + s.substr(point + 1), point};
}

// Increments a digit string as a whole number; returns true when it grew by a digit.
bool Increment(std::string& digits, std::size_t last) {
  for (std::size_t i = last + 1; i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
      continue;
    }
    ++digits[i];
    return false;
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Rounds the exact expansion to 15 significant digits, halves to even, as text without sign.
Decimal RoundSignificant(Decimal d) {
  const std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return {"0", 1};
  const std::size_t cut = first + 15;
  if (cut < d.digits.size()) {
    const char next = d.digits[cut];
    const bool restZero = d.digits.find_first_not_of('0', cut + 1) == std::string::npos;
    const bool lastOdd = (d.digits[cut - 1] - '0') % 2 == 1;
    const bool up = next > '5' || (next == '5' && (!restZero || lastOdd));
    d.digits.resize(cut);
    if (up && Increment(d.digits, cut - 1)) ++d.intDigits;
  }
  if (d.digits.size() < d.intDigits) d.digits.append(d.intDigits - d.digits.size(), '0');
  return d;
}

std::string Expected(double value, int places, bool rem0, int round) {
  Decimal d = RoundSignificant(ExactExpansion(value));
  std::string fraction = d.digits.substr(d.intDigits);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string whole = d.digits.substr(0, d.intDigits);
  const std::size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? "0" : whole.substr(lead);

  std::string kept = fraction.substr(0, std::min<std::size_t>(places, fraction.size()));
  const std::string dropped = fraction.size() > kept.size() ? fraction.substr(kept.size()) : "";
  bool up = false;
  if (round == 1) up = !dropped.empty() && dropped[0] >= '5';
  if (round == 2) up = dropped.find_first_not_of('0') != std::string::npos;
  std::string number = whole + kept;
  if (up) Increment(number, number.size() - 1);
  whole = number.substr(0, number.size() - kept.size());
  kept = number.substr(whole.size());
  if (rem0)
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
  else if (!fraction.empty() || places > 0)
    kept.append(static_cast<std::size_t>(places) - kept.size(), '0');

  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  std::string text = grouped + (kept.empty() ? "" : "." + kept);
  const bool zero = text.find_first_not_of("0.,") == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + text;
}

TEST(DecimalText, AgreesWithTheExactExpansionOnRandomValues) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-8, 16);
  std::uniform_int_distribution<int> places(0, 9);
  std::uniform_int_distribution<int> mode(0, 2);
  for (int i = 0; i < 20000; ++i) {
    double value = mantissa(rng) * std::pow(10.0, exponent(rng));
    // Every fourth value sits on or next to a decimal half, where rounding decisions are made.
    if (i % 4 == 0) value = std::round(value * 1000.0) / 1000.0 + 0.0005;
    if (i % 4 == 1) value = std::nextafter(std::round(value * 100.0) / 100.0 + 0.005, 0.0);
    if (i % 2 == 0) value = -value;
    const int p = places(rng);
    const int r = mode(rng);
    const bool rem0 = (i / 3) % 2 == 0;
    ASSERT_EQ(DecimalText(value,
                          {static_cast<std::uint8_t>(p), rem0, static_cast<std::uint8_t>(r), true}),
              Expected(value, p, rem0, r))
        << "value " << GeneralText(value, 17) << " places " << p << " round " << r << " rem0 "
        << rem0;
  }
}

}  // namespace
}  // namespace arvena::labels
