// Fraction text and feet-and-inches text: worked examples and the size of the rounding error.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "macro/labels/feet_inches.h"
#include "macro/labels/fraction_text.h"

namespace arvena::labels {
namespace {

// One row for FractionText; fract, round and commas fill its options in that order. The smallest
// step is 1/2^fract, so 3 means eighths, while round 0 cuts, 1 takes the nearest step and 2 goes
// up.
struct FractionCase {
  double value;
  int fract;
  int round;
  bool commas;
  const char* expected;
};

class FractionExamples : public ::testing::TestWithParam<FractionCase> {};

TEST_P(FractionExamples, WritesTheExpectedText) {
  const FractionCase& c = GetParam();
  EXPECT_EQ(FractionText(c.value, {static_cast<std::uint8_t>(c.fract),
                                   static_cast<std::uint8_t>(c.round), c.commas}),
            c.expected)
      << "value " << c.value << " fract " << c.fract << " round " << c.round;
}

// In eighths 3.99 is 31.92 steps: cutting leaves 31, written 3 7/8, and the nearest step is 32,
// which carries into the whole part as 4. 3.01 is 24.08 steps, so going up gives 25. A value that
// rounds to nothing loses its minus sign, as -0.01 does.
INSTANTIATE_TEST_SUITE_P(
    Table, FractionExamples,
    ::testing::Values(
        FractionCase{3.25, 3, 1, true, "3 1/4"}, FractionCase{3.99, 3, 1, true, "4"},
        FractionCase{0.5, 3, 1, true, "0 1/2"}, FractionCase{0.0, 3, 1, true, "0"},
        FractionCase{3.99, 3, 0, true, "3 7/8"}, FractionCase{3.01, 3, 2, true, "3 1/8"},
        FractionCase{3.0, 3, 2, true, "3"}, FractionCase{3.0625, 3, 1, true, "3"},
        // 3 + 3/16 is exactly half way between 1/8 and 2/8: halves go to the even 2/8.
        FractionCase{3.1875, 3, 1, true, "3 1/4"}, FractionCase{3.3125, 3, 1, true, "3 1/4"},
        FractionCase{1234.75, 2, 1, true, "1,234 3/4"},
        FractionCase{1234.75, 2, 1, false, "1234 3/4"}, FractionCase{-2.5, 1, 1, true, "-2 1/2"},
        FractionCase{-0.01, 3, 1, true, "0"}, FractionCase{5.0078125, 7, 1, true, "5 1/128"},
        // More than 1/128 counts as 1/128.
        FractionCase{5.0078125, 40, 1, true, "5 1/128"},
        FractionCase{999.999, 3, 1, true, "1,000"}));

TEST(FractionText, ErrorStaysWithinOneStep) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> dist(-5000.0, 5000.0);
  for (int k = 1; k <= 7; ++k) {
    const double step = 1.0 / static_cast<double>(1 << k);
    for (int i = 0; i < 2000; ++i) {
      const double v = dist(rng);
      for (int round = 0; round <= 2; ++round) {
        // Commas stay off because std::stod below would stop reading at the first one.
        const std::string text = FractionText(
            v, {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(round), false});
        // Read the text back: [-]whole[ num/den].
        double back = 0.0;
        int num = 0, den = 1;
        const bool neg = text[0] == '-';
        const std::string body = neg ? text.substr(1) : text;
        const std::size_t space = body.find(' ');
        back = std::stod(body.substr(0, space));
        // No space means no fraction was written, and the value is then the whole part alone.
        if (space != std::string::npos) {
          ASSERT_EQ(std::sscanf(body.c_str() + space + 1, "%d/%d", &num, &den), 2) << text;
          // The denominators are powers of two, so an odd numerator is enough to show that the
          // fraction is in lowest terms.
          ASSERT_EQ(num % 2, 1) << "not reduced: " << text;
          ASSERT_LT(num, den) << text;
          back += static_cast<double>(num) / den;
        }
        const double err = back - std::fabs(v);  // rounding works on the magnitude
        // Cutting may lose anything short of a full step but must not exceed the magnitude. With k
        // = 3 the error lies above -0.125 and at most at 0.
        if (round == 0) {
          ASSERT_LE(err, 0.0) << v << " -> " << text;
          ASSERT_GT(err, -step) << v << " -> " << text;
        } else if (round == 2) {
          // Going up allows 1e-9 of slack below the value, while a full step too much already
          // fails.
          ASSERT_GE(err, -1e-9) << v << " -> " << text;
          ASSERT_LT(err, step) << v << " -> " << text;
        } else {
          // The bound includes half a step because a tie lies exactly that far from both
          // neighbours.
          ASSERT_LE(std::fabs(err), step / 2) << v << " -> " << text;
        }
      }
    }
  }
}

// One row for FeetInchesText. units is a length in drawing units, and round has the same three
// meanings as for FractionText.
struct FeetCase {
  double units;
  int round;
  bool commas;
  const char* expected;
};

class FeetInchesExamples : public ::testing::TestWithParam<FeetCase> {};

// 4794 units are 12 feet and 186 units, or 5.8125 inches: cut to 5, but 6 when rounded to the
// nearest or up. The row with round 9 uses a whole number of inches, so its text is the same under
// cutting, nearest and up.
TEST_P(FeetInchesExamples, WritesTheExpectedText) {
  const FeetCase& c = GetParam();
  EXPECT_EQ(FeetInchesText(c.units, static_cast<std::uint8_t>(c.round), c.commas), c.expected)
      << c.units << " units, round " << c.round;
}

// Drawing units: 32 to the inch, 384 to the foot.
INSTANTIATE_TEST_SUITE_P(
    Table, FeetInchesExamples,
    ::testing::Values(FeetCase{4608, 1, true, "12'-0\""}, FeetCase{4800, 1, true, "12'-6\""},
                      FeetCase{4794, 1, true, "12'-6\""},
                      // 12 ft 11.6 in rounds to the next foot.
                      FeetCase{12 * 384 + 11.6 * 32, 1, true, "13'-0\""},
                      FeetCase{12 * 384 + 11.6 * 32, 0, true, "12'-11\""},
                      FeetCase{4794, 0, true, "12'-5\""}, FeetCase{4794, 2, true, "12'-6\""},
                      FeetCase{4609, 2, true, "12'-1\""}, FeetCase{4609, 0, true, "12'-0\""},
                      // 1.5 and 4.5 inches: halves go to the even neighbour.
                      FeetCase{4608 + 48, 1, true, "12'-2\""},
                      FeetCase{4608 + 144, 1, true, "12'-4\""},
                      // A value a hair under a whole inch still counts as that inch when cut.
                      FeetCase{4608 + 32 - 1e-7, 0, true, "12'-1\""},
                      FeetCase{1500.0 * 384, 1, true, "1,500'-0\""},
                      FeetCase{1500.0 * 384, 1, false, "1500'-0\""},
                      FeetCase{-4800, 1, true, "-12'-6\""}, FeetCase{-4, 1, true, "0'-0\""},
                      FeetCase{0, 1, true, "0'-0\""}, FeetCase{4800, 9, true, "12'-6\""}));

// Neither value can be split into feet and inches, so a fixed word stands in place of the whole
// text.
TEST(FeetInchesText, NonFiniteLengthsAreNamed) {
  EXPECT_EQ(FeetInchesText(INFINITY, 1, true), "INF");
  EXPECT_EQ(FeetInchesText(NAN, 1, true), "NAN");
}

}  // namespace
}  // namespace arvena::labels
