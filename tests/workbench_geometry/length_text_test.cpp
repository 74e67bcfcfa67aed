// Lengths written in every scale type and read back, typed lengths, and refused garbage.
#include "workbench/geometry/length_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;
// An inch holds 32 drawing units and a foot 384, which is why 0.2 units short of twelve inches is
// described below as 11 31.8/32 inches.
constexpr double kFt = geo::kUnitsPerFoot;
constexpr double kIn = geo::kUnitsPerInch;
constexpr double kM = geo::kUnitsPerMetre;

savevar vars(int32_t scaletype, bool fraction = true, int32_t dimdecpl = 3) {
  savevar sv{};
  sv.scaletype = scaletype;
  sv.fraction = fraction ? 1 : 0;
  sv.dimdecpl = dimdecpl;
  return sv;
}

// Half the smallest step each scale type shows, in drawing units.
double halfStep(const savevar& sv) {
  // The last decimal shown, as a fraction of the unit: dimdecpl 2 gives 0.01. Only types 3, 6 and
  // 7 depend on it; the others are held to a fixed precision.
  const double places = std::pow(10.0, -sv.dimdecpl);
  switch (sv.scaletype) {
    case 0:
    case 4:
      return 0.5;  // 1/32 inch
    case 1:
      return 0.005 * kIn;
    case 2:
      return 0.0005 * kFt;
    case 3:
      return 0.5 * places * kM;
    case 5:
      return 0.0005 * kIn;
    case 6:
      return 0.5 * places * kM / 100;
    case 7:
      return 0.5 * places * kM / 1000;
    case 8:
      return 0.005 * kM;
    case 9:
      return 0.0005 * kM;
    default:
      return 0.00005 * kM;
  }
}

TEST(LengthText, EveryScaleTypeReadsBackWhatItWrites) {
  std::mt19937_64 rng(51);
  std::uniform_real_distribution<double> small(-2000, 2000);
  std::uniform_real_distribution<double> large(-5e7, 5e7);
  for (int st = 0; st <= 10; ++st) {
    for (bool fraction : {true, false}) {
      for (int dp : {0, 2, 4}) {
        const savevar sv = vars(st, fraction, dp);
        for (int i = 0; i < 200; ++i) {
          // Odd turns draw small lengths, where the rounding step dominates the tolerance. Even
          // turns reach 5e7 units, about 130,000 feet, where the relative term adds up to 0.05
          // units.
          const double v = i % 2 ? small(rng) : large(rng);
          for (bool units : {false, true}) {
            const std::string text = geo::formatLength(v, sv, units);
            const auto back = geo::parseLength(text, sv);
            ASSERT_TRUE(back.has_value()) << "type " << st << ": \"" << text << "\"";
            // Writing rounds to the nearest step, so the text can be off by half a step at most.
            // The 1e-9 terms leave room for floating-point error, which matters when v falls
            // almost halfway between two steps.
            EXPECT_NEAR(*back, v, halfStep(sv) * (1 + 1e-9) + 1e-9 * std::abs(v))
                << "type " << st << ": \"" << text << "\"";
          }
        }
      }
    }
  }
}

TEST(LengthText, WrittenForms) {
  // Three decimals force the shorter forms to round: dimdecpl 0 gives 4, and type 8 gives 3.81
  // even with dimdecpl at 3, while type 10 pads to 3.8120.
  const double m3812 = 3.812 * kM;
  // This is 150.5 inches or 12.54166 feet, so type 4 needs a fraction and type 2 has to round up
  // to 12.542.
  const double ft12in6half = 12 * kFt + 6.5 * kIn;
  struct Case {
    savevar sv;
    double value;
    bool units;
    const char* expected;
  } cases[] = {
      {vars(0), ft12in6half, false, "12'-6 1/2\""},
      {vars(0, false), ft12in6half, false, "12'-6-1/2\""},
      {vars(0), 12 * kFt, false, "12'-0\""},
      {vars(0), -ft12in6half, false, "-12'-6 1/2\""},
      {vars(0), 0.3 * kIn / 32, false, "0'-0\""},
      {vars(0), -0.3 * kIn / 32, false, "0'-0\""},  // no sign on a zero
      {vars(0), 12 * kIn - 0.2, false, "1'-0\""},   // 11 31.8/32 inches round up to a foot
      {vars(0), 3 * kIn / 8, false, "0'-0 3/8\""},
      {vars(1), ft12in6half, false, "12'-6.5\""},
      {vars(1), kFt - 0.01, false, "1'-0\""},
      {vars(2), ft12in6half, false, "12.542'"},
      {vars(2), 12.5 * kFt, false, "12.5'"},
      {vars(3, true, 3), m3812, false, "3.812"},
      {vars(3, true, 3), m3812, true, "3.812 m"},
      {vars(3, true, 0), m3812, false, "4"},
      {vars(3, true, 3), 2 * kM, false, "2.000"},
      {vars(4), ft12in6half, false, "150 1/2\""},
      {vars(4, false), ft12in6half, false, "150-1/2\""},
      {vars(4), 0.5 * kIn, false, "1/2\""},
      {vars(5), ft12in6half, false, "150.5\""},
      {vars(6, true, 1), m3812, false, "381.2"},
      {vars(6, true, 1), m3812, true, "381.2 cm"},
      {vars(7, true, 0), m3812, true, "3812 mm"},
      {vars(8), m3812, false, "3.81"},
      {vars(9), m3812, false, "3.812"},
      {vars(10), m3812, true, "3.8120 m"},
      {vars(42), ft12in6half, false, "12'-6 1/2\""},  // an unknown type writes as type 0
      {vars(0), std::nan(""), false, "0'-0\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geo::formatLength(c.value, c.sv, c.units), c.expected)
        << "type " << c.sv.scaletype << " value " << c.value;
  }
}

TEST(LengthText, HugeLengthsKeepTheScaleTypesUnit) {
  // Far beyond any drawing, lengths are written as whole numbers of the scale type's unit; they
  // must still read back as the same length, not in another unit.
  for (int st = 0; st <= 10; ++st) {
    for (bool units : {false, true}) {
      const savevar sv = vars(st);
      for (double v : {4.7e20, -3.3e17}) {
        const auto back = geo::parseLength(geo::formatLength(v, sv, units), sv);
        ASSERT_TRUE(back.has_value()) << st;
        // One whole unit covers the rounding to whole numbers, and 1e-12 of the value covers the
        // limits of a double, whose neighbours near 4.7e20 lie 65536 apart. Feet read back as
        // inches would be off by a factor of 12 and fail.
        EXPECT_NEAR(*back, v, 1e-12 * std::abs(v) + geo::scaleTypeUnit(st)) << st;
      }
    }
  }
}

// A bare number takes the scale type's unit: 12 is feet under type 0, inches under type 4 and
// centimetres under type 6. A written unit overrides that, and a bare number after feet counts as
// inches. A leading minus covers the whole length, so -12'6 is -12.5 feet, not -11.5.
TEST(LengthText, TypedLengths) {
  struct Case {
    int32_t scaletype;
    const char* text;
    double expected;
  } cases[] = {
      {0, "12'6", 12 * kFt + 6 * kIn},
      {0, "12'-6 1/2\"", 12 * kFt + 6.5 * kIn},
      {0, "12' 6-1/2\"", 12 * kFt + 6.5 * kIn},
      {0, "12ft 6in", 12 * kFt + 6 * kIn},
      {0, "5 feet 3 inches", 5 * kFt + 3 * kIn},
      {0, "12", 12 * kFt},
      {0, "  12.5'  ", 12.5 * kFt},
      {0, ".5'", 0.5 * kFt},
      {0, "12,5", 12.5 * kFt},
      {0, "6\"", 6 * kIn},
      {0, "1/2\"", 0.5 * kIn},
      {0, "3 3/4", 3.75 * kFt},
      {0, "-12'6", -(12 * kFt + 6 * kIn)},
      {0, "+3'", 3 * kFt},
      {0, "3.5m", 3.5 * kM},
      {0, "350 cm", 3.5 * kM},
      {2, "1m 20cm 5mm", 1.205 * kM},
      {3, "3.5", 3.5 * kM},
      {3, "3500mm", 3.5 * kM},
      {3, "10'", 10 * kFt},
      {4, "12", 12 * kIn},
      {4, "6 1/2", 6.5 * kIn},
      {5, "150.5", 150.5 * kIn},
      {6, "12", 12 * kM / 100},
      {7, "12", 12 * kM / 1000},
      {8, "1.25", 1.25 * kM},
      {10, "0", 0},
  };
  for (const Case& c : cases) {
    const auto v = geo::parseLength(c.text, vars(c.scaletype));
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_NEAR(*v, c.expected, 1e-9 * (1 + std::abs(c.expected))) << c.text;
  }
}

// A refusal is an empty result, not zero and not the readable front part of the text. Refused are,
// among others, a second number without a unit, inches before feet, metres mixed with feet, a zero
// denominator and exponents. The blank before the dash matters: 6 -1/2" is refused, while 12'
// 6-1/2" is read above.
TEST(LengthText, GarbageIsRefused) {
  for (const char* text :
       {"",         "   ",         "abc",   "12 6",    "12-6",  "12''",   "6\" 12'", "1m 3'",
        "1/0\"",    "--3",         "3e5",   "12'6\"7", "1,2,3", "12 m m", "-",       "'",
        "12 yards", "1' 2\" 3\" ", "4 5 6", "1.5/2\"", "12'-",  "nan",    "inf",     "6 -1/2\""}) {
    EXPECT_FALSE(geo::parseLength(text, vars(0)).has_value()) << "\"" << text << "\"";
  }
}

}  // namespace
}  // namespace arvena::testing
