// Intersections of segments, lines, circles and arcs: against GEOS where it can judge (segments,
// densely sampled arcs) and against the defining properties of the points otherwise.
#include "workbench/geometry/intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "chain_builder.h"
#include "geos_oracle.h"

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;
constexpr double kPi = std::numbers::pi;

double dist(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// Distance of p from the unbounded line a-b, by the cross product.
double offLine(const Point& a, const Point& b, const Point& p) {
  return std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / dist(a, b);
}

std::vector<Xy> seg(const Point& a, const Point& b) {
  return {{a.x, a.y}, {b.x, b.y}};
}

TEST(IntersectLines, SegmentsAgreeWithGeos) {
  GeosOracle geos;
  std::mt19937_64 rng(31);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  int met = 0;
  for (int i = 0; i < 2000; ++i) {
    const Point a1{coord(rng), coord(rng), 3}, a2{coord(rng), coord(rng), 0};
    const Point b1{coord(rng), coord(rng), 0}, b2{coord(rng), coord(rng), 0};
    Point ip{};
    const int n = geo::intersectLines(a1, a2, b1, b2, ip, true);
    const auto expect = geos.intersectionPoints(seg(a1, a2), seg(b1, b2));
    ASSERT_EQ(n, static_cast<int>(expect.size())) << i;
    if (n == 1) {
      ++met;
      EXPECT_NEAR(ip.x, expect[0][0], 1e-8);
      EXPECT_NEAR(ip.y, expect[0][1], 1e-8);
      EXPECT_EQ(ip.z, a1.z);
    }
  }
  EXPECT_GT(met, 200);  // the sample exercised both outcomes
}

TEST(IntersectLines, UnboundedLinesMeetOutsideTheirSegments) {
  std::mt19937_64 rng(32);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  for (int i = 0; i < 500; ++i) {
    const Point a1{coord(rng), coord(rng), 0}, a2{coord(rng), coord(rng), 0};
    const Point b1{coord(rng), coord(rng), 0}, b2{coord(rng), coord(rng), 0};
    Point ip{};
    ASSERT_EQ(geo::intersectLines(a1, a2, b1, b2, ip, false), 1);
    const double scale = 1e-9 * (1 + std::hypot(ip.x, ip.y));
    EXPECT_NEAR(offLine(a1, a2, ip), 0, scale * 10);
    EXPECT_NEAR(offLine(b1, b2, ip), 0, scale * 10);
  }
}

TEST(IntersectLines, SpecialCases) {
  struct Case {
    const char* name;
    Point a1, a2, b1, b2;
    bool within;
    int expected;
    Point at;
  } cases[] = {
      {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, false, 0, {}},
      {"collinear overlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, true, 0, {}},
      {"a point is no line", {3, 3, 0}, {3, 3, 0}, {0, 0, 0}, {10, 10, 0}, false, 0, {}},
      {"shared end point", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, true, 1, {10, 0, 0}},
      {"T at an end", {0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 7, 0}, true, 1, {4, 0, 0}},
      {"short of the other", {0, 0, 0}, {10, 0, 0}, {4, 1e-3, 0}, {4, 7, 0}, true, 0, {}},
      {"crossing beyond", {0, 0, 0}, {10, 0, 0}, {20, -1, 0}, {20, 1, 0}, false, 1, {20, 0, 0}},
      {"crossing beyond, within", {0, 0, 0}, {10, 0, 0}, {20, -1, 0}, {20, 1, 0}, true, 0, {}},
  };
  for (const Case& c : cases) {
    Point ip{-99, -99, -99};
    EXPECT_EQ(geo::intersectLines(c.a1, c.a2, c.b1, c.b2, ip, c.within), c.expected) << c.name;
    if (c.expected == 1) {
      EXPECT_NEAR(ip.x, c.at.x, 1e-12) << c.name;
      EXPECT_NEAR(ip.y, c.at.y, 1e-12) << c.name;
    }
  }
}

TEST(IntersectLineCircle, PointsLieOnBothAndComeInLineOrder) {
  std::mt19937_64 rng(33);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  std::uniform_real_distribution<double> radius(1, 800);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 2000; ++i) {
    const Point a1{coord(rng), coord(rng), 0}, a2{coord(rng), coord(rng), 0};
    const Point c{coord(rng), coord(rng), 0};
    const double r = radius(rng);
    Point p1{}, p2{};
    const int n = geo::intersectLineCircle(a1, a2, c, r, p1, p2);
    const double h = offLine(a1, a2, c);
    ASSERT_EQ(n, h < r ? 2 : 0) << i;  // tangents are not hit by random lines
    ++seen[n];
    if (n == 2) {
      for (const Point& p : {p1, p2}) {
        EXPECT_NEAR(dist(c, p), r, 1e-9 * 1000);
        EXPECT_NEAR(offLine(a1, a2, p), 0, 1e-9 * 1000);
      }
      // p1 comes first going from a1 towards a2.
      const double t1 = (p1.x - a1.x) * (a2.x - a1.x) + (p1.y - a1.y) * (a2.y - a1.y);
      const double t2 = (p2.x - a1.x) * (a2.x - a1.x) + (p2.y - a1.y) * (a2.y - a1.y);
      EXPECT_LT(t1, t2);
    }
  }
  EXPECT_GT(seen[0], 100);
  EXPECT_GT(seen[2], 100);
}

TEST(IntersectLineCircle, TangentAndDegenerate) {
  Point p1{}, p2{};
  EXPECT_EQ(geo::intersectLineCircle({-10, 5, 0}, {10, 5, 0}, {0, 0, 0}, 5, p1, p2), 1);
  EXPECT_NEAR(p1.x, 0, 1e-12);
  EXPECT_NEAR(p1.y, 5, 1e-12);
  EXPECT_EQ(geo::intersectLineCircle({1, 1, 0}, {1, 1, 0}, {0, 0, 0}, 5, p1, p2), 0);
  EXPECT_EQ(geo::intersectLineCircle({-10, 6, 0}, {10, 6, 0}, {0, 0, 0}, 5, p1, p2), 0);
}

TEST(IntersectCircles, PointsLieOnBothCircles) {
  std::mt19937_64 rng(34);
  std::uniform_real_distribution<double> coord(-500, 500);
  std::uniform_real_distribution<double> radius(1, 600);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 2000; ++i) {
    const Point c1{coord(rng), coord(rng), 0}, c2{coord(rng), coord(rng), 0};
    const double r1 = radius(rng), r2 = radius(rng);
    Point p1{}, p2{};
    const int n = geo::intersectCircles(c1, r1, c2, r2, p1, p2);
    const double d = dist(c1, c2);
    ASSERT_EQ(n, (d < r1 + r2 && d > std::abs(r1 - r2)) ? 2 : 0) << i;
    ++seen[n];
    if (n == 2) {
      EXPECT_NEAR(dist(c1, p1), r1, 1e-9 * 1000);
      EXPECT_NEAR(dist(c2, p1), r2, 1e-9 * 1000);
      EXPECT_NEAR(dist(c1, p2), r1, 1e-9 * 1000);
      EXPECT_NEAR(dist(c2, p2), r2, 1e-9 * 1000);
      // p1 to the left of c1→c2, p2 to the right.
      const double s1 = (c2.x - c1.x) * (p1.y - c1.y) - (c2.y - c1.y) * (p1.x - c1.x);
      const double s2 = (c2.x - c1.x) * (p2.y - c1.y) - (c2.y - c1.y) * (p2.x - c1.x);
      EXPECT_GT(s1, 0);
      EXPECT_LT(s2, 0);
    }
  }
  EXPECT_GT(seen[0], 100);
  EXPECT_GT(seen[2], 100);
}

TEST(IntersectCircles, TouchingConcentricAndNested) {
  Point p1{}, p2{};
  EXPECT_EQ(geo::intersectCircles({0, 0, 0}, 3, {5, 0, 0}, 2, p1, p2), 1);  // outside
  EXPECT_NEAR(p1.x, 3, 1e-12);
  EXPECT_EQ(geo::intersectCircles({0, 0, 0}, 5, {2, 0, 0}, 3, p1, p2), 1);  // inside
  EXPECT_NEAR(p1.x, 5, 1e-12);
  EXPECT_EQ(geo::intersectCircles({0, 0, 0}, 5, {0, 0, 0}, 5, p1, p2), 0);
  EXPECT_EQ(geo::intersectCircles({0, 0, 0}, 5, {1, 0, 0}, 1, p1, p2), 0);
}

// Arcs against GEOS on a sampled arc and the segment.
TEST(IntersectLineArc, WithinBothAgreesWithGeosOnTheSampledArc) {
  GeosOracle geos;
  std::mt19937_64 rng(35);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  std::uniform_real_distribution<double> angleDist(0, 2 * kPi);
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    const Point a1{coord(rng), coord(rng), 0}, a2{coord(rng), coord(rng), 0};
    const Point c{coord(rng) / 2, coord(rng) / 2, 0};
    const double r = std::uniform_real_distribution<double>(50, 700)(rng);
    const double bang = angleDist(rng), eang = angleDist(rng);
    std::vector<Xy> arc;
    const double sweep = std::fmod(eang - bang + 4 * kPi, 2 * kPi);
    const int steps = 4000;
    for (int k = 0; k <= steps; ++k) {
      const double t = bang + sweep * k / steps;
      arc.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    Point p1{}, p2{};
    const int n = geo::intersectLineArc(a1, a2, c, r, bang, eang, p1, p2, true);
    const auto expect = geos.intersectionPoints(seg(a1, a2), arc);
    ASSERT_EQ(n, static_cast<int>(expect.size())) << i;
    hits += n;
    for (int k = 0; k < n; ++k) {
      const Point& p = k == 0 ? p1 : p2;
      // Sampled chords lie inside the true arc by at most r·(1 - cos(step/2)).
      double best = 1e300;
      for (const Xy& e : expect) best = std::min(best, std::hypot(e[0] - p.x, e[1] - p.y));
      EXPECT_LT(best, 1e-2) << i;
    }
  }
  EXPECT_GT(hits, 50);
}

TEST(IntersectLineArc, TheArcBoundsAndTheFlagBoundsTheSegment) {
  const Point c{0, 0, 0};
  Point p1{}, p2{};
  // A horizontal line through the centre meets the circle at (±10, 0).
  // Upper half arc (0 to π) contains both ends; the lower half (π to 2π) contains both too, by
  // its ends; the quarter from π/4 to 3π/4 contains neither.
  EXPECT_EQ(geo::intersectLineArc({-20, 0, 0}, {20, 0, 0}, c, 10, 0, kPi, p1, p2, true), 2);
  EXPECT_EQ(
      geo::intersectLineArc({-20, 0, 0}, {20, 0, 0}, c, 10, kPi / 4, 3 * kPi / 4, p1, p2, true), 0);
  // The arc from 3π/2 across 0 to π/2 holds (10, 0) only.
  EXPECT_EQ(geo::intersectLineArc({-20, 0, 0}, {20, 0, 0}, c, 10, 1.5 * kPi, kPi / 2, p1, p2, true),
            1);
  EXPECT_NEAR(p1.x, 10, 1e-12);
  // A segment that stops short of the circle meets it only when unbounded.
  EXPECT_EQ(geo::intersectLineArc({-5, 0, 0}, {5, 0, 0}, c, 10, 0, 2 * kPi, p1, p2, true), 0);
  EXPECT_EQ(geo::intersectLineArc({-5, 0, 0}, {5, 0, 0}, c, 10, 0, 2 * kPi, p1, p2, false), 2);
  EXPECT_NEAR(p1.x, -10, 1e-12);
  EXPECT_NEAR(p2.x, 10, 1e-12);
}

TEST(IntersectLineArc, ARayThroughAnEndPointMeetsTheArcThere) {
  // Rounding puts the computed direction of an end point a hair to either side of the arc's
  // angle; the end point still belongs to the arc.
  std::mt19937_64 rng(36);
  std::uniform_real_distribution<double> angleDist(0, 2 * kPi);
  // A small arc far from the origin makes those hairs wide.
  const Point c{1.25e6, -2.5e6, 0};
  const double r = 5;
  for (int i = 0; i < 500; ++i) {
    const double bang = angleDist(rng), eang = angleDist(rng);
    for (double end : {bang, eang}) {
      const Point onArc{c.x + r * std::cos(end), c.y + r * std::sin(end), 0};
      // A line from outside through the end point, crossing the circle there and once more.
      const double across = end + 2.5;
      const Point from{onArc.x + 3 * r * std::cos(across), onArc.y + 3 * r * std::sin(across), 0};
      const Point to{2 * onArc.x - from.x, 2 * onArc.y - from.y, 0};
      Point p1{}, p2{};
      const int n = geo::intersectLineArc(from, to, c, r, bang, eang, p1, p2, true);
      ASSERT_GE(n, 1) << i;
      const double d1 = std::hypot(p1.x - onArc.x, p1.y - onArc.y);
      const double d2 = n == 2 ? std::hypot(p2.x - onArc.x, p2.y - onArc.y) : 1e300;
      EXPECT_LT(std::min(d1, d2), 1e-6) << i;
    }
  }
}

}  // namespace
}  // namespace arvena::testing
