// Chain area, perimeter and centroid against GEOS on random outlines with voids, laid out as the
// plug-in lays out a space polyline.
#include "workbench/geometry/chain_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "chain_builder.h"
#include "geos_oracle.h"

namespace arvena::testing {
namespace {

using wb::geometry::chainArea;
using wb::geometry::chainCentroid;
using wb::geometry::chainPerimeter;

constexpr double kPi = std::numbers::pi;

// A star-shaped loop around (cx, cy): n vertices at increasing angles, radii between rmin and rmax;
// counter-clockwise unless cw.
Loop starLoop(std::mt19937_64& rng, double cx, double cy, double rmin, double rmax, int n,
              bool cw) {
  std::uniform_real_distribution<double> radius(rmin, rmax);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  Loop loop;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * (i + 0.5 + jitter(rng)) / n;
    const double r = radius(rng);
    loop.push_back(LoopVertex{cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  if (cw) loop = reversedLoop(loop);
  return loop;
}

Ring ringOf(const Loop& loop) {
  return sampledRing(loop);
}

double loopLength(const Loop& loop) {
  double s = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const auto& a = loop[i];
    const auto& b = loop[(i + 1) % loop.size()];
    s += std::hypot(b.x - a.x, b.y - a.y);
  }
  return s;
}

struct RandomCase {
  const char* name;
  uint64_t seed;
  double offset;  // the whole outline is moved this far from the origin
  bool outerCw;   // the outer loop runs clockwise
  int voids;
  bool mixedVoids;  // voids run either way (the plug-in turns them clockwise)
};

class ChainAgainstGeos : public ::testing::TestWithParam<RandomCase> {
 protected:
  GeosOracle geos;
};

TEST_P(ChainAgainstGeos, AreaCentroidAndPerimeterMatchThePolygonWithHoles) {
  const RandomCase& c = GetParam();
  std::mt19937_64 rng(c.seed);
  for (int trial = 0; trial < 40; ++trial) {
    const double R = std::uniform_real_distribution<double>(500, 20000)(rng);
    const double cx = c.offset + R * 0.1, cy = c.offset - R * 0.2;
    const Loop outer = starLoop(rng, cx, cy, 0.6 * R, R, 5 + trial % 20, c.outerCw);
    std::vector<Loop> voids;
    std::vector<Ring> holes;
    std::uniform_real_distribution<double> place(-0.3 * R, 0.3 * R);
    std::vector<std::array<double, 3>> circles;
    while (static_cast<int>(voids.size()) < c.voids) {
      const double hx = cx + place(rng), hy = cy + place(rng);
      const double hr = std::uniform_real_distribution<double>(0.03, 0.08)(rng) * R;
      bool apart = std::hypot(hx - cx, hy - cy) + hr < 0.55 * R;
      for (const auto& o : circles) apart = apart && std::hypot(hx - o[0], hy - o[1]) > hr + o[2];
      if (!apart) continue;
      circles.push_back({hx, hy, hr});
      const bool cw = c.mixedVoids ? (voids.size() % 2 == 0) : true;
      voids.push_back(starLoop(rng, hx, hy, 0.5 * hr, hr, 3 + trial % 7, cw));
      holes.push_back(ringOf(voids.back()));
    }
    const auto chain = spaceChain(outer, voids);
    const auto expect = geos.polygon(ringOf(outer), holes);
    ASSERT_TRUE(expect.valid) << c.name << " trial " << trial;

    const double sign = c.outerCw ? -1.0 : 1.0;
    const double tol = 1e-9 * R * R;
    EXPECT_NEAR(chainArea(chain), sign * expect.area, tol) << c.name << " trial " << trial;

    const auto cen = chainCentroid(chain);
    EXPECT_NEAR(cen.area, sign * expect.area, tol);
    EXPECT_NEAR(cen.centroid.x, expect.cx, 1e-7 * R) << c.name << " trial " << trial;
    EXPECT_NEAR(cen.centroid.y, expect.cy, 1e-7 * R) << c.name << " trial " << trial;

    // The host perimeter runs over every side: outline, voids, and each connector twice.
    double connectors = 0;
    for (const Loop& w : voids)
      connectors += 2 * std::hypot(w[0].x - outer[0].x, w[0].y - outer[0].y);
    EXPECT_NEAR(chainPerimeter(chain), expect.length + connectors, 1e-9 * R * 100);
  }
}

INSTANTIATE_TEST_SUITE_P(RandomOutlines, ChainAgainstGeos,
                         ::testing::Values(RandomCase{"plain", 1, 0, false, 0, false},
                                           RandomCase{"clockwise", 2, 0, true, 0, false},
                                           RandomCase{"one void", 3, 0, false, 1, false},
                                           RandomCase{"three voids", 4, 0, false, 3, false},
                                           RandomCase{"voids either way", 5, 0, false, 4, true},
                                           RandomCase{"clockwise with voids", 6, 0, true, 2, true},
                                           RandomCase{"far from the origin", 7, 5e7, false, 2,
                                                      false}),
                         [](const ::testing::TestParamInfo<RandomCase>& p) {
                           std::string n = p.param.name;
                           for (char& ch : n)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// Convex outlines with arc sides bulging out and in, against GEOS on densely sampled arcs.
TEST(ChainArcs, AreaAndCentroidOfArcSidesMatchTheSampledOutline) {
  GeosOracle geos;
  std::mt19937_64 rng(11);
  for (int trial = 0; trial < 30; ++trial) {
    const double R = 1000;
    const int n = 3 + trial % 6;
    Loop outer;
    std::uniform_real_distribution<double> bulge(-0.15, 0.9);
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * i / n;
      outer.push_back(LoopVertex{R * std::cos(a), R * std::sin(a), (i % 2 == 0) ? bulge(rng) : 0});
    }
    const bool cw = trial % 3 == 0;
    if (cw) outer = reversedLoop(outer);
    Loop hole;
    const double hr = 0.2 * R;
    for (int i = 0; i < 4; ++i) {
      const double a = kPi / 2 * i;
      hole.push_back(LoopVertex{hr * std::cos(a), hr * std::sin(a), i == 1 ? 0.4 : 0});
    }
    hole = reversedLoop(hole);
    const auto chain = spaceChain(outer, {hole});
    const auto expect = geos.polygon(sampledRing(outer, 20000), {sampledRing(hole, 20000)});
    ASSERT_TRUE(expect.valid);
    // Sampling an arc with k chords loses about (its segment area) / k² of area.
    const double sign = cw ? -1.0 : 1.0;
    EXPECT_NEAR(chainArea(chain), sign * expect.area, 1e-6 * R * R) << "trial " << trial;
    const auto cen = chainCentroid(chain);
    EXPECT_NEAR(cen.centroid.x, expect.cx, 1e-6 * R) << "trial " << trial;
    EXPECT_NEAR(cen.centroid.y, expect.cy, 1e-6 * R) << "trial " << trial;
    EXPECT_NEAR(chainPerimeter(chain),
                expect.length + 2 * std::hypot(hole[0].x - outer[0].x, hole[0].y - outer[0].y),
                1e-5 * R);
  }
}

TEST(ChainArcs, HalfDiscAndFullCircleFromTwoArcs) {
  const double r = 250;
  // A half disc: straight diameter, then a counter-clockwise half circle back (bulge 1).
  const std::vector<pvrec> half = {makeVertex(-r, 0), makeVertex(r, 0, 1.0)};
  EXPECT_NEAR(chainArea(half), kPi * r * r / 2, 1e-9 * r * r);
  EXPECT_NEAR(chainPerimeter(half), 2 * r + kPi * r, 1e-9 * r);
  const auto c = chainCentroid(half);
  EXPECT_NEAR(c.centroid.x, 0, 1e-9 * r);
  EXPECT_NEAR(c.centroid.y, 4 * r / (3 * kPi), 1e-9 * r);

  // A circle as two half-circle arcs, drawn clockwise.
  const std::vector<pvrec> circle = {makeVertex(-r, 0, -1.0), makeVertex(r, 0, -1.0)};
  EXPECT_NEAR(chainArea(circle), -kPi * r * r, 1e-9 * r * r);
  EXPECT_NEAR(chainPerimeter(circle), 2 * kPi * r, 1e-9 * r);
}

TEST(ChainArcs, NearlyFlatArcsStayAccurate) {
  // A square whose top side bulges by a sagitta of s: the extra area is the segment's, about
  // (2/3)·chord·s for a flat arc; the centroid moves up by a matching amount.
  const double w = 10000;
  for (double bulge : {1e-3, 1e-5, 1e-7, 1e-9}) {
    const std::vector<pvrec> sq = {makeVertex(0, 0), makeVertex(w, 0), makeVertex(w, w, bulge),
                                   makeVertex(0, w)};
    const double sagitta = bulge * w / 2;
    const double segment = 2.0 / 3.0 * w * sagitta;
    EXPECT_NEAR(chainArea(sq), w * w + segment, 1e-6 * segment + 1e-9) << bulge;
    const auto c = chainCentroid(sq);
    // First moment about y = 0: the square's w²·w/2 plus the segment's area times its height,
    // which lies w + 2/5 of the sagitta up.
    const double my = w * w * w / 2 + segment * (w + 0.4 * sagitta);
    EXPECT_NEAR(c.centroid.y, my / (w * w + segment), 1e-9 * w) << bulge;
  }
}

TEST(ChainVoids, VoidsAreSubtractedWhateverTheirDirection) {
  const Loop outer = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  const Loop voidCcw = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
  const Loop voidCw = reversedLoop(voidCcw);
  const double expected = 4000.0 * 3000.0 - 1000.0 * 1000.0;
  EXPECT_DOUBLE_EQ(chainArea(spaceChain(outer, {voidCw})), expected);
  EXPECT_DOUBLE_EQ(chainArea(spaceChain(outer, {voidCcw})), expected);
  EXPECT_DOUBLE_EQ(chainArea(spaceChain(reversedLoop(outer), {voidCw})), -expected);
  EXPECT_DOUBLE_EQ(chainArea(spaceChain(reversedLoop(outer), {voidCcw})), -expected);
}

// The plug-in splits the host perimeter into outline and voids by measuring each void's own
// stretch of the chain (from the void's first vertex to its closing vertex) and taking off the two
// connector runs; the pieces must add up.
TEST(ChainVoids, PerimeterOfAVoidStretchIsTheVoidLoop) {
  const Loop outer = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  const Loop v1 = reversedLoop(Loop{{500, 500}, {1500, 500}, {1500, 1500}, {500, 1500}});
  const Loop v2 = reversedLoop(Loop{{2500, 1000, 0.5}, {3500, 1000}, {3000, 2000}});
  const auto chain = spaceChain(outer, {v1, v2});
  const double total = chainPerimeter(chain);

  double voids = 0, connectors = 0;
  std::size_t start = 0;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (dcal_vert_marker(&chain[i]) & 1) start = i + 1;
    if (chain[i].shape == 0 && (dcal_vert_marker(&chain[i]) & 2)) {
      voids += chainPerimeter(std::span(chain).subspan(start, i - start + 1));
      connectors += 2 * std::hypot(chain[i].pnt.x - outer[0].x, chain[i].pnt.y - outer[0].y);
    }
  }
  EXPECT_NEAR(total - connectors - voids, loopLength(outer), 1e-9 * total);
  const std::vector<pvrec> v2alone = spaceChain(v2, {});
  EXPECT_NEAR(voids, loopLength(v1) + chainPerimeter(v2alone), 1e-9 * total);
}

TEST(ChainVoids, AVoidLeftOpenAtTheChainsEndIsClosedByAChord) {
  const Loop outer = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  auto chain = spaceChain(outer, {reversedLoop(Loop{{20, 20}, {40, 20}, {40, 40}, {20, 40}})});
  chain.pop_back();  // no closing vertex
  EXPECT_DOUBLE_EQ(chainArea(chain), 100.0 * 100.0 - 20.0 * 20.0);
}

TEST(ChainVoids, AnArcVertexIsNeverReadAsAMarker) {
  // Find a bulge whose first 16 bits have bit 0 set, as a marker word would.
  double bulge = 0.25;
  pvrec probe = makeVertex(0, 0, bulge);
  while ((dcal_vert_marker(&probe) & 1) == 0) {
    bulge = std::nextafter(bulge, 1.0);
    probe = makeVertex(0, 0, bulge);
  }
  const std::vector<pvrec> withArc = {makeVertex(0, 0), makeVertex(100, 0, bulge),
                                      makeVertex(100, 100), makeVertex(0, 100)};
  const double theta = 4 * std::atan(bulge);
  const double r = 50 / std::sin(theta / 2);
  const double segment = r * r / 2 * (theta - std::sin(theta));
  EXPECT_NEAR(chainArea(withArc), 100.0 * 100.0 + segment, 1e-9);
}

TEST(ChainEdges, DegenerateChains) {
  EXPECT_EQ(chainArea({}), 0.0);
  EXPECT_EQ(chainPerimeter({}), 0.0);
  const std::vector<pvrec> one = {makeVertex(5, 7)};
  EXPECT_EQ(chainArea(one), 0.0);
  EXPECT_EQ(chainPerimeter(one), 0.0);
  EXPECT_EQ(chainCentroid(one).centroid.x, 5.0);

  // Collinear points enclose nothing; the centroid falls back to their mean.
  const std::vector<pvrec> line = {makeVertex(0, 0), makeVertex(10, 0), makeVertex(30, 0)};
  EXPECT_EQ(chainArea(line), 0.0);
  EXPECT_DOUBLE_EQ(chainPerimeter(line), 60.0);
  EXPECT_DOUBLE_EQ(chainPerimeter(line, false), 30.0);
  const auto c = chainCentroid(line);
  EXPECT_DOUBLE_EQ(c.centroid.x, 40.0 / 3);
  EXPECT_DOUBLE_EQ(c.centroid.y, 0.0);
}

TEST(ChainEdges, ARepeatedClosingPointChangesNothing) {
  const Loop outer = {{0, 0}, {300, 0}, {300, 200}, {0, 200}};
  auto chain = spaceChain(outer, {});
  const double area = chainArea(chain);
  const double perim = chainPerimeter(chain);
  chain.push_back(makeVertex(0, 0));
  EXPECT_DOUBLE_EQ(chainArea(chain), area);
  EXPECT_DOUBLE_EQ(chainPerimeter(chain), perim);
}

}  // namespace
}  // namespace arvena::testing
