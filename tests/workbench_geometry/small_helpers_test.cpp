// Rotations, text counters and the plot-scale table.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <string>

#include "workbench/geometry/plot_scales.h"
#include "workbench/geometry/text_increment.h"
#include "workbench/geometry/transforms.h"

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;
constexpr double kPi = std::numbers::pi;

TEST(Rotations, TurnAboutACentre) {
  std::mt19937_64 rng(81);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  std::uniform_real_distribution<double> ang(-7, 7);
  for (int i = 0; i < 200; ++i) {
    const Point c{coord(rng), coord(rng), coord(rng)};
    const Point p{coord(rng), coord(rng), coord(rng)};
    const double a = ang(rng);
    double m[16];
    geo::rotationAboutMatrix(m, a, c);
    const Point q = geo::transformPoint(p, m);
    // Same distance from the centre, turned by a, height kept.
    const double r = std::hypot(p.x - c.x, p.y - c.y);
    EXPECT_NEAR(std::hypot(q.x - c.x, q.y - c.y), r, 1e-9);
    const double turned = std::atan2(q.y - c.y, q.x - c.x) - std::atan2(p.y - c.y, p.x - c.x);
    // Both atan2 results lie within ±π while a runs to ±7, so the two can differ by whole turns.
    // For a = 7 the points may show 0.717; the difference of -6.283 then folds to 0.
    EXPECT_NEAR(std::remainder(turned - a, 2 * kPi), 0, 1e-9);
    // Exact even though the centre has a height of its own: shifting z by c.z and back could leave
    // a rounding error.
    EXPECT_EQ(q.z, p.z);
    const Point fixed = geo::transformPoint(c, m);
    EXPECT_NEAR(fixed.x, c.x, 1e-9);
    EXPECT_NEAR(fixed.y, c.y, 1e-9);
    // Turning back restores the point.
    double back[16];
    geo::rotationAboutMatrix(back, -a, c);
    const Point p2 = geo::transformPoint(q, back);
    EXPECT_NEAR(p2.x, p.x, 1e-9);
    EXPECT_NEAR(p2.y, p.y, 1e-9);
  }
  double m[16];
  geo::rotationMatrix(m, kPi / 2);
  const Point q = geo::transformPoint({1, 0, 5}, m);
  EXPECT_NEAR(q.x, 0, 1e-15);
  EXPECT_NEAR(q.y, 1, 1e-15);
  EXPECT_EQ(q.z, 5);
}

// The last run of letters and digits counts up from its right end, and each character wraps within
// its own kind: in Az the z wraps to a and carries into A, giving Ba. A carry out of the front
// adds a 1 for digits or a first letter of the same case, so 999 becomes 1000 and Zz becomes AAa.
// Text that ends in neither letter nor digit gets a 1 appended.
TEST(TextIncrement, CountsLikeAnOdometer) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"000", "001"},        {"009", "010"},
               {"999", "1000"},       {"A9", "B0"},
               {"Az", "Ba"},          {"Zz", "AAa"},
               {"z", "aa"},           {"Z", "AA"},
               {"room 9", "room 10"}, {"R-099", "R-100"},
               {"x-", "x-1"},         {"", "1"},
               {"abc", "abd"},        {"zr~251220999", "zr~251221000"}};
  for (const Case& c : cases) EXPECT_EQ(geo::incrementText(c.in), c.out) << c.in;
}

TEST(TextIncrement, ThreeDigitCounterVisitsEveryValueOnce) {
  std::set<std::string> seen;
  std::string s = "000";
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(s.size(), 3u);
    EXPECT_TRUE(seen.insert(s).second) << s;
    s = geo::incrementText(s);
  }
  EXPECT_EQ(s, "1000");
}

// The factor of each scale, worked out from its name: "a" = 1'-0" is 12/a, 1" = n' is 12n, 1:n is
// n.
double factorFromName(std::string_view name) {
  if (name.substr(0, 2) == "1:") return std::stod(std::string(name.substr(2)));
  const std::string s(name);
  // The separator is four characters long, closing quote included, so eq + 4 starts the right
  // side. For 1 1/2" = 1'-0" the left side adds up to 1 + 0.5 = 1.5 inches, and the factor is 12 /
  // 1.5 = 8.
  const auto eq = s.find("\" = ");
  std::string lhs = s.substr(0, eq);
  const std::string rhs = s.substr(eq + 4);
  double inches = 0;
  const auto blank = lhs.find(' ');
  if (blank != std::string::npos) {
    inches = std::stod(lhs.substr(0, blank));
    lhs = lhs.substr(blank + 1);
  }
  const auto slash = lhs.find('/');
  inches += slash == std::string::npos
                ? std::stod(lhs)
                : std::stod(lhs.substr(0, slash)) / std::stod(lhs.substr(slash + 1));
  const double feet = rhs == "1'-0\"" ? 1 : std::stod(rhs.substr(0, rhs.find('\'')));
  return feet * 12 / inches;
}

TEST(PlotScales, FactorsFollowTheirNames) {
  const auto scales = geo::plotScales();
  ASSERT_GE(scales.size(), 20u);
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < scales.size(); ++i) {
    EXPECT_TRUE(names.insert(scales[i].name).second) << scales[i].name;
    // The factor worked out from the name comes from divisions, so a few units in the last place
    // are allowed. The lookup below must return the table's value exactly.
    EXPECT_DOUBLE_EQ(scales[i].factor, factorFromName(scales[i].name)) << scales[i].name;
    EXPECT_EQ(geo::plotScaleFactor(static_cast<int32_t>(i)), scales[i].factor);
  }
  // The nearest indexes outside the table on either side fall back to a factor of 1.
  EXPECT_EQ(geo::plotScaleFactor(-1), 1.0);
  EXPECT_EQ(geo::plotScaleFactor(static_cast<int32_t>(scales.size())), 1.0);
}

}  // namespace
}  // namespace arvena::testing
