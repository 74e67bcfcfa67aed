// General number text, whole-number text and thousands grouping.
#include "macro/labels/general_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "macro/labels/thousands.h"

namespace arvena::labels {
namespace {

// One row for GeneralText. digits counts significant digits, not decimal places: 123456789 with 3
// digits gives 123000000.
struct GeneralCase {
  double value;
  int digits;
  const char* expected;
};

class GeneralExamples : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralExamples, WritesTheExpectedText) {
  const GeneralCase& c = GetParam();
  EXPECT_EQ(GeneralText(c.value, c.digits), c.expected);
}

// The rows show plain notation without an exponent even at 1e21, no trailing zeros, and no sign on
// negative zero. In the tie rows the sixteenth digit is a 5 and both values are exact in a double,
// so the tie is real: a kept 0 stays and a kept 1 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneralExamples,
    ::testing::Values(GeneralCase{2.5, 15, "2.5"}, GeneralCase{1234.5678, 15, "1234.5678"},
                      GeneralCase{0.1, 15, "0.1"}, GeneralCase{0.1, 17, "0.10000000000000001"},
                      GeneralCase{-0.0000125, 15, "-0.0000125"},
                      GeneralCase{1e21, 15, "1000000000000000000000"},
                      GeneralCase{123456789.0, 3, "123000000"}, GeneralCase{90.000000001, 8, "90"},
                      GeneralCase{45.123456789, 8, "45.123457"}, GeneralCase{0.0, 15, "0"},
                      GeneralCase{-0.0, 15, "0"},
                      // An exact tie at the last kept digit goes to the even digit.
                      GeneralCase{1000000000000005.0, 15, "1000000000000000"},
                      GeneralCase{1000000000000015.0, 15, "1000000000000020"}));

// 1e22 is beyond a 64-bit integer but exact in a double, so a conversion through an integer type
// would fail here. -0.5 cuts to zero and drops its sign.
TEST(WholeText, CutsTowardZeroAndKeepsEveryDigit) {
  EXPECT_EQ(WholeText(12.9), "12");
  EXPECT_EQ(WholeText(-12.9), "-12");
  EXPECT_EQ(WholeText(-0.5), "0");
  EXPECT_EQ(WholeText(1e22), "10000000000000000000000");
}

// GroupThousands gets bare digits here; GroupNumberText also copes with a sign and a decimal part,
// and puts no comma straight after the minus in -123.
TEST(Thousands, GroupsTheWholePartOnly) {
  EXPECT_EQ(GroupThousands("1"), "1");
  EXPECT_EQ(GroupThousands("123"), "123");
  EXPECT_EQ(GroupThousands("1234"), "1,234");
  EXPECT_EQ(GroupThousands("1234567"), "1,234,567");
  EXPECT_EQ(GroupNumberText("-123456.7891"), "-123,456.7891");
  EXPECT_EQ(GroupNumberText("-123"), "-123");
  EXPECT_EQ(GroupNumberText("0.12345"), "0.12345");
}

}  // namespace
}  // namespace arvena::labels
