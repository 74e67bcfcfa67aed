// Outline geometry checked against GEOS on random outlines: areas, perimeters, centroids and point
// containment of rooms with voids, and offsets of straight-sided rooms against a mitred buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "macro/geometry/measure_space.h"
#include "macro/geometry/offset.h"
#include "macro/geometry/point_in_outline.h"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"
#include "tests/support/geos.h"

namespace arvena::testing {
namespace {

// A star-shaped outline around (cx, cy): n corners at increasing angles, radii between rmin and
// rmax, counter-clockwise.
Outline StarOutline(std::mt19937& rng, double cx, double cy, double rmin, double rmax, int n) {
  std::uniform_real_distribution<double> jitter(0.15, 0.85);
  std::uniform_real_distribution<double> radius(rmin, rmax);
  Outline o;
  const double step = 2 * kPi / n;
  for (int i = 0; i < n; ++i) {
    const double a = (i + jitter(rng)) * step;
    const double r = radius(rng);
    o.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
  }
  return o;
}

double MinSide(const Outline& o) {
  double m = INFINITY;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const Vx& a = o[i];
    const Vx& b = o[(i + 1) % o.size()];
    m = std::min(m, std::hypot(b.x - a.x, b.y - a.y));
  }
  return m;
}

// The smallest change of direction at a corner, in radians.
double MinTurn(const Outline& o) {
  double m = INFINITY;
  const std::size_t n = o.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vx& a = o[(i + n - 1) % n];
    const Vx& b = o[i];
    const Vx& c = o[(i + 1) % n];
    const double turn = std::atan2((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x),
                                   (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    m = std::min(m, std::abs(turn));
  }
  return m;
}

// The points of a vertex chain with every arc cut into chords of at most π/1024.
std::vector<GeosXy> Densified(const std::vector<pvrec>& chain) {
  std::vector<GeosXy> out;
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const pvrec& v = chain[k];
    const Point& a = v.pnt;
    const Point& b = chain[(k + 1) % chain.size()].pnt;
    out.push_back({a.x, a.y});
    if (v.shape != 1 || v.bulge == 0) continue;
    // The arc from a to b sweeping 4 atan(bulge), counter-clockwise when the bulge is positive.
    const double sweep = 4 * std::atan(v.bulge);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double r = chord / (2 * std::sin(std::abs(sweep) / 2));
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double toCentre = r * std::cos(std::abs(sweep) / 2) * (sweep > 0 ? 1 : -1);
    const double cx = mx - (b.y - a.y) / chord * toCentre, cy = my + (b.x - a.x) / chord * toCentre;
    const double start = std::atan2(a.y - cy, a.x - cx);
    const int parts = static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 1024)));
    for (int m = 1; m < parts; ++m) {
      const double t = start + sweep * m / parts;
      out.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
  }
  return out;
}

class GeosOracleTest : public OutlineTest {
 protected:
  Geos geos_;
};

// Rooms with up to two voids, drawn in either direction: net and gross area, outline and void
// lengths, centroid and the containment of random points agree with GEOS.
TEST_F(GeosOracleTest, RoomsWithVoidsMeasureAndContainAsGeosSays) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> corners(4, 12);
  std::uniform_int_distribution<int> voidCount(0, 2);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const double R = 2000 + 8000 * unit(rng);
    const double cx = 20000 * unit(rng) - 10000, cy = 20000 * unit(rng) - 10000;
    Outline outer = StarOutline(rng, cx, cy, 0.55 * R, R, corners(rng));
    const bool clockwise = unit(rng) < 0.5;
    if (clockwise) outer = Reversed(outer);
    std::vector<Outline> holes;
    const int nv = voidCount(rng);
    for (int k = 0; k < nv; ++k) {
      const double hx = cx + (k == 0 ? -0.22 : 0.22) * R;
      holes.push_back(StarOutline(rng, hx, cy, 0.04 * R, 0.1 * R, corners(rng)));
    }

    entity space = AddPolyline(outer, 0, 2500);
    for (const Outline& h : holes) {
      entity hole = AddPolyline(h);
      ASSERT_TRUE(geometry::AddVoid(space, hole, 3));
      space = Reload(space);
    }
    model::StandardAtr rec{};
    rec.Flags = 1;
    ASSERT_TRUE(geometry::MeasureSpace(space, rec));

    const Geos::Geom room = geos_.polygon(outer, holes);
    const Geos::Geom outerOnly = geos_.polygon(outer);
    const double tol = 1e-9 * R * R;
    EXPECT_NEAR(rec.area, geos_.area(room.get()), tol);
    EXPECT_NEAR(rec.GrossArea, geos_.area(outerOnly.get()), tol);
    double voidLength = 0;
    for (const Outline& h : holes) voidLength += geos_.length(geos_.polygon(h).get());
    EXPECT_NEAR(rec.OutlinePerim, geos_.length(outerOnly.get()), 1e-9 * R);
    EXPECT_NEAR(rec.VoidPerim, voidLength, 1e-9 * R);
    const GeosXy c = geos_.centroid(room.get());
    EXPECT_NEAR(rec.centroid_x, c.x, 1e-7 * R);
    EXPECT_NEAR(rec.centroid_y, c.y, 1e-7 * R);

    for (int k = 0; k < 60; ++k) {
      const double x = cx + (2 * unit(rng) - 1) * R;
      const double y = cy + (2 * unit(rng) - 1) * R;
      double fromBoundary = 0;
      const bool inside = geos_.containsPoint(room.get(), x, y, fromBoundary);
      if (fromBoundary < 1e-3) continue;
      SCOPED_TRACE(::testing::Message() << "(" << x << ", " << y << ")");
      EXPECT_EQ(geometry::PointInPln({x, y, 0}, space),
                inside ? geometry::kInside : geometry::kOutside);
    }
  }
}

// Voids are told by their marker bits: a void with a corner on the outline's start point, and an
// outline that passes through its start point again (a figure eight), measure as GEOS measures the
// same polygon.
TEST_F(GeosOracleTest, VoidsTouchingTheStartPointMeasureAsGeosSays) {
  struct Case {
    const char* name;
    Outline outer;
    std::vector<Outline> holes;
  };
  const Outline rect = Rectangle(0, 0, 4000, 3000);
  const Outline eight = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 0}, {-2000, 0}, {-2000, -2000}};
  const std::vector<Case> cases = {
      {"void starting at the start point", rect, {{{0, 0}, {500, 1000}, {1000, 500}}}},
      {"void with a later corner at the start point", rect, {{{1000, 500}, {0, 0}, {500, 1000}}}},
      {"two voids, one at the start point",
       rect,
       {{{1000, 500}, {0, 0}, {500, 1000}}, {{3000, 1000}, {3000, 2000}, {3500, 1500}}}},
      {"figure eight without voids", eight, {}},
      {"figure eight with a void", eight, {{{1500, 200}, {1500, 500}, {1800, 500}, {1800, 200}}}},
      {"figure eight with a void in each loop",
       eight,
       {{{1500, 200}, {1500, 500}, {1800, 500}, {1800, 200}},
        {{-1500, -200}, {-1500, -500}, {-1800, -500}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity space = AddPolyline(c.outer, 0, 2500);
    for (const Outline& h : c.holes) {
      entity hole = AddPolyline(h);
      ASSERT_TRUE(geometry::AddVoid(space, hole, 3));
      space = Reload(space);
    }
    model::StandardAtr rec{};
    rec.Flags = 1;
    ASSERT_TRUE(geometry::MeasureSpace(space, rec));

    double outerArea = 0, outerLength = 0, voidArea = 0, voidLength = 0;
    // A figure eight is two polygons that touch at one point; GEOS measures each ring alone.
    const auto ringFigures = [&](const Outline& ring, double& area, double& length) {
      const Geos::Geom g = geos_.polygon(ring);
      area += geos_.area(g.get());
      length += geos_.length(g.get());
    };
    if (c.outer.size() == eight.size()) {
      ringFigures(Outline(c.outer.begin(), c.outer.begin() + 3), outerArea, outerLength);
      ringFigures(Outline(c.outer.begin() + 3, c.outer.end()), outerArea, outerLength);
    } else {
      ringFigures(c.outer, outerArea, outerLength);
    }
    for (const Outline& h : c.holes) ringFigures(h, voidArea, voidLength);
    EXPECT_NEAR(rec.GrossArea, outerArea, 1e-6);
    EXPECT_NEAR(rec.area, outerArea - voidArea, 1e-6);
    EXPECT_NEAR(rec.OutlinePerim, outerLength, 1e-9);
    EXPECT_NEAR(rec.VoidPerim, voidLength, 1e-9);
    EXPECT_NEAR(rec.GrossVolume, 2500 * outerArea, 1e-3);
  }
}

// Straight-sided rooms offset to either side match GEOS's mitred buffer of the room: the same
// area and the same corners. GEOS joins sides that nearly continue one line without intersecting
// them, so rooms with corners of less than 3 degrees are not compared.
TEST_F(GeosOracleTest, StraightOffsetsMatchAMitredBuffer) {
  std::mt19937 rng(77031);
  std::uniform_int_distribution<int> corners(3, 14);
  std::uniform_real_distribution<double> unit(0, 1);
  int compared = 0;
  for (int round = 0; compared < 60; ++round) {
    SCOPED_TRACE(round);
    const double R = 1000 + 9000 * unit(rng);
    Outline outline =
        StarOutline(rng, 5000 * unit(rng), -3000 * unit(rng), 0.5 * R, R, corners(rng));
    if (MinTurn(outline) < 3 * kPi / 180) continue;
    ++compared;
    const bool clockwise = unit(rng) < 0.5;
    if (clockwise) outline = Reversed(outline);
    const int side = unit(rng) < 0.5 ? geometry::kSideLeft : geometry::kSideRight;
    // Small enough that no side disappears.
    const double d = (0.002 + 0.01 * unit(rng)) * MinSide(outline);
    // Left of a counter-clockwise outline is inwards.
    const bool inwards = (side == geometry::kSideLeft) != clockwise;

    entity source = AddPolyline(outline);
    entity result{};
    ASSERT_TRUE(geometry::OffsetCopy(source, result, false, side, d));

    const Geos::Geom buffer = geos_.mitredBuffer(geos_.polygon(outline).get(), inwards ? -d : d);
    ASSERT_EQ(GEOSGeomTypeId_r(geos_.ctx(), buffer.get()), GEOS_POLYGON);
    EXPECT_NEAR(std::abs(Area(result)), geos_.area(buffer.get()), 1e-9 * R * R);

    // Every corner of the buffer is a corner of the offset, and every corner of the offset lies on
    // the buffer's boundary (GEOS may drop a corner where two sides nearly continue one line).
    const std::vector<pvrec> chain = Chain(result);
    for (const GeosXy& p : geos_.corners(buffer.get())) {
      double nearest = INFINITY;
      for (const pvrec& v : chain) {
        nearest = std::min(nearest, std::hypot(p.x - v.pnt.x, p.y - v.pnt.y));
      }
      EXPECT_LT(nearest, 1e-7 * R);
    }
    for (const pvrec& v : chain) {
      double fromBoundary = 0;
      geos_.containsPoint(buffer.get(), v.pnt.x, v.pnt.y, fromBoundary);
      EXPECT_LT(fromBoundary, 1e-7 * R);
    }
  }
}

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

// Outlines with short sides, arcs that shrink away, thin spikes and narrow slots, offset to
// either side, against GEOS's mitred buffer (same mitre limit) of the outline with its arcs cut
// into fine chords: the result is one simple polygon covering the same ground, its arcs stay
// arcs where they survive, and where nothing sound is left the offset is refused.
TEST_F(GeosOracleTest, OffsetsOfDifficultOutlinesMatchAMitredBuffer) {
  struct Case {
    const char* name;
    Outline outline;  // counter-clockwise
    double d;         // > 0: outwards (to the right), < 0: inwards (to the left)
    int arcs;         // arc sides the result keeps; -1: refused
  };
  const double q = BulgeFor(kPi / 2);
  const Outline chamfer = {{0, 0}, {3999, 0}, {4000, 1}, {4000, 3000}, {0, 3000}};
  const Outline rounded = {{0, 0}, {3950, 0, q}, {4000, 50}, {4000, 3000}, {0, 3000}};
  const Outline spike = {{0, 0},       {4000, 0},         {4000, 3000}, {2000.0005, 3000},
                         {2000, 5000}, {1999.9995, 3000}, {0, 3000}};
  const Outline wideSpike = {{0, 0},       {4000, 0},    {4000, 3000}, {2100, 3000},
                             {2000, 5000}, {1900, 3000}, {0, 3000}};
  const Outline slot = {{0, 0},       {4000, 0},    {4000, 3000}, {2010, 3000},
                        {2010, 2500}, {2000, 2500}, {2000, 3000}, {0, 3000}};
  const Outline nearlyStraight = {{0, 0}, {2000, 1e-7}, {4000, 0}, {4000, 3000}, {0, 3000}};
  const Outline waist = {{0, 0},       {2000, 0},    {2000, 1400}, {2100, 1400},
                         {2100, 0},    {4000, 0},    {4000, 3000}, {2100, 3000},
                         {2100, 1600}, {2000, 1600}, {2000, 3000}, {0, 3000}};
  const Outline pinched = {{0, 0}, {4000, 0}, {4000, 3000}, {2050, 1550}, {1950, 1550}, {0, 3000}};
  const Outline lens = {{0, -312.25, BulgeFor(2 * std::asin(0.31225))},
                        {0, 312.25, BulgeFor(2 * std::asin(0.31225))}};
  const std::vector<Case> cases = {
      {"1-unit chamfer, inwards", chamfer, -100, 0},
      {"1-unit chamfer, outwards", chamfer, 100, 0},
      {"corner rounded with r 50, inwards by 100", rounded, -100, 0},
      {"corner rounded with r 50, outwards by 100", rounded, 100, 1},
      {"corner rounded with r 50, inwards by 30", rounded, -30, 1},
      {"0.001-wide spike, inwards", spike, -100, 0},
      {"0.001-wide spike, outwards (bevelled)", spike, 100, 0},
      {"200-wide spike, inwards", wideSpike, -100, 0},
      {"200-wide spike, inwards by 10", wideSpike, -10, 0},
      {"10-wide slot, outwards", slot, 100, 0},
      {"10-wide slot, inwards", slot, -100, 0},
      {"nearly straight side, inwards", nearlyStraight, -100, 0},
      {"nearly straight side, outwards", nearlyStraight, 100, 0},
      {"waist 200 wide, inwards by 90", waist, -90, 0},
      {"waist 200 wide, inwards by 110 (falls apart)", waist, -110, -1},
      {"pinched room, inwards by 60", pinched, -60, 0},
      {"lens narrower than twice the distance, inwards", lens, -100, -1},
      {"rectangle shrinking away", Rectangle(0, 0, 4000, 150), -100, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity source = AddPolyline(c.outline);
    entity result{};
    const int side = c.d > 0 ? geometry::kSideRight : geometry::kSideLeft;
    const bool made = geometry::OffsetCopy(source, result, false, side, std::abs(c.d));
    if (c.arcs < 0) {
      EXPECT_FALSE(made);
      continue;
    }
    ASSERT_TRUE(made);
    const std::vector<pvrec> chain = Chain(result);
    int arcs = 0;
    for (const pvrec& v : chain) arcs += v.shape == 1 ? 1 : 0;
    EXPECT_EQ(arcs, c.arcs);
    const Geos::Geom offset = geos_.polygon(Densified(chain));
    EXPECT_TRUE(geos_.valid(offset.get())) << "the offset crosses itself";
    const Geos::Geom buffer = geos_.mitredBuffer(geos_.polygon(Densified(Chain(source))).get(), c.d,
                                                 geometry::kMitreLimit);
    ASSERT_EQ(GEOSGeomTypeId_r(geos_.ctx(), buffer.get()), GEOS_POLYGON);
    const double around = geos_.length(buffer.get());
    EXPECT_LT(geos_.differenceArea(offset.get(), buffer.get()), 1e-3 * around);
    for (const pvrec& v : chain) {
      double fromBoundary = 0;
      geos_.containsPoint(buffer.get(), v.pnt.x, v.pnt.y, fromBoundary);
      EXPECT_LT(fromBoundary, 1e-3) << v.pnt.x << ", " << v.pnt.y;
    }
  }
}

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

// Random rooms offset by up to half their size, to either side: whenever the offset is made it is
// one simple polygon covering the ground of GEOS's mitred buffer (same mitre limit), and of the
// rooms whose buffer is one polygon without holes nine in ten at least are offset.
TEST_F(GeosOracleTest, LargeOffsetsOfRandomRoomsAreSoundOrRefused) {
  std::mt19937 rng(4471);
  std::uniform_int_distribution<int> corners(3, 16);
  std::uniform_real_distribution<double> unit(0, 1);
  int made = 0, expected = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const double R = 1000 + 4000 * unit(rng);
    const Outline outline = StarOutline(rng, 0, 0, 0.2 * R, R, corners(rng));
    const bool outwards = unit(rng) < 0.5;
    const double d = 0.5 * R * unit(rng);
    entity source = AddPolyline(outline);
    entity result{};
    const bool ok = geometry::OffsetCopy(source, result, false,
                                         outwards ? geometry::kSideRight : geometry::kSideLeft, d);
    const Geos::Geom buffer =
        geos_.mitredBuffer(geos_.polygon(outline).get(), outwards ? d : -d, geometry::kMitreLimit);
    const bool single = GEOSGeomTypeId_r(geos_.ctx(), buffer.get()) == GEOS_POLYGON &&
                        GEOSGetNumInteriorRings_r(geos_.ctx(), buffer.get()) == 0 &&
                        geos_.area(buffer.get()) > 1e-6 * R * R;
    if (single) ++expected;
    if (!ok) continue;
    ++made;
    const Geos::Geom offset = geos_.polygon(Densified(Chain(result)));
    EXPECT_TRUE(geos_.valid(offset.get()));
    EXPECT_LT(geos_.differenceArea(offset.get(), buffer.get()), 1e-9 * R * R);
  }
  // Sides are dropped one at a time where they vanish; an outline whose offset crosses itself
  // elsewhere (two parts of the room reaching each other) is refused, not repaired.
  EXPECT_GE(10 * made, 9 * expected) << made << " of " << expected;
}

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

// Points whose ray only touches an arc: tangent to a round void, or along the apex of an arc side
// bulging into the room. The touch is no crossing; GEOS decides on the outline with its arcs cut
// into fine chords.
TEST_F(GeosOracleTest, RayGrazingAnArcIsNoCrossing) {
  // A 4000 x 3000 room whose bottom side bulges up to an apex at (2000, 1500), the height of the
  // ray from every point (the middle of the extent).
  const Outline bulged = {{0, 0, -0.75}, {4000, 0}, {4000, 3000}, {0, 3000}};
  // The same room with straight sides and a round void of radius 500 about (2000, 1500); the ray
  // runs to (-1, 1500).
  const Outline room = Rectangle(0, 0, 4000, 3000);
  const Outline circle = {{2500, 1500, 1}, {1500, 1500, 1}};
  const double reach = std::hypot(2001.0, 0.0);
  const double tangent = std::asin(500 / reach);
  const auto onTangent = [&](double sign, double length) {
    return Point{-1 + length * std::cos(sign * tangent), 1500 + length * std::sin(sign * tangent),
                 0};
  };
  struct Case {
    const char* name;
    bool withVoid;
    Point p;
  };
  const Case cases[] = {
      {"ray along the apex", false, {3500, 1500, 0}},
      {"ray along the apex, nearer", false, {2600, 1500, 0}},
      {"ray tangent to the void above", true, onTangent(1, 3500)},
      {"ray tangent to the void below", true, onTangent(-1, 3500)},
      {"ray tangent to the void, just past it", true, onTangent(1, 2200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity space = AddPolyline(c.withVoid ? room : bulged);
    Geos::Geom truth = geos_.polygon(Densified(Chain(space)));
    if (c.withVoid) {
      const std::vector<pvrec> outer = Chain(space);
      entity hole = AddPolyline(circle);
      ASSERT_TRUE(geometry::AddVoid(space, hole, 3));
      space = Reload(space);
      const std::vector<std::vector<GeosXy>> holes = {Densified(Chain(hole))};
      truth = geos_.polygon(Densified(outer), holes);
    }
    double fromBoundary = 0;
    const bool inside = geos_.containsPoint(truth.get(), c.p.x, c.p.y, fromBoundary);
    ASSERT_GT(fromBoundary, 1);
    EXPECT_EQ(geometry::PointInPln(c.p, space), inside ? geometry::kInside : geometry::kOutside);
  }
}

}  // namespace
}  // namespace arvena::testing
