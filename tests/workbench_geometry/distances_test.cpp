// Distances to lines, segments and arcs against GEOS, projections and positions along a line.
#include "workbench/geometry/distances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geos_oracle.h"

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;
constexpr double kPi = std::numbers::pi;

TEST(Distances, SegmentAndLineAgreeWithGeos) {
  GeosOracle geos;
  std::mt19937_64 rng(41);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  for (int i = 0; i < 1000; ++i) {
    const Point a{coord(rng), coord(rng), 0}, b{coord(rng), coord(rng), 0};
    const Point p{coord(rng), coord(rng), 500};  // z plays no part
    const double d = geos.distanceToLineString({p.x, p.y}, {{a.x, a.y}, {b.x, b.y}});
    EXPECT_NEAR(geo::squaredDistanceToSegment(a, b, p), d * d, 1e-9 * (1 + d * d));
    // The unbounded line: the segment stretched far beyond both ends.
    const double k = 1e4;
    const Xy far1{a.x - k * (b.x - a.x), a.y - k * (b.y - a.y)};
    const Xy far2{b.x + k * (b.x - a.x), b.y + k * (b.y - a.y)};
    const double dl = geos.distanceToLineString({p.x, p.y}, {far1, far2});
    EXPECT_NEAR(geo::distanceToLine(a, b, p), dl, 1e-6);
  }
}

TEST(Distances, ArcAgreesWithGeosOnTheSampledArc) {
  GeosOracle geos;
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  std::uniform_real_distribution<double> angleDist(0, 2 * kPi);
  for (int i = 0; i < 300; ++i) {
    const Point c{coord(rng) / 4, coord(rng) / 4, 0};
    const double r = std::uniform_real_distribution<double>(10, 600)(rng);
    const double bang = angleDist(rng), eang = angleDist(rng);
    const double sweep = std::fmod(eang - bang + 4 * kPi, 2 * kPi);
    std::vector<Xy> arc;
    for (int k = 0; k <= 4000; ++k) {
      const double t = bang + sweep * k / 4000;
      arc.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    const Point p{coord(rng), coord(rng), 0};
    const double d = geos.distanceToLineString({p.x, p.y}, arc);
    // Sampled chords lie inside the arc by at most r·(1 - cos(step / 2)), below 1e-3 here.
    EXPECT_NEAR(std::sqrt(geo::squaredDistanceToArc(c, r, bang, eang, p)), d, 1e-3) << i;
  }
}

TEST(Distances, ArcSpecialCases) {
  const Point c{0, 0, 0};
  // The upper half circle of radius 10.
  EXPECT_DOUBLE_EQ(geo::squaredDistanceToArc(c, 10, 0, kPi, {0, 15, 0}), 25.0);
  EXPECT_DOUBLE_EQ(geo::squaredDistanceToArc(c, 10, 0, kPi, {0, 3, 0}), 49.0);
  // Below the half circle the nearest points are its ends.
  EXPECT_NEAR(geo::squaredDistanceToArc(c, 10, 0, kPi, {0, -10, 0}), 200.0, 1e-9);
  // At the centre every point of the arc is one radius away.
  EXPECT_DOUBLE_EQ(geo::squaredDistanceToArc(c, 10, 0, kPi, c), 100.0);
  // A full turn is the whole circle.
  EXPECT_NEAR(geo::squaredDistanceToArc(c, 10, 0, 2 * kPi, {0, -12, 0}), 4.0, 1e-12);
  // A point on the arc.
  EXPECT_LT(geo::squaredDistanceToArc(c, 10, 0, kPi, {std::sqrt(50.0), std::sqrt(50.0), 0}), 1e-24);
}

TEST(Distances, ProjectionFallsOnTheLineSquarely) {
  std::mt19937_64 rng(43);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  for (int i = 0; i < 200; ++i) {
    const Point a{coord(rng), coord(rng), 0}, b{coord(rng), coord(rng), 0};
    const Point p{coord(rng), coord(rng), 42};
    const Point f = geo::projectOnLine(a, b, p);
    // On the line, and p - f is perpendicular to b - a.
    EXPECT_NEAR((b.x - a.x) * (f.y - a.y) - (b.y - a.y) * (f.x - a.x), 0, 1e-6);
    EXPECT_NEAR((p.x - f.x) * (b.x - a.x) + (p.y - f.y) * (b.y - a.y), 0, 1e-6);
    EXPECT_EQ(f.z, 42);
  }
}

TEST(Distances, LocateAlongALine) {
  struct Case {
    Point p;
    int expected;
  } cases[] = {
      {{5, 0, 0}, geo::kBetween},
      {{0, 0, 0}, geo::kBetween},
      {{10, 0, 0}, geo::kBetween},
      {{5, 7, 0}, geo::kBetween},  // off the line, judged by foot
      {{-0.001, 3, 0}, geo::kBeforeFirst},
      {{10.001, 0, 0}, geo::kBeyondSecond},
      {{25, -4, 0}, geo::kBeyondSecond},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geo::locateAlong({0, 0, 0}, {10, 0, 0}, c.p), c.expected) << c.p.x << "," << c.p.y;
    // Swapping the ends swaps "before" and "beyond".
    const int swapped = c.expected == geo::kBetween       ? geo::kBetween
                        : c.expected == geo::kBeforeFirst ? geo::kBeyondSecond
                                                          : geo::kBeforeFirst;
    EXPECT_EQ(geo::locateAlong({10, 0, 0}, {0, 0, 0}, c.p), swapped);
  }
  EXPECT_EQ(geo::locateAlong({1, 1, 0}, {1, 1, 0}, {1, 1, 5}), geo::kBetween);
  EXPECT_EQ(geo::locateAlong({1, 1, 0}, {1, 1, 0}, {2, 1, 0}), geo::kBeforeFirst);
}

}  // namespace
}  // namespace arvena::testing
