// Bulge sides against their definition (the bulge is the tangent of a quarter of the swept angle,
// equal to the sagitta over half the chord) and against dense sampling.
#include "workbench/geometry/arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "chain_builder.h"
#include "geos_oracle.h"
#include "workbench/geometry/angles.h"

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;
constexpr double kPi = std::numbers::pi;

double dist(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// The point of the arc halfway along it: the centre moved by the radius towards the middle angle.
Point arcMiddle(const geo::Arc& a) {
  const double sweep = geo::arcSweep(a.bang, a.eang, a.ccw);
  const double mid = a.ccw ? a.bang + sweep / 2 : a.bang - sweep / 2;
  return Point{a.cent.x + a.rad * std::cos(mid), a.cent.y + a.rad * std::sin(mid), 0};
}

TEST(BulgeToArc, RandomSidesMeetTheirDefinition) {
  std::mt19937_64 rng(21);
  std::uniform_real_distribution<double> coord(-5000, 5000);
  std::uniform_real_distribution<double> bulgeDist(-3, 3);
  for (int i = 0; i < 500; ++i) {
    const Point p1{coord(rng), coord(rng), 7}, p2{coord(rng), coord(rng), 7};
    const double b = bulgeDist(rng);
    if (std::abs(b) < 1e-3) continue;
    const geo::Arc a = geo::bulgeToArc(p1, p2, b);
    const double c = dist(p1, p2);
    const double tol = 1e-9 * (c + a.rad);
    EXPECT_NEAR(dist(a.cent, p1), a.rad, tol);
    EXPECT_NEAR(dist(a.cent, p2), a.rad, tol);
    EXPECT_EQ(a.ccw, b > 0);
    EXPECT_NEAR(geo::arcSweep(a.bang, a.eang, a.ccw), 4 * std::atan(std::abs(b)), 1e-9);
    // The middle of the arc lies |b|·c/2 from the chord, to the right of p1→p2 for a
    // counter-clockwise arc.
    const Point m = arcMiddle(a);
    const double side = ((p2.x - p1.x) * (m.y - p1.y) - (p2.y - p1.y) * (m.x - p1.x)) / c;
    EXPECT_NEAR(side, -b * c / 2, tol);
    // Back to the bulge.
    EXPECT_NEAR(geo::arcToBulge(a.cent, a.rad, a.bang, a.eang, a.ccw), b, 1e-9 * (1 + b * b));
  }
}

TEST(BulgeToArc, StraightOrEmptySidesHaveNoArc) {
  const Point p1{0, 0, 0}, p2{10, 10, 0};
  for (double b : {0.0, 1e-14, std::nan("")}) {
    const geo::Arc a = geo::bulgeToArc(p1, p2, b);
    EXPECT_EQ(a.rad, 0.0);
    EXPECT_DOUBLE_EQ(a.cent.x, 5.0);
    EXPECT_NEAR(a.bang, kPi / 4, 1e-15);
  }
  EXPECT_EQ(geo::bulgeToArc(p1, p1, 1.0).rad, 0.0);
}

TEST(ArcToBulge, DirectionAndSweep) {
  const Point c{100, 100, 0};
  struct Case {
    double bang, eang;
    bool ccw;
    double sweep;  // expected swept angle
  } cases[] = {{0, kPi / 2, true, kPi / 2},
               {0, kPi / 2, false, 1.5 * kPi},
               {1.5 * kPi, kPi / 4, true, 0.75 * kPi},  // across angle 0
               {kPi / 4, 1.5 * kPi, false, 0.75 * kPi},
               {-kPi / 2, kPi / 2, true, kPi},  // angles outside [0, 2π)
               {1, 1, true, 0}};
  for (const Case& k : cases) {
    const double b = geo::arcToBulge(c, 50, k.bang, k.eang, k.ccw);
    EXPECT_NEAR(4 * std::atan(std::abs(b)), k.sweep, 1e-12) << k.bang << " " << k.eang;
    if (k.sweep > 0) {
      EXPECT_EQ(b > 0, k.ccw);
    }
  }
  EXPECT_EQ(geo::arcToBulge(c, 0, 0, 1, true), 0.0);
}

TEST(BulgeSide, LengthMatchesDenseSampling) {
  GeosOracle geos;
  std::mt19937_64 rng(22);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  std::uniform_real_distribution<double> bulgeDist(-2.5, 2.5);
  for (int i = 0; i < 100; ++i) {
    const Xy a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
    const double bulge = bulgeDist(rng);
    auto pts = sampleSide(a, b, bulge, 20000);
    pts.push_back(b);
    double sampled = 0;
    for (std::size_t k = 1; k < pts.size(); ++k)
      sampled += std::hypot(pts[k][0] - pts[k - 1][0], pts[k][1] - pts[k - 1][1]);
    const double len = geo::bulgeSideLength({a[0], a[1], 0}, {b[0], b[1], 0}, bulge);
    EXPECT_NEAR(len, sampled, 1e-7 * len);
  }
}

TEST(BulgeSide, SegmentAreaAndCentroidMatchTheSampledSegment) {
  GeosOracle geos;
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  std::uniform_real_distribution<double> bulgeDist(0.01, 3);
  for (int i = 0; i < 100; ++i) {
    const Xy a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
    const double bulge = i % 2 ? bulgeDist(rng) : -bulgeDist(rng);
    // The segment as a ring: along the arc from a to b, then the chord back.
    Ring ring = sampleSide(a, b, bulge, 20000);
    ring.push_back(b);
    const auto f = geos.polygon(ring, {});
    const auto s = geo::bulgeSegment({a[0], a[1], 0}, {b[0], b[1], 0}, bulge);
    // A counter-clockwise arc followed by the chord back runs clockwise: its segment lies to the
    // right of a→b.
    EXPECT_NEAR(std::abs(s.area), f.area, 1e-6 * f.area + 1e-9);
    EXPECT_EQ(s.area > 0, bulge > 0);
    const double scale = std::hypot(b[0] - a[0], b[1] - a[1]);
    EXPECT_NEAR(s.centroid.x, f.cx, 1e-7 * scale);
    EXPECT_NEAR(s.centroid.y, f.cy, 1e-7 * scale);
  }
}

TEST(SampleHelper, HalfCircleHasTheAreaOfAHalfDisc) {
  // Anchors the test helper itself to the definition of the bulge.
  GeosOracle geos;
  Ring ring = sampleSide({100, 0}, {-100, 0}, 1.0, 20000);
  ring.push_back({-100, 0});
  const auto f = geos.polygon(ring, {});
  EXPECT_NEAR(f.area, kPi * 100 * 100 / 2, 1e-3);
  EXPECT_NEAR(ring[10000][0], 0, 1e-9);
  EXPECT_NEAR(ring[10000][1], 100, 1e-9);
}

}  // namespace
}  // namespace arvena::testing
