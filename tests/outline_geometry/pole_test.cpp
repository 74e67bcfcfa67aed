// The point of a room farthest from its sides and voids (for label placement), the rings of a
// space outline, and whether a box lies inside a room clear of its voids; the pole's distance
// checked against the largest inscribed circle GEOS finds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "macro/geometry/outline_rings.h"
#include "macro/geometry/pole_of_inaccessibility.h"
#include "macro/geometry/voids.h"
#include "tests/outline_geometry/outline_fixture.h"
#include "tests/support/geos.h"

namespace arvena::testing {
namespace {

using geometry::PoleOfInaccessibility;
using geometry::QuadClearInRings;
using geometry::Ring;

Ring ring(std::initializer_list<std::pair<double, double>> pts) {
  Ring r;
  for (const auto& [x, y] : pts) r.push_back(Point{x, y, 0});
  return r;
}

Ring square(double x, double y, double side) {
  return ring({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

struct PoleCase {
  const char* name;
  std::vector<Ring> rings;
  Point pole;       // where the pole lies (to the precision)
  double distance;  // its distance from the nearest side
};

TEST(PoleOfInaccessibility, LiesWhereTheRoomIsWidest) {
  const std::vector<PoleCase> cases = {
      // A rectangle keeps its centre, the first guess, although its whole middle line is as far
      // from the long sides.
      {"rectangle", {square(0, 0, 100)}, {50, 50, 0}, 50},
      {"long rectangle", {ring({{0, 0}, {400, 0}, {400, 100}, {0, 100}})}, {200, 50, 0}, 50},
      // An L of two 100-wide arms, 400 long: the widest place is the corner, where both arms meet;
      // the circle there touches both outer walls and the inner corner: c = sqrt(2) (100 - c).
      {"L",
       {ring({{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 400}, {0, 400}})},
       {200 - 100 * std::sqrt(2.0), 200 - 100 * std::sqrt(2.0), 0},
       200 - 100 * std::sqrt(2.0)},
      // A square with a square column in its middle: the pole lies in a corner's diagonal, as far
      // from the column as from the two outer walls.
      // c = sqrt(2) (125 - c).
      {"column",
       {square(0, 0, 300), square(125, 125, 50)},
       {250 - 125 * std::sqrt(2.0), 250 - 125 * std::sqrt(2.0), 0},
       250 - 125 * std::sqrt(2.0)},
  };
  for (const PoleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double precision = 0.01;
    const auto pole = PoleOfInaccessibility(c.rings, precision, Point{0, 0, 0});
    ASSERT_TRUE(pole.has_value());
    EXPECT_NEAR(pole->distance, c.distance, precision);
    EXPECT_NEAR(geometry::SignedDistanceToRings(c.rings, pole->point), pole->distance, 1e-9);
    if (std::string(c.name) == "column") {
      // Four corners are equally good: the pole is one of them.
      const double dx = std::min(pole->point.x, 300 - pole->point.x);
      const double dy = std::min(pole->point.y, 300 - pole->point.y);
      EXPECT_NEAR(dx, c.pole.x, 0.1);
      EXPECT_NEAR(dy, c.pole.y, 0.1);
    } else if (std::string(c.name) != "long rectangle") {
      EXPECT_NEAR(pole->point.x, c.pole.x, 0.1);
      EXPECT_NEAR(pole->point.y, c.pole.y, 0.1);
    }
  }
  // The guess is kept when nothing is farther from the sides: the centre of a long rectangle.
  const std::vector<Ring> hall = {ring({{0, 0}, {400, 0}, {400, 100}, {0, 100}})};
  const auto kept = PoleOfInaccessibility(hall, 0.01, Point{200, 50, 0});
  ASSERT_TRUE(kept);
  EXPECT_NEAR(kept->point.x, 200, 1e-9);
  EXPECT_NEAR(kept->point.y, 50, 1e-9);
  // No area, no pole.
  EXPECT_FALSE(PoleOfInaccessibility({ring({{0, 0}, {10, 0}, {20, 0}})}, 0.01));
  EXPECT_FALSE(PoleOfInaccessibility({}, 0.01));
}

// Random star-shaped rooms with a void: the pole is as far from the sides as the centre of the
// largest circle GEOS inscribes, to the precision asked.
TEST(PoleOfInaccessibility, AgreesWithTheLargestInscribedCircle) {
  Geos geos;
  std::mt19937 rng(20261218);
  std::uniform_real_distribution<double> radius(300, 1000);
  std::uniform_real_distribution<double> jitter(0.1, 0.9);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 5 + trial % 9;
    std::vector<GeosXy> outer;
    Ring r;
    for (int i = 0; i < n; ++i) {
      const double a = (i + jitter(rng)) * 2 * kPi / n;
      const double d = radius(rng);
      outer.push_back({d * std::cos(a), d * std::sin(a)});
      r.push_back(Point{outer.back().x, outer.back().y, 0});
    }
    std::vector<std::vector<GeosXy>> holes;
    std::vector<Ring> rings = {r};
    if (trial % 2 == 0) {
      holes.push_back({{-60, -60}, {-60, 60}, {60, 60}, {60, -60}});
      rings.push_back(square(-60, -60, 120));
    }
    const auto polygon = geos.polygon(outer, holes);
    ASSERT_TRUE(geos.valid(polygon.get()));
    const auto circle = geos.own(GEOSMaximumInscribedCircle_r(geos.ctx(), polygon.get(), 0.01));
    ASSERT_TRUE(circle);
    const double largest = geos.length(circle.get());  // the line from centre to nearest side
    const double precision = 1.0;
    const auto pole = PoleOfInaccessibility(rings, precision);
    ASSERT_TRUE(pole);
    EXPECT_NEAR(pole->distance, largest, precision + 0.02);
    double fromBoundary = 0;
    EXPECT_TRUE(geos.containsPoint(polygon.get(), pole->point.x, pole->point.y, fromBoundary));
    EXPECT_NEAR(fromBoundary, pole->distance, 1e-6);
  }
}

struct BoxCase {
  const char* name;
  double x0, y0, x1, y1;
  bool clear;
};

// A 300 square room with a 50 square column from (125, 125): boxes inside, across a wall, over
// the column whole, across the column, inside the column, and touching a wall.
TEST(QuadClearInRings, ABoxMustMissEveryWallAndVoid) {
  const std::vector<Ring> room = {square(0, 0, 300), square(125, 125, 50)};
  const std::vector<BoxCase> cases = {
      {"inside", 10, 10, 110, 60, true},
      {"across a wall", 250, 10, 350, 60, false},
      {"over the column", 100, 100, 200, 200, false},
      {"across the column", 150, 10, 160, 290, false},
      {"inside the column", 130, 130, 140, 140, false},
      {"touching a wall", 0, 10, 50, 60, false},
      {"beside the column", 180, 100, 290, 200, true},
  };
  for (const BoxCase& c : cases) {
    const Point corners[4] = {{c.x0, c.y0, 0}, {c.x1, c.y0, 0}, {c.x1, c.y1, 0}, {c.x0, c.y1, 0}};
    EXPECT_EQ(QuadClearInRings(room, corners), c.clear) << c.name;
    // The same box with its corners in the other order.
    const Point reversed[4] = {corners[3], corners[2], corners[1], corners[0]};
    EXPECT_EQ(QuadClearInRings(room, reversed), c.clear) << c.name;
  }
}

class OutlineRingsTest : public OutlineTest {};

// A room with an arc side and two voids gives three rings, without the connectors; the arc is
// followed by chords no farther from it than a 5 degree turn allows.
TEST_F(OutlineRingsTest, TheOuterLoopAndEachVoidWithoutConnectors) {
  // 1000 square with its top side bulging out in a half circle.
  Outline o = Rectangle(0, 0, 1000, 1000);
  o[2].bulge = BulgeFor(kPi);
  entity space = AddSpace(o, 0, 0, 0);
  entity first = AddPolyline(Rectangle(100, 100, 100, 100));
  entity second = AddPolyline(Rectangle(600, 300, 200, 100));
  ASSERT_TRUE(geometry::AddVoid(space, first, 3));
  ASSERT_TRUE(geometry::AddVoid(space, second, 3));
  space = Reload(space);
  const std::vector<Ring> rings = geometry::OutlineRings(space);
  ASSERT_EQ(rings.size(), 3u);
  // The half circle of radius 500 over (500, 1000): 36 chords of 5 degrees.
  EXPECT_EQ(rings[0].size(), 3u + 36u);
  for (const Point& p : rings[0]) {
    if (p.y <= 1000) continue;
    EXPECT_NEAR(std::hypot(p.x - 500, p.y - 1000), 500, 1e-6);
  }
  EXPECT_EQ(rings[1].size(), 4u);
  EXPECT_EQ(rings[2].size(), 4u);
  for (const Point& p : rings[1]) EXPECT_TRUE(p.x >= 100 && p.x <= 200 && p.y >= 100 && p.y <= 200);
  for (const Point& p : rings[2]) EXPECT_TRUE(p.x >= 600 && p.x <= 800 && p.y >= 300 && p.y <= 400);
  // A point in a void is outside; the middle of the room is inside.
  EXPECT_LT(geometry::SignedDistanceToRings(rings, Point{150, 150, 0}), 0);
  EXPECT_GT(geometry::SignedDistanceToRings(rings, Point{500, 700, 0}), 0);
  // A polyline that is no space has one ring; a text none.
  EXPECT_EQ(geometry::OutlineRings(AddPolyline(Rectangle(0, 0, 10, 10))).size(), 1u);
  EXPECT_TRUE(geometry::OutlineRings(AddText(Point{0, 0, 0}, "A", 10)).empty());
}

}  // namespace
}  // namespace arvena::testing
