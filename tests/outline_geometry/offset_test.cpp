// Offsetting outlines: straight and arc sides, joins, degenerate arcs, connectors, voids carried
// over, rewriting an existing polyline, and the outlines that cannot be offset.
#include "macro/geometry/offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

using geometry::kSideLeft;
using geometry::kSideRight;
using geometry::OffsetCopy;
using geometry::OffsetOutline;

struct Pt {
  double x, y;
};

// The corners of a straight-sided outline moved by d to the left (or right) of its sides: corner
// k is where the moved lines of the sides before and after it meet, or the moved corner itself
// when the two sides continue one line.
std::vector<Pt> StraightOffset(const Outline& o, double d, bool left) {
  const std::size_t n = o.size();
  const double s = left ? d : -d;
  struct Line {
    double px, py, dx, dy;
  };
  std::vector<Line> lines(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Vx& a = o[k];
    const Vx& b = o[(k + 1) % n];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
    lines[k] = Line{a.x - dy * s, a.y + dx * s, dx, dy};
  }
  std::vector<Pt> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Line& p = lines[(k + n - 1) % n];
    const Line& q = lines[k];
    const double den = p.dx * q.dy - p.dy * q.dx;
    if (std::abs(den) < 1e-12) {
      out[k] = Pt{q.px, q.py};
      continue;
    }
    const double t = ((q.px - p.px) * q.dy - (q.py - p.py) * q.dx) / den;
    out[k] = Pt{p.px + t * p.dx, p.py + t * p.dy};
  }
  return out;
}

class OffsetTest : public OutlineTest {
 protected:
  void ExpectCorners(const entity& result, const std::vector<Pt>& expected) {
    const std::vector<pvrec> chain = Chain(result);
    ASSERT_EQ(chain.size(), expected.size());
    for (std::size_t k = 0; k < chain.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(chain[k].shape, 0);
      EXPECT_TRUE(NearPoint(chain[k].pnt, expected[k].x, expected[k].y));
    }
  }
};

// Straight-sided outlines against corners computed from their moved side lines.
TEST_F(OffsetTest, StraightSidedOutlinesMatchTheirMovedSideLines) {
  struct Case {
    std::string name;
    Outline outline;
    int side;
    double d;
  };
  const Outline lShape = {{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}};
  const Case cases[] = {
      {"rectangle inwards", Rectangle(0, 0, 4000, 3000), kSideLeft, 100},
      {"rectangle outwards", Rectangle(0, 0, 4000, 3000), kSideRight, 100},
      {"clockwise rectangle, left", Reversed(Rectangle(0, 0, 4000, 3000)), kSideLeft, 100},
      {"clockwise rectangle, right", Reversed(Rectangle(0, 0, 4000, 3000)), kSideRight, 100},
      {"L-shape inwards", lShape, kSideLeft, 100},
      {"L-shape outwards", lShape, kSideRight, 250},
      {"turned triangle", Turned({{0, 0}, {3000, 0}, {1000, 2000}}, 0.7, 50, 50), kSideLeft, 80},
      {"zero distance", lShape, kSideLeft, 0},
      {"negative distance goes the other way", Rectangle(0, 0, 4000, 3000), kSideLeft, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity source = AddPolyline(c.outline);
    entity result{};
    ASSERT_TRUE(OffsetCopy(source, result, false, c.side, c.d));
    ExpectCorners(result, StraightOffset(c.outline, c.d, c.side == kSideLeft));
  }
}

// The figures the room outlines are known by: 4000 x 3000 drawn counter-clockwise shrinks to
// 3800 x 2800 on its left and grows to 4200 x 3200 on its right; drawn clockwise the other way.
TEST_F(OffsetTest, RectangleSizesOnBothSidesAndInBothDirections) {
  struct Case {
    std::string name;
    Outline outline;
    int side;
    double w, h;
  };
  const Case cases[] = {
      {"counter-clockwise, left", Rectangle(0, 0, 4000, 3000), kSideLeft, 3800, 2800},
      {"counter-clockwise, right", Rectangle(0, 0, 4000, 3000), kSideRight, 4200, 3200},
      {"clockwise, left", Reversed(Rectangle(0, 0, 4000, 3000)), kSideLeft, 4200, 3200},
      {"clockwise, right", Reversed(Rectangle(0, 0, 4000, 3000)), kSideRight, 3800, 2800},
      {"any other side value counts as left", Rectangle(0, 0, 4000, 3000), 7, 3800, 2800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity source = AddPolyline(c.outline);
    entity result{};
    ASSERT_TRUE(OffsetCopy(source, result, false, c.side, 100));
    EXPECT_NEAR(std::abs(Area(result)), c.w * c.h, 1e-6);
    Point low{}, high{};
    host().ent_extent(&result, &low, &high);
    EXPECT_NEAR(high.x - low.x, c.w, 1e-9);
    EXPECT_NEAR(high.y - low.y, c.h, 1e-9);
  }
}

// A vertex in the middle of a wall stays a vertex of the offset wall.
TEST_F(OffsetTest, CollinearVertexIsKept) {
  const Outline o = {{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  entity source = AddPolyline(o);
  entity result{};
  ASSERT_TRUE(OffsetCopy(source, result, false, kSideLeft, 100));
  ExpectCorners(result, {{100, 100}, {2000, 100}, {3900, 100}, {3900, 2900}, {100, 2900}});
}

// Sides of zero length (a point entered twice) are passed over.
TEST_F(OffsetTest, RepeatedPointsArePassedOver) {
  const Outline o = {{0, 0}, {4000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 3000}};
  entity source = AddPolyline(o);
  entity result{};
  ASSERT_TRUE(OffsetCopy(source, result, false, kSideLeft, 100));
  ExpectCorners(result, {{100, 100}, {3900, 100}, {3900, 2900}, {100, 2900}});
}

// A quarter disc of radius 50 moved 20 inwards keeps its arc, now of radius 30 about the same
// centre, between the moved straight sides. Moved 100 inwards nothing is left of it (its inscribed
// circle has a radius of 50 / (1 + √2)): the offset is refused instead of turning inside out.
TEST_F(OffsetTest, ArcShrinksAboutItsCentreOrTheOutlineVanishes) {
  entity source = AddPolyline({{0, 0}, {50, 0, BulgeFor(kPi / 2)}, {0, 50}});
  entity result{};
  ASSERT_TRUE(OffsetCopy(source, result, false, kSideLeft, 20));
  const std::vector<pvrec> chain = Chain(result);
  ASSERT_EQ(chain.size(), 3u);
  const double e = std::sqrt(30.0 * 30.0 - 20.0 * 20.0);
  EXPECT_TRUE(NearPoint(chain[0].pnt, 20, 20));
  EXPECT_TRUE(NearPoint(chain[1].pnt, e, 20));
  EXPECT_TRUE(NearPoint(chain[2].pnt, 20, e));
  EXPECT_EQ(chain[1].shape, 1);
  EXPECT_NEAR(chain[1].bulge, BulgeFor(std::atan2(e, 20) - std::atan2(20, e)), 1e-9);

  const std::size_t entities = EntityCount();
  entity none{};
  EXPECT_FALSE(OffsetCopy(source, none, false, kSideLeft, 100));
  EXPECT_EQ(EntityCount(), entities);
}

// A side marked as an arc whose bulge is zero has no arc: it is offset as a straight side.
TEST_F(OffsetTest, ArcOfZeroBulgeIsStraight) {
  entity source = AddPolyline(Rectangle(0, 0, 4000, 3000));
  pvrec v{};
  ASSERT_TRUE(host().polyvert_get(&v, source.u.pln.frstvert, source.u.pln.frstvert));
  v.shape = 1;
  v.bulge = 0;
  ASSERT_TRUE(host().polyvert_update(&v));
  source = Reload(source);
  entity result{};
  ASSERT_TRUE(OffsetCopy(source, result, false, kSideLeft, 100));
  ExpectCorners(result, {{100, 100}, {3900, 100}, {3900, 2900}, {100, 2900}});
}

// A stadium: straight sides tangent to half circles. The arcs keep their centres and change
// their radius; the straight sides meet them where they touch.
TEST_F(OffsetTest, ArcsKeepTheirCentresAndMeetTheirNeighbours) {
  const double len = 2000, r = 500;
  const Outline stadium = {{0, 0}, {len, 0, 1}, {len, 2 * r}, {0, 2 * r, 1}};
  struct Case {
    int side;
    double newRadius;
  };
  for (const Case& c : {Case{kSideRight, 600}, Case{kSideLeft, 400}}) {
    SCOPED_TRACE(c.side);
    entity source = AddPolyline(stadium);
    entity result{};
    ASSERT_TRUE(OffsetCopy(source, result, false, c.side, 100));
    const std::vector<pvrec> chain = Chain(result);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[1].shape, 1);
    EXPECT_EQ(chain[3].shape, 1);
    EXPECT_NEAR(chain[1].bulge, 1, 1e-6);
    EXPECT_TRUE(NearPoint(chain[0].pnt, 0, r - c.newRadius, 1e-6));
    EXPECT_TRUE(NearPoint(chain[1].pnt, len, r - c.newRadius, 1e-6));
    EXPECT_TRUE(NearPoint(chain[2].pnt, len, r + c.newRadius, 1e-6));
    EXPECT_TRUE(NearPoint(chain[3].pnt, 0, r + c.newRadius, 1e-6));
    EXPECT_NEAR(Area(result), len * 2 * c.newRadius + kPi * c.newRadius * c.newRadius, 1e-3);
  }
}

// Two half circles forming a round room: neighbouring arcs on one circle already meet.
TEST_F(OffsetTest, RoundRoomGrowsAndShrinksAsACircle) {
  const double r = 1000;
  for (int side : {kSideLeft, kSideRight}) {
    SCOPED_TRACE(side);
    entity source = AddPolyline({{r, 0, 1}, {-r, 0, 1}});
    entity result{};
    ASSERT_TRUE(OffsetCopy(source, result, false, side, 100));
    const double nr = side == kSideLeft ? r - 100 : r + 100;
    const std::vector<pvrec> chain = Chain(result);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_TRUE(NearPoint(chain[0].pnt, nr, 0, 1e-6));
    EXPECT_TRUE(NearPoint(chain[1].pnt, -nr, 0, 1e-6));
    EXPECT_NEAR(Area(result), kPi * nr * nr, 1e-3);
  }
}

// A lens between two circles of radius 1000 whose centres lie 1900 apart, 100 wide: moved 100
// outwards its arcs grow to radius 1100 about the same centres and meet on the lens's axis; moved
// 100 inwards nothing is left of it.
TEST_F(OffsetTest, LensCornersFollowTheCirclesOrTheLensVanishes) {
  const double y = std::sqrt(1000.0 * 1000.0 - 950.0 * 950.0);
  const double b = BulgeFor(2 * std::asin(y / 1000));
  entity source = AddPolyline({{0, -y, b}, {0, y, b}});
  entity result{};
  ASSERT_TRUE(OffsetCopy(source, result, false, kSideRight, 100));
  const std::vector<pvrec> chain = Chain(result);
  ASSERT_EQ(chain.size(), 2u);
  const double corner = std::sqrt(1100.0 * 1100.0 - 950.0 * 950.0);
  EXPECT_TRUE(NearPoint(chain[0].pnt, 0, -corner, 1e-6));
  EXPECT_TRUE(NearPoint(chain[1].pnt, 0, corner, 1e-6));
  for (const pvrec& v : chain) {
    EXPECT_EQ(v.shape, 1);
    EXPECT_NEAR(v.bulge, BulgeFor(2 * std::asin(corner / 1100)), 1e-9);
  }
  entity none{};
  EXPECT_FALSE(OffsetCopy(source, none, false, kSideLeft, 100));
}

// A spike of no width (a side drawn out and straight back): moved inwards it vanishes and the
// room's side runs on past it; moved outwards it becomes a bar twice the distance wide, cut off
// square at kMitreLimit times the distance beyond its tip.
TEST_F(OffsetTest, SpikeOfNoWidthVanishesOrIsCappedAtTheMitreLimit) {
  const Outline spike = {{0, 0},       {4000, 0},    {4000, 3000}, {2000, 3000},
                         {2000, 4000}, {2000, 3000}, {0, 3000}};
  entity source = AddPolyline(spike);
  entity inwards{};
  ASSERT_TRUE(OffsetCopy(source, inwards, false, kSideLeft, 100));
  ExpectCorners(inwards, {{100, 100}, {3900, 100}, {3900, 2900}, {2000, 2900}, {100, 2900}});
  entity outwards{};
  ASSERT_TRUE(OffsetCopy(source, outwards, false, kSideRight, 100));
  const double cap = 4000 + geometry::kMitreLimit * 100;
  ExpectCorners(outwards, {{-100, -100},
                           {4100, -100},
                           {4100, 3100},
                           {2100, 3100},
                           {2100, cap},
                           {1900, cap},
                           {1900, 3100},
                           {-100, 3100}});
}

TEST_F(OffsetTest, VoidsAreCarriedOverWithTheirConnectorMoved) {
  entity source = AddPolyline(Rectangle(0, 0, 4000, 3000), 50, 2750);
  entity hole = AddPolyline(Rectangle(1000, 1000, 500, 700));
  ASSERT_TRUE(geometry::AddVoid(source, hole, 3));
  source = Reload(source);
  const std::vector<pvrec> before = Chain(source);
  entity result{};
  ASSERT_TRUE(OffsetCopy(source, result, false, kSideLeft, 100));
  const std::vector<pvrec> after = Chain(result);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(NearPoint(after[0].pnt, 100, 100));
  for (std::size_t k = 4; k < before.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(after[k].shape, before[k].shape);
    EXPECT_EQ(Marker(after[k]), Marker(before[k]));
    EXPECT_EQ(after[k].hidden, before[k].hidden);
    if (k == 4) {
      EXPECT_TRUE(NearPoint(after[k].pnt, 100, 100));
    } else {
      EXPECT_EQ(after[k].pnt.x, before[k].pnt.x);
      EXPECT_EQ(after[k].pnt.y, before[k].pnt.y);
      EXPECT_EQ(after[k].pnt.z, before[k].pnt.z);
    }
  }
  EXPECT_NEAR(Area(result), 3800.0 * 2800.0 - 500.0 * 700.0, 1e-6);
  EXPECT_EQ(result.u.pln.base, 50);
  EXPECT_EQ(result.u.pln.hite, 2750);

  entity outerOnly{};
  ASSERT_TRUE(OffsetOutline(source, outerOnly, false, kSideLeft, 100, false));
  EXPECT_EQ(Chain(outerOnly).size(), 4u);
}

// Rewriting an existing polyline replaces its vertices, whatever their number, and keeps the
// entity; voids are not copied then.
TEST_F(OffsetTest, UpdatingAnExistingPolylineReplacesItsVertices) {
  const Outline targets[] = {
      {{0, 0}, {10, 0}, {10, 10}},
      {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 5}},
  };
  for (const Outline& t : targets) {
    SCOPED_TRACE(t.size());
    entity source = AddPolyline(Rectangle(0, 0, 4000, 3000), 10, 2510);
    entity hole = AddPolyline(Rectangle(1000, 1000, 500, 500));
    ASSERT_TRUE(geometry::AddVoid(source, hole, 3));
    source = Reload(source);
    entity target = AddPolyline(t);
    const std::size_t entities = EntityCount();
    ASSERT_TRUE(OffsetOutline(source, target, true, kSideRight, 100, true));
    EXPECT_EQ(EntityCount(), entities);
    entity stored = Reload(target);
    ExpectCorners(stored, {{-100, -100}, {4100, -100}, {4100, 3100}, {-100, 3100}});
    EXPECT_EQ(stored.u.pln.base, 10);
    EXPECT_EQ(stored.u.pln.hite, 2510);
  }
}

// Where no single sound outline is left at the distance, nothing is written: a room narrower than
// twice the distance, and a room pinched at a waist that would fall apart in two.
TEST_F(OffsetTest, OffsetThatLeavesNoOutlineWritesNothing) {
  const Outline waist = {{0, 0},       {2000, 0},    {2000, 1400}, {2100, 1400},
                         {2100, 0},    {4000, 0},    {4000, 3000}, {2100, 3000},
                         {2100, 1600}, {2000, 1600}, {2000, 3000}, {0, 3000}};
  for (const Outline& o : {Rectangle(0, 0, 4000, 150), waist}) {
    SCOPED_TRACE(o.size());
    entity source = AddPolyline(o);
    entity target = AddPolyline(Rectangle(0, 0, 10, 10));
    const std::vector<pvrec> targetBefore = Chain(target);
    const std::size_t entities = EntityCount();

    entity fresh{};
    EXPECT_FALSE(OffsetCopy(source, fresh, false, kSideLeft, 110));
    EXPECT_EQ(EntityCount(), entities);

    EXPECT_FALSE(OffsetOutline(source, target, true, kSideLeft, 110, false));
    const std::vector<pvrec> targetAfter = Chain(Reload(target));
    ASSERT_EQ(targetAfter.size(), targetBefore.size());
    for (std::size_t k = 0; k < targetAfter.size(); ++k) {
      EXPECT_EQ(targetAfter[k].pnt.x, targetBefore[k].pnt.x);
      EXPECT_EQ(targetAfter[k].pnt.y, targetBefore[k].pnt.y);
    }
  }
}

TEST_F(OffsetTest, NothingToOffsetFails) {
  const std::size_t entities = EntityCount();
  entity text = AddText({0, 0, 0}, "Room", 100);
  entity empty{};
  host().ent_init(&empty, entpln);
  entity onePoint = AddPolyline({{5, 5}});
  entity twoEqual = AddPolyline({{5, 5}, {5, 5}});
  const std::size_t withThem = EntityCount();
  EXPECT_EQ(withThem, entities + 3);
  for (const entity* source : {&text, &empty, &onePoint, &twoEqual}) {
    entity result{};
    EXPECT_FALSE(OffsetCopy(*source, result, false, kSideLeft, 100));
  }
  EXPECT_EQ(EntityCount(), withThem);
}

}  // namespace
}  // namespace arvena::testing
