// Angles written in every angle style and read back, typed angles and bearings, refused garbage.
#include "workbench/geometry/angle_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

#include "workbench/geometry/angles.h"

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;
constexpr double kPi = std::numbers::pi;
// Radians per degree: multiplying by it turns degrees into radians, dividing by it turns radians
// into degrees.
constexpr double kDeg = kPi / 180;

// Value-initialised, so every setting other than the angle style is zero.
savevar style(int32_t angstyl) {
  savevar sv{};
  sv.angstyl = angstyl;
  return sv;
}

// Half the smallest step each style shows, in radians.
double halfStep(int32_t s) {
  // Each value is half a unit of the last digit written, turned into radians. Style 5 shows four
  // decimals of a grad, so half a step is 5e-5 grad, and a grad is pi / 200 radians. Styles 0 and
  // 2 both end in whole seconds and share the default.
  switch (s) {
    case 1:
      return 0.005 * kDeg;
    case 3:
      return 5e-7 * kDeg;
    case 4:
      return 5e-7;
    case 5:
      return 5e-5 * kPi / 200;
    default:
      return 0.5 / 3600 * kDeg;  // half a second
  }
}

// Difference of two directions, the shorter way round.
double turnDifference(double a, double b) {
  // The shorter way needs d within one turn. For a = 0.1 and b = 6.2 the raw difference -6.1
  // becomes about 0.183, which is less than the 6.1 left the other way.
  const double d = geo::normalizeAngle(a - b);
  return std::min(d, 2 * kPi - d);
}

TEST(AngleText, EveryStyleReadsBackWhatItWrites) {
  // The fixed seed gives the same angles on every run, so a failure can be repeated.
  std::mt19937_64 rng(61);
  // Two full turns either way: styles other than 2 must keep the sign and the whole turns.
  std::uniform_real_distribution<double> ang(-4 * kPi, 4 * kPi);
  for (int s = 0; s <= 5; ++s) {
    // The flag changes how a bare number is read in styles 4 and 5, but their written text carries
    // its unit, so both values must give the same angle.
    for (int32_t flags : {0, 1}) {
      for (int i = 0; i < 500; ++i) {
        const double a = ang(rng);
        const std::string text = geo::formatAngle(a, style(s));
        const auto back = geo::parseAngle(text, flags, style(s));
        ASSERT_TRUE(back.has_value()) << "style " << s << ": \"" << text << "\"";
        const double tol = halfStep(s) * (1 + 1e-6) + 1e-12;
        if (s == 2) {
          // A bearing names a direction.
          EXPECT_LE(turnDifference(*back, a), tol) << text;
        } else {
          EXPECT_NEAR(*back, a, tol + 1e-12 * std::abs(a)) << "style " << s << ": " << text;
        }
      }
    }
  }
}

// Angles near the largest doubles: writing one in degrees or grads must not overflow on the way.
TEST(AngleText, HugeAnglesReadBackInEveryNumericStyle) {
  for (const int s : {1, 3, 4, 5}) {
    // 1.6e306 times 180 is already past the largest double, about 1.8e308, while 1.6e306 * (180 /
    // pi) is about 9.2e307 and fits. 2.5e306 still fits in grads, at about 1.6e308.
    for (const double a : {1.6e306, -1.6e306, 2.5e306}) {
      const std::string text = geo::formatAngle(a, style(s));
      const auto back = geo::parseAngle(text, 0, style(s));
      ASSERT_TRUE(back.has_value()) << "style " << s << ": " << text.substr(0, 20);
      EXPECT_NEAR(*back, a, 1e-12 * std::abs(a)) << "style " << s;
    }
  }
}

// The expected strings are split after the degree sign because a hex escape takes in every hex
// digit that follows, so the digits of the minutes would become part of it. The cases also pin
// rounding: 29.9999999 degrees carries into 30, and a tiny negative angle loses its minus sign.
TEST(AngleText, WrittenForms) {
  const double a = 45.504167 * kDeg;
  struct Case {
    int32_t style;
    double value;
    const char* expected;
  } cases[] = {
      {0, a,
       "45\xC2\xB0"
       "30'15\""},
      {0, -30 * kDeg,
       "-30\xC2\xB0"
       "0'0\""},
      {0, 29.9999999 * kDeg,
       "30\xC2\xB0"
       "0'0\""},
      {0, -1e-9,
       "0\xC2\xB0"
       "0'0\""},
      {1, a, "45.50\xC2\xB0"},
      {2, a,
       "N 44\xC2\xB0"
       "29'45\" E"},
      {2, 0,
       "N 90\xC2\xB0"
       "0'0\" E"},
      {2, kPi / 2,
       "N 0\xC2\xB0"
       "0'0\" E"},
      {2, kPi,
       "N 90\xC2\xB0"
       "0'0\" W"},
      {2, 225 * kDeg,
       "S 45\xC2\xB0"
       "0'0\" W"},
      {2, -kPi / 2,
       "S 0\xC2\xB0"
       "0'0\" E"},
      {2, 300 * kDeg,
       "S 30\xC2\xB0"
       "0'0\" E"},
      {3, a, "45.504167"},
      {3, 90 * kDeg, "90"},
      {4, kPi / 4, "0.785398r"},
      {5, kPi / 4, "50g"},
      {9, a,
       "45\xC2\xB0"
       "30'15\""},  // an unknown style writes as style 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geo::formatAngle(c.value, style(c.style)), c.expected) << "style " << c.style;
  }
}

// Bearings count from north or south towards east or west, while the result counts
// counter-clockwise from east: S 45°30' E is 270 + 45.5 = 315.5. S 90 E must come back as 0, not a
// full turn, since the comparison does not wrap.
TEST(AngleText, TypedAngles) {
  struct Case {
    int32_t style;
    int32_t flags;
    const char* text;
    double degrees;
  } cases[] = {
      {0, 0, "45", 45},
      {0, 0,
       "45\xC2\xB0"
       "30'",
       45.5},
      {0, 0, "45d30'15\"", 45 + 30 / 60.0 + 15 / 3600.0},
      {0, 0, "45 30 15", 45 + 30 / 60.0 + 15 / 3600.0},
      {0, 0, "30'", 0.5},
      {0, 0, "-10.5", -10.5},
      {0, 0, "45,5", 45.5},
      {0, 0, "0.5r", 0.5 / kDeg},
      {0, 0, "50g", 45},
      {3, 0, "12.25", 12.25},
      {4, 0, "1", 1 / kDeg},
      {4, 1, "1", 1},
      {5, 0, "100", 90},
      {5, 1, "100", 100},
      {0, 0, "N45E", 45},
      {0, 0, "n 45 w", 135},
      {0, 0, "S45W", 225},
      {0, 0,
       "S 45\xC2\xB0"
       "30' E",
       315.5},
      {0, 0, "N 0 E", 90},
      {0, 0, "S 90 E", 0},
  };
  for (const Case& c : cases) {
    const auto v = geo::parseAngle(c.text, c.flags, style(c.style));
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_NEAR(*v, c.degrees * kDeg, 1e-12) << c.text;
  }
}

TEST(AngleText, GarbageIsRefused) {
  // Among the refusals: minutes or seconds of 60, a fraction before a smaller unit, units out of
  // order or repeated, a bearing over 90 degrees or lacking a letter, and exponent notation.
  for (const char* text : {"", "abc", "45 60", "45 30 60", "45.5 30", "N95E", "N45", "45E",
                           "45\xC2\xB0"
                           "30'15\"10",
                           "10r 5", "45'30\xC2\xB0", "N -45 E", "1 2 3 4", "5rr", "--5",
                           "45\xC2\xB0"
                           "30.5'15\"",
                           "NE", "3e5"}) {
    EXPECT_FALSE(geo::parseAngle(text, 0, style(0)).has_value()) << "\"" << text << "\"";
  }
  // A number too large for a double would read as an infinite angle.
  const std::string tooLarge = "1" + std::string(400, '4') + ".5";
  for (const std::string& text : {tooLarge, "-" + tooLarge})
    EXPECT_FALSE(geo::parseAngle(text, 0, style(0)).has_value()) << text.substr(0, 10);
  // Radians too many to be written in degrees or grads name no angle either.
  EXPECT_FALSE(geo::parseAngle("5.5e307r", 0, style(0)).has_value());
  // The fuzzer's input, 7.8e307 degrees, is a finite angle: converted without overflowing.
  std::ifstream in(ARVENA_SOURCE_DIR "/fuzz/corpus/fuzz_length_angle_text/huge-decimal-angle",
                   std::ios::binary);
  const std::string found(std::istreambuf_iterator<char>(in), {});
  // A file that could not be opened reads as empty and stops here, before substr could throw.
  ASSERT_GT(found.size(), 2u);
  // The angle's text starts after the first two bytes of the corpus file.
  const std::string huge = found.substr(2);
  const auto read = geo::parseAngle(huge, 0, style(0));
  ASSERT_TRUE(read.has_value());
  // Dividing before multiplying matters: 7.8e307 times pi would overflow the expected value
  // itself.
  EXPECT_NEAR(*read, std::stod(huge) / 180 * kPi, 1e-12 * *read);
}

}  // namespace
}  // namespace arvena::testing
