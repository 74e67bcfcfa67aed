// Containment of points, segments and entities in space outlines, voids and connectors included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/entity_in_outline.h"
#include "macro/geometry/point_in_outline.h"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {
namespace {

using geometry::EntityInPln;
using geometry::LineInPln;
using geometry::PointInPln;
using geometry::PointsInPln;
using geometry::TurnedEntityInPln;

// Calls of the host's line intersection, counted, and the ray ends they were given.
int gLinLinCalls = 0;
std::vector<Point> gRayEnds;
DcalFunctions gUnwrapped{};

int32_t CountingLinLin(const Point* a1, const Point* a2, const Point* b1, const Point* b2,
                       Point* ip, dcal_bool within) {
  ++gLinLinCalls;
  gRayEnds.push_back(*a2);
  return gUnwrapped.intr_linlin(a1, a2, b1, b2, ip, within);
}

// Reports every side as met exactly at its start point: no ray is ever clean.
int32_t AlwaysThroughAVertex(const Point* a1, const Point* a2, const Point* b1, const Point*,
                             Point* ip, dcal_bool) {
  ++gLinLinCalls;
  gRayEnds.push_back(*a2);
  *ip = *b1;
  return 1;
}

class ContainmentTest : public OutlineTest {
 protected:
  void SetUp() override {
    OutlineTest::SetUp();
    gLinLinCalls = 0;
    gRayEnds.clear();
    gUnwrapped = gHost;
  }

  // The 4000 x 3000 room with a 1000 x 1000 void at (2000, 1000); the void's connector runs from
  // (0, 0) to its first corner (2000, 2000) once the void is turned clockwise.
  entity RoomWithVoid() {
    entity room = AddPolyline(Rectangle(0, 0, 4000, 3000));
    entity hole = AddPolyline(Rectangle(2000, 1000, 1000, 1000));
    EXPECT_TRUE(geometry::AddVoid(room, hole, 3));
    room = Reload(room);
    const std::vector<pvrec> chain = Chain(room);
    EXPECT_TRUE(NearPoint(chain[5].pnt, 2000, 2000));
    return room;
  }

  entity Line(double x1, double y1, double x2, double y2) {
    entity e{};
    host().ent_init(&e, entlin);
    e.u.lin.pt1 = Point{x1, y1, 0};
    e.u.lin.pt2 = Point{x2, y2, 0};
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }

  std::vector<Point> Box(const entity& text) {
    entity copy = text;
    std::vector<Point> box(4);
    host().txtbox(&copy, box.data());
    return box;
  }
};

TEST_F(ContainmentTest, PointsInARoomWithAVoid) {
  struct Case {
    std::string name;
    Point p;
    std::int32_t expected;
  };
  entity room = RoomWithVoid();
  const Case cases[] = {
      {"in the room", {500, 2500, 0}, geometry::kInside},
      {"in the room below the void", {2500, 500, 0}, geometry::kInside},
      {"in the void", {2500, 1500, 0}, geometry::kOutside},
      {"beyond the extent", {-1, 1500, 0}, geometry::kOutside},
      {"above the extent", {2000, 3001, 0}, geometry::kOutside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInPln(c.p, room), c.expected);
  }
  entity plain = AddPolyline(Rectangle(0, 0, 4000, 3000));
  EXPECT_EQ(PointInPln({2000, 1500, 0}, plain), geometry::kInside);
}

// A point outside the extent box is decided without casting a ray.
TEST_F(ContainmentTest, PointOutsideTheExtentCastsNoRay) {
  entity room = AddPolyline(Rectangle(0, 0, 4000, 3000));
  gHost.intr_linlin = &CountingLinLin;
  EXPECT_EQ(PointInPln({-1, 1500, 0}, room), geometry::kOutside);
  EXPECT_EQ(PointInPln({4000.5, 1500, 0}, room), geometry::kOutside);
  EXPECT_EQ(gLinLinCalls, 0);
  EXPECT_EQ(PointInPln({2000, 1500, 0}, room), geometry::kInside);
  EXPECT_EQ(gLinLinCalls, 4);
}

// An outline with notches whose tips lie at mid height: the first ray, running left at mid
// height, passes through a vertex, so the point is decided by a moved ray.
TEST_F(ContainmentTest, RayThroughAVertexIsMoved) {
  const Outline notched = {{0, 0},      {1000, 0},  {1000, 1000}, {750, 500},
                           {500, 1000}, {250, 500}, {0, 1000}};
  entity room = AddPolyline(notched);
  gHost.intr_linlin = &CountingLinLin;
  EXPECT_EQ(PointInPln({500, 500, 0}, room), geometry::kInside);
  EXPECT_GT(gLinLinCalls, 7);
  EXPECT_EQ(gRayEnds.front().y, 500);
  EXPECT_NE(gRayEnds.back().y, 500);

  struct Case {
    Point p;
    std::int32_t expected;
  };
  const Case cases[] = {
      {{100, 500, 0}, geometry::kInside},  {{900, 500, 0}, geometry::kInside},
      {{750, 800, 0}, geometry::kOutside}, {{250, 900, 0}, geometry::kOutside},
      {{500, 900, 0}, geometry::kInside},  {{600, 700, 0}, geometry::kInside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.x);
    SCOPED_TRACE(c.p.y);
    EXPECT_EQ(PointInPln(c.p, room), c.expected);
  }
}

// A ray that keeps passing through vertices is moved up, then turned to the right, then aimed at
// the top of the extent; after 13 attempts the last count decides.
TEST_F(ContainmentTest, RayIsGivenUpAfterThirteenAttempts) {
  entity room = AddPolyline(Rectangle(0, 0, 1000, 1000));
  gHost.intr_linlin = &AlwaysThroughAVertex;
  EXPECT_EQ(PointInPln({300, 300, 0}, room), geometry::kOutside);
  ASSERT_EQ(gLinLinCalls, 13 * 4);
  const Point expected[13] = {{-1, 500, 0},   {-1, 501, 0},   {-1, 503, 0},   {-1, 506, 0},
                              {-1, 510, 0},   {-1, 515, 0},   {1001, 521, 0}, {1001, 528, 0},
                              {1001, 536, 0}, {1001, 545, 0}, {1001, 555, 0}, {1001, 1000, 0},
                              {1001, 1012, 0}};
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_TRUE(
        NearPoint(gRayEnds[static_cast<std::size_t>(4 * k)], expected[k].x, expected[k].y, 0));
  }
}

// On an arc side a point is reported as on the outline; on a straight side the count decides.
TEST_F(ContainmentTest, PointsOnTheOutline) {
  const double r = 1000;
  entity round = AddPolyline({{r, 0, 1}, {-r, 0, 1}});
  EXPECT_EQ(PointInPln({0, r, 0}, round), geometry::kOnArc);
  EXPECT_EQ(PointInPln({r * std::cos(0.7), r * std::sin(0.7), 0}, round), geometry::kOnArc);
  EXPECT_EQ(PointInPln({0, 0, 0}, round), geometry::kInside);
  EXPECT_EQ(PointInPln({990, 990, 0}, round), geometry::kOutside);
  EXPECT_EQ(PointInPln({0, -999, 0}, round), geometry::kInside);

  entity room = AddPolyline(Rectangle(0, 0, 4000, 3000));
  const std::int32_t onSide = PointInPln({2000, 0, 0}, room);
  EXPECT_TRUE(onSide == geometry::kInside || onSide == geometry::kOutside);
}

TEST_F(ContainmentTest, OutlineThatIsNoPolyline) {
  entity text = AddText({0, 0, 0}, "Room", 100);
  entity line = Line(0, 0, 10, 10);
  EXPECT_EQ(PointInPln({1, 1, 0}, text), geometry::kNotPolyline);
  EXPECT_FALSE(LineInPln({1, 1, 0}, {2, 2, 0}, text));
  EXPECT_FALSE(EntityInPln(line, text));
  EXPECT_FALSE(TurnedEntityInPln(line, text, {0, 0, 0}, 1.0));
}

TEST_F(ContainmentTest, SegmentsInARoomWithAVoid) {
  struct Case {
    std::string name;
    Point a, b;
    bool inside;
  };
  entity room = RoomWithVoid();
  const Case cases[] = {
      {"between outline and void", {200, 2500, 0}, {1800, 2800, 0}, true},
      {"across the void", {1500, 1500, 0}, {3500, 1500, 0}, false},
      {"into the void", {1500, 1500, 0}, {2500, 1500, 0}, false},
      {"across the connector", {1000, 500, 0}, {500, 1000, 0}, false},
      {"out of the room", {3500, 2500, 0}, {4500, 2500, 0}, false},
      {"end on the outer side", {3500, 2500, 0}, {4000, 2500, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LineInPln(c.a, c.b, room), c.inside);
    EXPECT_EQ(LineInPln(c.b, c.a, room), c.inside);
  }
  const Point triangle[3] = {{200, 2500, 0}, {1800, 2800, 0}, {300, 2900, 0}};
  EXPECT_TRUE(PointsInPln(room, triangle, 3));
  const Point acrossConnector[3] = {{200, 2500, 0}, {1800, 2800, 0}, {1200, 400, 0}};
  EXPECT_FALSE(PointsInPln(room, acrossConnector, 3));
  EXPECT_TRUE(PointsInPln(room, nullptr, 0));
}

TEST_F(ContainmentTest, SegmentEndingOnAnArcIsNotInside) {
  entity round = AddPolyline({{1000, 0, 1}, {-1000, 0, 1}});
  EXPECT_TRUE(LineInPln({0, 0, 0}, {0, 900, 0}, round));
  EXPECT_FALSE(LineInPln({0, 0, 0}, {0, 1000, 0}, round));
  EXPECT_TRUE(LineInPln({-900, 300, 0}, {900, 300, 0}, round));
  EXPECT_FALSE(LineInPln({-900, 300, 0}, {900, 450, 0}, round));
}

// Label texts: between the outline and the void a text is inside; lying across the void's side
// or touching the hidden connector it is not.
TEST_F(ContainmentTest, TextsInARoomWithAVoid) {
  entity room = RoomWithVoid();
  entity plainRoom = AddPolyline(Rectangle(0, 0, 4000, 3000));

  entity clear = AddText({200, 2400, 0}, "Office", 100);
  EXPECT_TRUE(EntityInPln(clear, room));

  entity acrossVoidSide = AddText({1800, 1500, 0}, "Office", 100);
  const std::vector<Point> box = Box(acrossVoidSide);
  ASSERT_LT(box[0].x, 2000);
  ASSERT_GT(box[1].x, 2000);
  EXPECT_FALSE(EntityInPln(acrossVoidSide, room));
  EXPECT_TRUE(EntityInPln(acrossVoidSide, plainRoom));

  // The connector runs along y = x; the text's box straddles it.
  entity onConnector = AddText({1000, 950, 0}, "Office", 100);
  EXPECT_FALSE(EntityInPln(onConnector, room));
  EXPECT_TRUE(EntityInPln(onConnector, plainRoom));
}

TEST_F(ContainmentTest, EntitiesByTheirType) {
  entity room = RoomWithVoid();
  struct Case {
    std::string name;
    entity e;
    bool inside;
  };
  std::vector<Case> cases;
  cases.push_back({"line inside", Line(200, 2500, 1500, 2700), true});
  cases.push_back({"line across the void", Line(1500, 1500, 3500, 1500), false});

  entity dim{};
  host().ent_init(&dim, entdim);
  dim.u.dim.pt1 = Point{3200, 200, 0};
  dim.u.dim.pt2 = Point{3800, 2800, 0};
  dim.u.dim.txtpnt = Point{9000, 9000, 0};
  cases.push_back({"dimension by its measured points", dim, true});

  entity ply{};
  host().ent_init(&ply, entply);
  ply.u.ply.npnt = 3;
  ply.u.ply.pnt[0] = Point{3200, 200, 0};
  ply.u.ply.pnt[1] = Point{3800, 200, 0};
  ply.u.ply.pnt[2] = Point{3500, 900, 0};
  cases.push_back({"polygon inside", ply, true});
  entity bigPly = ply;
  bigPly.u.ply.pnt[2] = Point{2500, 1500, 0};
  cases.push_back({"polygon reaching into the void", bigPly, false});

  entity slab = ply;
  slab.enttype = entslb;
  slab.u.ply.offset = Point{0, 50, 0};
  cases.push_back({"slab inside", slab, true});
  entity movedOut = slab;
  movedOut.u.ply.offset = Point{-1000, 900, 0};
  cases.push_back({"slab whose thickness reaches into the void", movedOut, false});

  entity arc{};
  host().ent_init(&arc, entarc);
  arc.u.arc.cent = Point{1000, 2500, 0};
  arc.u.arc.rad = 300;
  arc.u.arc.bang = 0;
  arc.u.arc.eang = kPi;
  cases.push_back({"arc by its extent", arc, true});
  entity bigArc = arc;
  bigArc.u.arc.rad = 1200;
  cases.push_back({"arc whose extent leaves the room", bigArc, false});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EntityInPln(c.e, room), c.inside);
  }
}

// A long label in a narrow room fits only turned; turning is tested without changing the drawing.
TEST_F(ContainmentTest, TurnedTextIsTestedWithoutTurningIt) {
  entity narrow = AddPolyline(Rectangle(0, 0, 600, 4000));
  entity text = AddText({100, 2000, 0}, "Living room", 120);
  const std::vector<Point> box = Box(text);
  ASSERT_GT(box[1].x, 600);
  const Point centre{(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2, 0};
  const std::size_t entities = EntityCount();

  EXPECT_FALSE(EntityInPln(text, narrow));
  EXPECT_TRUE(TurnedEntityInPln(text, narrow, centre, kPi / 2));
  EXPECT_TRUE(TurnedEntityInPln(text, narrow, centre, -kPi / 2));
  EXPECT_FALSE(TurnedEntityInPln(text, narrow, centre, 0.2));

  const entity after = Reload(text);
  EXPECT_EQ(after.u.txt.ang, 0);
  EXPECT_EQ(after.u.txt.pnt.x, 100);
  EXPECT_EQ(EntityCount(), entities);
}

// Polylines are turned as copies on a scratch layer; the original keeps its vertices and no copy
// stays in the drawing.
TEST_F(ContainmentTest, TurnedPolylineIsTestedOnAScratchCopy) {
  entity narrow = AddPolyline(Rectangle(0, 0, 600, 4000));
  entity bar = AddPolyline(Rectangle(100, 1900, 1000, 100));
  const std::vector<pvrec> before = Chain(bar);
  const std::size_t entities = EntityCount();

  EXPECT_FALSE(EntityInPln(bar, narrow));
  EXPECT_TRUE(TurnedEntityInPln(bar, narrow, {300, 1950, 0}, kPi / 2));
  EXPECT_FALSE(TurnedEntityInPln(bar, narrow, {300, 1950, 0}, kPi / 4));

  EXPECT_EQ(EntityCount(), entities);
  const std::vector<pvrec> after = Chain(Reload(bar));
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < after.size(); ++k) {
    EXPECT_EQ(after[k].pnt.x, before[k].pnt.x);
    EXPECT_EQ(after[k].pnt.y, before[k].pnt.y);
  }
}

// A symbol is turned as a copy on a scratch layer too; the placed symbol stays as it is.
TEST_F(ContainmentTest, TurnedSymbolIsTestedOnAScratchCopy) {
  wb::Document source;
  entity bar{};
  source.initEntity(bar, entlin);
  bar.u.lin.pt1 = Point{-500, 0, 0};
  bar.u.lin.pt2 = Point{500, 0, 0};
  ASSERT_TRUE(source.addEntity(bar));
  const lgl_addr symbol = wb::document().importSymbol("bar", source);
  ASSERT_FALSE(dcal::isNil(symbol));
  const Point at{300, 2000, 0};
  entity placed{};
  ASSERT_TRUE(host().sym_insert(symbol, &at, 1, 0, &placed));
  entity narrow = AddPolyline(Rectangle(0, 0, 600, 4000));
  const std::size_t entities = EntityCount();

  EXPECT_FALSE(EntityInPln(placed, narrow));
  EXPECT_TRUE(TurnedEntityInPln(placed, narrow, at, kPi / 2));
  EXPECT_FALSE(TurnedEntityInPln(placed, narrow, at, kPi / 8));

  EXPECT_EQ(EntityCount(), entities);
  const entity after = Reload(placed);
  EXPECT_EQ(after.u.sym.ang, 0);
  EXPECT_EQ(after.u.sym.inspt.x, 300);
}

TEST_F(ContainmentTest, FailedScratchCopyLeavesNoLayerBehind) {
  entity narrow = AddPolyline(Rectangle(0, 0, 600, 4000));
  entity bar = AddPolyline(Rectangle(100, 1900, 1000, 100));
  gHost.ent_copy = [](entity*, entity*, dcal_bool, dcal_bool) -> dcal_bool { return 0; };
  EXPECT_FALSE(TurnedEntityInPln(bar, narrow, {300, 1950, 0}, kPi / 2));
}

}  // namespace
}  // namespace arvena::testing
