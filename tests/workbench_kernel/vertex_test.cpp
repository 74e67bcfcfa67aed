// Polyline vertex chains: adding, inserting, updating and deleting vertices; links and the next
// point of each loop; marker bytes and hidden flags surviving; addresses of another chain refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"

namespace arvena::testing {
namespace {

using VertexTest = HostTest;

std::vector<Point> points(const std::vector<pvrec>& vs) {
  std::vector<Point> out;
  for (const pvrec& v : vs) out.push_back(v.pnt);
  return out;
}

MATCHER_P2(At, x, y, "") {
  return arg.x == x && arg.y == y;
}

TEST_F(VertexTest, ChainLinksAndLastFlag) {
  entity e = addRectangle(0, 0, 40, 30);
  const auto vs = walkChain(e);
  ASSERT_EQ(vs.size(), 4u);
  for (std::size_t i = 0; i < vs.size(); ++i) {
    EXPECT_EQ(vs[i].last != 0, i == 3);
    EXPECT_EQ(isnil(vs[i].prev), i == 0);
    EXPECT_EQ(isnil(vs[i].next), i == 3);
    if (i > 0) {
      EXPECT_TRUE(addr_equal(vs[i].prev, vs[i - 1].addr));
    }
    const Point& want = vs[(i + 1) % 4].pnt;
    EXPECT_EQ(vs[i].nextpnt.x, want.x) << i;
    EXPECT_EQ(vs[i].nextpnt.y, want.y) << i;
  }
  EXPECT_TRUE(addr_equal(e.u.pln.lastvert, vs[3].addr));
}

TEST_F(VertexTest, InsertUpdateDeleteKeepAddressesAndEnds) {
  entity e = addRectangle(0, 0, 40, 30);
  auto vs = walkChain(e);
  const lgl_addr second = vs[1].addr;

  pvrec nv = straightVertex(40, 15);
  ASSERT_TRUE(polyvert_ins(&nv, second, &e.u.pln.frstvert, &e.u.pln.lastvert));
  EXPECT_THAT(points(walkChain(e)),
              ::testing::ElementsAre(At(0, 0), At(40, 0), At(40, 15), At(40, 30), At(0, 30)));

  pvrec head = straightVertex(-5, -5);
  const lgl_addr nil{0, 0};
  ASSERT_TRUE(polyvert_ins(&head, nil, &e.u.pln.frstvert, &e.u.pln.lastvert));
  EXPECT_TRUE(addr_equal(e.u.pln.frstvert, head.addr)) << "inserting after nil makes a new head";

  pvrec v;
  ASSERT_TRUE(polyvert_get(&v, second, e.u.pln.frstvert));
  v.pnt = Point{41, 1, 7};
  ASSERT_TRUE(polyvert_update(&v));
  ASSERT_TRUE(polyvert_get(&v, second, e.u.pln.frstvert));
  EXPECT_EQ(v.pnt.x, 41);
  EXPECT_EQ(v.pnt.z, 7);

  ASSERT_TRUE(polyvert_del(head.addr, &e.u.pln.frstvert, &e.u.pln.lastvert));
  EXPECT_TRUE(addr_equal(e.u.pln.frstvert, vs[0].addr));
  ASSERT_TRUE(polyvert_del(vs[3].addr, &e.u.pln.frstvert, &e.u.pln.lastvert));
  EXPECT_TRUE(addr_equal(e.u.pln.lastvert, vs[2].addr));
  EXPECT_FALSE(polyvert_get(&v, vs[3].addr, e.u.pln.frstvert)) << "deleted";
  ASSERT_TRUE(ent_update(&e));
  entity back;
  ASSERT_TRUE(ent_get(&back, e.addr));
  EXPECT_THAT(points(walkChain(back)),
              ::testing::ElementsAre(At(0, 0), At(41, 1), At(40, 15), At(40, 30)));
}

TEST_F(VertexTest, BulgeBytesAndHiddenFlagsSurvive) {
  entity e;
  ent_init(&e, entpln);
  e.u.pln.closed = true;
  // A straight vertex whose marker word sits beside other bytes in the bulge field.
  pvrec marked = straightVertex(0, 0, 0xBEEF, true);
  uint8_t raw[8] = {0xEF, 0xBE, 1, 2, 3, 4, 5, 0x7F};
  std::memcpy(&marked.bulge, raw, 8);
  pvrec arc = straightVertex(100, 0);
  arc.shape = 1;
  arc.bulge = 0.41421356237309503;
  pvrec plain = straightVertex(100, 100);
  for (pvrec* v : {&marked, &arc, &plain})
    ASSERT_TRUE(polyvert_add(v, &e.u.pln.frstvert, &e.u.pln.lastvert));
  ASSERT_TRUE(ent_add(&e));
  const auto vs = walkChain(e);
  ASSERT_EQ(vs.size(), 3u);
  EXPECT_EQ(std::memcmp(&vs[0].bulge, raw, 8), 0);
  EXPECT_EQ(dcal_vert_marker(&vs[0]), 0xBEEF);
  EXPECT_TRUE(vs[0].hidden);
  EXPECT_EQ(vs[1].shape, 1);
  EXPECT_EQ(vs[1].bulge, 0.41421356237309503);
  EXPECT_FALSE(vs[1].hidden);
  // An update that touches only the point leaves the marker alone.
  pvrec v = vs[0];
  v.pnt.x = -1;
  ASSERT_TRUE(polyvert_update(&v));
  pvrec again;
  ASSERT_TRUE(polyvert_get(&again, v.addr, e.u.pln.frstvert));
  EXPECT_EQ(std::memcmp(&again.bulge, raw, 8), 0);
}

// A 100 x 100 room with two voids, held as the outer loop, then per void a start connector at the
// room's first point (marker bit 0), the void's corners and a closing vertex back at the void's
// first corner (marker bit 1).
entity roomWithTwoVoids() {
  entity e;
  ent_init(&e, entpln);
  e.u.pln.closed = true;
  std::vector<pvrec> vs = {straightVertex(0, 0), straightVertex(100, 0), straightVertex(100, 100),
                           straightVertex(0, 100)};
  for (const Point& base : {Point{10, 10, 0}, Point{70, 70, 0}}) {
    vs.push_back(straightVertex(0, 0, 1, true));
    vs.push_back(straightVertex(base.x, base.y));
    vs.push_back(straightVertex(base.x, base.y + 20));
    vs.push_back(straightVertex(base.x + 20, base.y + 20));
    vs.push_back(straightVertex(base.x + 20, base.y));
    vs.push_back(straightVertex(base.x, base.y, 2, true));
  }
  for (pvrec& v : vs) polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  ent_add(&e);
  return e;
}

TEST_F(VertexTest, NextPointFollowsEachLoop) {
  const entity e = roomWithTwoVoids();
  const auto vs = walkChain(e);
  ASSERT_EQ(vs.size(), 16u);
  struct Case {
    std::size_t index;
    double x, y;
  };
  const std::vector<Case> cases = {
      {3, 0, 0},     // the outer loop's last corner returns to the room's first point
      {4, 10, 10},   // the first start connector leads to the void
      {8, 10, 10},   // the void's last corner returns to its first corner
      {9, 0, 0},     // the closing vertex leads back to the room's first point
      {14, 70, 70},  // the second void's last corner
      {15, 0, 0},    // the chain's last vertex
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vs[c.index].nextpnt.x, c.x) << c.index;
    EXPECT_EQ(vs[c.index].nextpnt.y, c.y) << c.index;
  }
}

TEST_F(VertexTest, AVoidWithoutClosingVertexStillClosesOnItself) {
  entity e;
  ent_init(&e, entpln);
  std::vector<pvrec> vs = {straightVertex(0, 0),     straightVertex(100, 0),
                           straightVertex(100, 100), straightVertex(0, 0, 1, true),
                           straightVertex(10, 10),   straightVertex(10, 30),
                           straightVertex(30, 30)};
  for (pvrec& v : vs) polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  const auto got = walkChain(e);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[6].nextpnt.x, 10);
  EXPECT_EQ(got[6].nextpnt.y, 10);
}

TEST_F(VertexTest, MeasuresWalkTheChainWithVoids) {
  const entity e = roomWithTwoVoids();
  EXPECT_NEAR(pline_area(e.u.pln.frstvert, e.u.pln.lastvert), 10000.0 - 2 * 400.0, 1e-9);
  Point c{}, second{};
  double area = 0;
  pline_centroid(e.u.pln.frstvert, e.u.pln.lastvert, true, true, &c, &area, &second);
  EXPECT_NEAR(area, 9200.0, 1e-9);
  // The voids sit symmetrically about the room's centre.
  EXPECT_NEAR(c.x, 50.0, 1e-9);
  EXPECT_NEAR(c.y, 50.0, 1e-9);
  pline_centroid(e.u.pln.frstvert, e.u.pln.lastvert, false, true, &c, &area, &second);
  EXPECT_NEAR(area, 10000.0, 1e-9) << "without voids: the outer loop alone";
  // One void measured on its own: from its first corner to its closing vertex.
  const auto vs = walkChain(e);
  EXPECT_NEAR(std::fabs(pline_perim(vs[5].addr, vs[9].addr)), 80.0, 1e-9);
  EXPECT_NEAR(std::fabs(pline_area(vs[5].addr, vs[9].addr)), 400.0, 1e-9);
  // A range given backwards is not a range.
  EXPECT_EQ(pline_perim(vs[9].addr, vs[5].addr), 0.0);
}

TEST_F(VertexTest, AddressesOfAnotherChainAreRefused) {
  entity a = addRectangle(0, 0, 10, 10);
  entity b = addRectangle(20, 0, 30, 10);
  const auto bs = walkChain(b);
  pvrec v;
  EXPECT_FALSE(polyvert_get(&v, bs[1].addr, a.u.pln.frstvert));
  pvrec nv = straightVertex(5, 5);
  EXPECT_FALSE(polyvert_ins(&nv, bs[1].addr, &a.u.pln.frstvert, &a.u.pln.lastvert));
  EXPECT_FALSE(polyvert_del(bs[1].addr, &a.u.pln.frstvert, &a.u.pln.lastvert));
  EXPECT_EQ(walkChain(a).size(), 4u);
  EXPECT_EQ(walkChain(b).size(), 4u);
  const lgl_addr lineAddr = addLine(0, 0, 1, 1).addr;
  EXPECT_FALSE(polyvert_get(&v, lineAddr, nv.addr)) << "an entity address is no vertex";
  lgl_addr f = lgl_addr{2, 999999}, l = f;
  EXPECT_FALSE(polyvert_add(&nv, &f, &l));
  EXPECT_FALSE(polyvert_update(&nv)) << "never added";
}

TEST_F(VertexTest, AddingAPolylineWhoseChainBelongsToAnotherCopiesIt) {
  entity a = addRectangle(0, 0, 10, 10);
  entity twin = a;
  ASSERT_TRUE(ent_add(&twin));
  EXPECT_FALSE(addr_equal(twin.u.pln.frstvert, a.u.pln.frstvert));
  pvrec v;
  ASSERT_TRUE(polyvert_get(&v, twin.u.pln.frstvert, twin.u.pln.frstvert));
  v.pnt.x = 500;
  ASSERT_TRUE(polyvert_update(&v));
  ASSERT_TRUE(polyvert_get(&v, a.u.pln.frstvert, a.u.pln.frstvert));
  EXPECT_EQ(v.pnt.x, 0) << "the two polylines do not share vertices";
}

}  // namespace
}  // namespace arvena::testing
