// Rounding a leader's corner: where the arc leaves and meets the sides, the sign and size of its
// bulge, and the corners that cannot be rounded.
#include "macro/geometry/corner_fillet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace arvena::testing {
namespace {

using namespace geometry;

// The expected start, end and bulge are compared only when rounded is true; rows for refused
// corners leave them empty.
struct FilletCase {
  const char* name;
  Point a, b, c;
  double percent;
  bool rounded;
  Point start, end;
  double bulge;
};

// A bulge is the tangent of a quarter of the arc's sweep: a 90 degree turn gives tan(22.5°), about
// 0.414. Every rounded row turns by a right angle, so only the sign differs.
const double kQuarter = std::tan(std::numbers::pi / 8);

// The cut on both sides is the percentage of the shorter one. In the first row the sides are 4 and
// 2, so 25% cuts 0.5, from (4, 0) back to (3.5, 0) and on to (4, 0.5).
const FilletCase kCases[] = {
    {"left turn: a quarter of the shorter side",
     {0, 0, 0},
     {4, 0, 0},
     {4, 2, 0},
     25,
     true,
     {3.5, 0, 0},
     {4, 0.5, 0},
     kQuarter},
    {"right turn bulges clockwise",
     {0, 0, 0},
     {0, 8, 0},
     {4, 8, 0},
     25,
     true,
     {0, 7, 0},
     {1, 8, 0},
     -kQuarter},
    {"a percentage above 49 is cut to 49",
     {0, 0, 0},
     {2, 0, 0},
     {2, 2, 0},
     80,
     true,
     {1.02, 0, 0},
     {2, 0.98, 0},
     kQuarter},
    {"straight on", {0, 0, 0}, {2, 0, 0}, {5, 0, 0}, 25, false, {}, {}, 0},
    {"straight back", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 25, false, {}, {}, 0},
    {"a side of no length", {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, 25, false, {}, {}, 0},
};

TEST(CornerFillet, RoundsTheCornersItCan) {
  for (const FilletCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto f = FilletCorner(c.a, c.b, c.c, c.percent);
    // A mismatch ends the whole test, so later rows do not run.
    ASSERT_EQ(f.has_value(), c.rounded);
    if (!f) continue;
    EXPECT_NEAR(f->start.x, c.start.x, 1e-9);
    EXPECT_NEAR(f->start.y, c.start.y, 1e-9);
    EXPECT_NEAR(f->end.x, c.end.x, 1e-9);
    EXPECT_NEAR(f->end.y, c.end.y, 1e-9);
    EXPECT_NEAR(f->bulge, c.bulge, 1e-9);
  }
}

}  // namespace
}  // namespace arvena::testing
