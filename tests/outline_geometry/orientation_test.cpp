// Normalising and reversing the drawing direction of outlines.
#include "macro/geometry/orientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

using geometry::ReverseOutline;
using geometry::SetOrientation;

class OrientationTest : public OutlineTest {};

TEST_F(OrientationTest, SetOrientationReversesOnlyTheWrongDirection) {
  struct Case {
    std::string name;
    Outline outline;
    bool negativeWanted;
    bool reversed;
  };
  const Outline ccw = Rectangle(0, 0, 4000, 3000);
  const Case cases[] = {
      {"counter-clockwise, negative wanted", ccw, true, true},
      {"counter-clockwise, positive wanted", ccw, false, false},
      {"clockwise, negative wanted", Reversed(ccw), true, false},
      {"clockwise, positive wanted", Reversed(ccw), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity e = AddPolyline(c.outline);
    const double before = Area(e);
    const std::vector<pvrec> chainBefore = Chain(e);
    SetOrientation(e, c.negativeWanted);
    e = Reload(e);
    const double after = Area(e);
    EXPECT_EQ(after < 0, c.negativeWanted);
    EXPECT_DOUBLE_EQ(std::abs(after), std::abs(before));
    const std::vector<pvrec> chainAfter = Chain(e);
    ASSERT_EQ(chainAfter.size(), chainBefore.size());
    const bool samePoints =
        chainAfter[1].pnt.x == chainBefore[1].pnt.x && chainAfter[1].pnt.y == chainBefore[1].pnt.y;
    EXPECT_EQ(samePoints, !c.reversed);
  }
}

// The reversed chain visits the old vertices backwards, starting at the old last one; each side
// keeps its shape (an arc turns the other way) and its hidden flag.
TEST_F(OrientationTest, ReverseOutlineRunsBackwardsKeepingEachSide) {
  const Outline o = {{0, 0}, {3000, 0, BulgeFor(kPi / 2)}, {3000, 2000}, {0, 2000}};
  entity e = AddPolyline(o);
  // Hide the side from (3000, 2000) to (0, 2000).
  std::vector<pvrec> chain = Chain(e);
  chain[2].hidden = 1;
  ASSERT_TRUE(host().polyvert_update(&chain[2]));
  const double area = Area(e);
  const double perimeter = Perimeter(e);

  ReverseOutline(e, false);
  e = Reload(e);
  const std::vector<pvrec> r = Chain(e);
  ASSERT_EQ(r.size(), 4u);
  // New vertex k stands at old vertex 3 − k.
  EXPECT_TRUE(NearPoint(r[0].pnt, 0, 2000));
  EXPECT_TRUE(NearPoint(r[1].pnt, 3000, 2000));
  EXPECT_TRUE(NearPoint(r[2].pnt, 3000, 0));
  EXPECT_TRUE(NearPoint(r[3].pnt, 0, 0));
  // The hidden side now starts at (0, 2000); the arc runs from (3000, 2000) to (3000, 0).
  EXPECT_EQ(r[0].hidden, 1);
  EXPECT_EQ(r[1].hidden, 0);
  EXPECT_EQ(r[1].shape, 1);
  EXPECT_NEAR(r[1].bulge, -BulgeFor(kPi / 2), 1e-12);
  EXPECT_EQ(r[0].shape, 0);
  EXPECT_EQ(r[2].shape, 0);
  EXPECT_EQ(r[3].shape, 0);
  EXPECT_NEAR(Area(e), -area, 1e-6);
  EXPECT_NEAR(Perimeter(e), perimeter, 1e-6);

  // Reversing twice gives the original sides back, started one vertex later.
  ReverseOutline(e, false);
  e = Reload(e);
  EXPECT_NEAR(Area(e), area, 1e-6);
}

TEST_F(OrientationTest, ReverseOutlineCanStartAtTheFirstStraightSide) {
  // Reversed from the old last vertex, the arc side would come first.
  const Outline o = {{0, 0}, {3000, 0}, {3000, 2000, BulgeFor(kPi / 3)}, {0, 2000}};
  entity e = AddPolyline(o);
  const double area = Area(e);
  ReverseOutline(e, true);
  e = Reload(e);
  const std::vector<pvrec> r = Chain(e);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].shape, 0);
  EXPECT_TRUE(NearPoint(r[0].pnt, 3000, 2000));
  EXPECT_EQ(r[3].shape, 1);
  EXPECT_TRUE(NearPoint(r[3].pnt, 0, 2000));
  EXPECT_NEAR(Area(e), -area, 1e-6);
}

// A space's voids stay as they are; their connectors follow the new start of the outer loop, so
// the measurements of the space do not change.
TEST_F(OrientationTest, ReversingASpaceKeepsItsVoids) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000));
  entity hole = AddPolyline(Rectangle(1000, 1000, 1000, 500));
  ASSERT_TRUE(geometry::AddVoid(space, hole, 3));
  space = Reload(space);
  const double area = Area(space);
  const geometry::OutlineLengths before =
      geometry::OutlineAndVoidPerims(space.u.pln.frstvert, space.u.pln.lastvert);
  const std::vector<pvrec> chainBefore = Chain(space);

  SetOrientation(space, true);
  space = Reload(space);
  const std::vector<pvrec> chainAfter = Chain(space);
  ASSERT_EQ(chainAfter.size(), chainBefore.size());
  EXPECT_NEAR(Area(space), -area, 1e-6);
  EXPECT_TRUE(NearPoint(chainAfter[4].pnt, chainAfter[0].pnt.x, chainAfter[0].pnt.y));
  EXPECT_EQ(Marker(chainAfter[4]), 1);
  for (std::size_t k = 5; k < chainBefore.size(); ++k) {
    EXPECT_EQ(chainAfter[k].pnt.x, chainBefore[k].pnt.x);
    EXPECT_EQ(chainAfter[k].pnt.y, chainBefore[k].pnt.y);
    EXPECT_EQ(Marker(chainAfter[k]), Marker(chainBefore[k]));
  }
  const geometry::OutlineLengths after =
      geometry::OutlineAndVoidPerims(space.u.pln.frstvert, space.u.pln.lastvert);
  EXPECT_NEAR(after.outline, before.outline, 1e-9);
  EXPECT_NEAR(after.voids, before.voids, 1e-9);
}

// An outline being built in memory (not yet in the drawing) is reversed too: the trace of a room
// turns back this way and goes on from the end it stopped at.
TEST_F(OrientationTest, ReversesAPolylineNotYetInTheDrawing) {
  entity e{};
  host().ent_init(&e, entpln);
  for (const Vx& p : Outline{{0, 0}, {1000, 0}, {1000, 800}, {400, 900}}) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = Point{p.x, p.y, 0};
    ASSERT_TRUE(host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert));
  }
  const std::size_t entities = EntityCount();
  ReverseOutline(e, false);
  EXPECT_EQ(EntityCount(), entities);
  const std::vector<pvrec> r = Chain(e);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_TRUE(NearPoint(r[0].pnt, 400, 900));
  EXPECT_TRUE(NearPoint(r[3].pnt, 0, 0));
}

TEST_F(OrientationTest, AnythingButAPolylineWithVerticesIsLeftAlone) {
  entity text = AddText({10, 10, 0}, "Room", 100);
  const entity before = Reload(text);
  SetOrientation(text, true);
  ReverseOutline(text, false);
  const entity after = Reload(text);
  EXPECT_EQ(after.u.txt.pnt.x, before.u.txt.pnt.x);

  entity empty{};
  host().ent_init(&empty, entpln);
  SetOrientation(empty, true);
  ReverseOutline(empty, true);
  EXPECT_TRUE(Chain(empty).empty());

  entity single = AddPolyline({{5, 5}});
  ReverseOutline(single, false);
  const std::vector<pvrec> r = Chain(Reload(single));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(NearPoint(r[0].pnt, 5, 5));
}

}  // namespace
}  // namespace arvena::testing
