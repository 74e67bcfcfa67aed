// Editing outlines in place: finding a vertex or a side under a pick (arcs, voids, ties, the
// strict form), the loop neighbours, and each edit with its refusals, which leave the chain as it
// was.
#include "macro/geometry/outline_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "macro/geometry/outline_checks.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

using geometry::EditResult;

// The plan points of a chain, in order.
std::vector<std::pair<double, double>> points(const std::vector<pvrec>& chain) {
  // Only x and y are kept, so a comparison of two such lists notices a changed order or start
  // vertex but not a lost arc. Tests about arcs read the bulge themselves.
  std::vector<std::pair<double, double>> out;
  for (const pvrec& v : chain) out.emplace_back(v.pnt.x, v.pnt.y);
  return out;
}

using Pts = std::vector<std::pair<double, double>>;

// Adds to the polyline helpers an outline with a void and a way to get a vertex by its place. The
// edits under test want a vertex record or its address, while the tests think in coordinates.
class OutlineEdit : public OutlineTest {
 protected:
  // The square (0, 0) to (20, 20) with the void (11, 11) to (15, 15).
  entity squareWithVoid() {
    entity space = AddPolyline(Rectangle(0, 0, 20, 20));
    entity hole = AddPolyline(Rectangle(11, 11, 4, 4));
    EXPECT_TRUE(geometry::AddVoid(space, hole, 3));
    // The hole's own polyline goes once its corners are part of the outline, so that just the
    // outline is left in the drawing.
    host().ent_del(&hole);
    return Reload(space);
  }
  // Gives the first vertex in chain order at the point, passing over those that start a void part,
  // since a void's connector can stand on the same point as a corner. A miss records a failure
  // without stopping the test and hands back a zeroed vertex.
  pvrec vertexAt(const entity& e, double x, double y) {
    for (const pvrec& v : Chain(e))
      if (NearPoint(v.pnt, x, y) && !geometry::StartsVoidPart(v)) return v;
    ADD_FAILURE() << "no vertex at " << x << ", " << y;
    return pvrec{};
  }
};

// An outline with an arc side: (0, 0), (10, 0), a half circle bulging out to (15, 5), (10, 10),
// (0, 10).
Outline withArc() {
  // A bulge is the tangent of a quarter of the sweep, so 1.0 is a half circle. Over the chord from
  // (10, 0) to (10, 10) that gives the centre (10, 5) and the radius 5, hence x 15 at the farthest
  // point.
  return {{0, 0}, {10, 0, 1.0}, {10, 10}, {0, 10}};
}

// One pick with the answers of both searches. The side is named by its start vertex, so the right
// side of the square is (10, 0) and the closing side is (0, 10).
struct FindCase {
  const char* name;
  Outline outline;
  bool withVoid;
  double px, py, tolerance;
  bool strict;
  std::optional<Point> vertex;  // the vertex found, or nothing
  std::optional<Point> side;    // the start of the side found, or nothing
};

class FindAt : public OutlineEdit, public ::testing::WithParamInterface<FindCase> {};

// Runs both searches on the same pick, since each may find something where the other finds
// nothing: a pick halfway along a side has a side but no vertex.
TEST_P(FindAt, FindsTheVertexAndTheSideUnderThePick) {
  const FindCase& c = GetParam();
  entity e = AddPolyline(c.outline);
  if (c.withVoid) {
    entity hole = AddPolyline(Rectangle(3, 3, 4, 4));
    ASSERT_TRUE(geometry::AddVoid(e, hole, 3));
    e = Reload(e);
  }
  const Point p{c.px, c.py, 0};
  pvrec v{};
  const bool vertex = geometry::FindVertexAt(e, p, c.strict, c.tolerance, v);
  // Has to stop the test on a mismatch, because the expected point is read below whenever a vertex
  // was found and would be missing if none was expected.
  ASSERT_EQ(vertex, c.vertex.has_value());
  if (vertex) {
    EXPECT_TRUE(NearPoint(v.pnt, c.vertex->x, c.vertex->y));
  }
  pvrec s{};
  const bool side = geometry::FindSideAt(e, p, c.tolerance, s);
  ASSERT_EQ(side, c.side.has_value());
  if (side) {
    EXPECT_TRUE(NearPoint(s.pnt, c.side->x, c.side->y));
    EXPECT_FALSE(geometry::StartsVoidPart(s)) << "a connector side is never picked";
  }
}

const Outline kSquare = Rectangle(0, 0, 10, 10);
// With a height of 1.2 and a tolerance of 1, a pick at (10, 0.5) is within reach of three sides:
// the right one at distance 0, the bottom at 0.5 and the top at 0.7. The bottom side wins because
// it comes first in the chain, though it is not the nearest.
const Outline kThin = {{0, 0}, {10, 0}, {10, 1.2}, {0, 1.2}};

// The void cases also show which way round a void is stored. It is drawn counter-clockwise, yet
// its lower side is expected to start at (7, 3) and its upper side at (3, 7), so its loop runs
// clockwise in the chain. In the arc cases the pick at x 15.2 is 0.2 from the arc, while the one
// at x 10.5 is 0.5 from the chord but 4.5 from the arc, so measuring to the chord would wrongly
// find a side.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindAt,
    ::testing::Values(
        FindCase{"Corner", kSquare, false, 10.3, 10.2, 1, false, Point{10, 10, 0}, Point{10, 0, 0}},
        FindCase{"NothingNear", kSquare, false, 5, 5, 1, false, std::nullopt, std::nullopt},
        // The last vertex of the loop: its side runs back to the first vertex.
        FindCase{"LastVertexSide", kSquare, false, 0.2, 5, 1, false, std::nullopt, Point{0, 10, 0}},
        // Near the middle of a short side the strict search gives the side, not its vertex; the
        // side search takes the first side in chain order within the tolerance.
        FindCase{"StrictShortSide", kThin, false, 10, 0.5, 1, true, std::nullopt, Point{0, 0, 0}},
        FindCase{"NotStrict", kThin, false, 10, 0.5, 1, false, Point{10, 0, 0}, Point{0, 0, 0}},
        // Equally near two sides: the first in chain order.
        FindCase{"Tie", kSquare, false, 0.5, 0.5, 1, true, Point{0, 0, 0}, Point{0, 0, 0}},
        // The arc side bulges out to (15, 5); its chord is far away.
        FindCase{"ArcSide", withArc(), false, 15.2, 5, 1, false, std::nullopt, Point{10, 0, 0}},
        FindCase{"ArcChordIsNoSide", withArc(), false, 10.5, 5, 0.5, false, std::nullopt,
                 std::nullopt},
        // A void's side and corner, never its connectors on the outline's start point.
        FindCase{"VoidSide", kSquare, true, 5, 6.9, 0.5, false, std::nullopt, Point{3, 7, 0}},
        FindCase{"VoidCorner", kSquare, true, 3.1, 2.9, 0.5, false, Point{3, 3, 0}, Point{7, 3, 0}},
        FindCase{"StartPointWithVoid", kSquare, true, 0.1, 0.1, 0.5, false, Point{0, 0, 0},
                 Point{0, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// Outline and void share one chain, so a neighbour has to wrap at the end of its own loop: after
// (0, 20) comes (0, 0) and not a vertex of the void.
TEST_F(OutlineEdit, NeighboursStayWithinTheirLoop) {
  const entity e = squareWithVoid();
  const pvrec first = vertexAt(e, 0, 0), last = vertexAt(e, 0, 20);
  EXPECT_TRUE(NearPoint(geometry::PrevVertex(e, first).pnt, 0, 20));
  EXPECT_TRUE(NearPoint(geometry::NextVertex(e, last).pnt, 0, 0));
  EXPECT_TRUE(NearPoint(geometry::NextVertex(e, first).pnt, 20, 0));
  // The void's first and last vertex, whichever way round the void was stored.
  std::vector<pvrec> voidLoop;
  // The x range keeps the void's corners at 11 and 15 and drops the outline's at 0 and 20. The
  // vertex that starts the void part is left out because it would count one corner twice or bring
  // in a connector.
  for (const pvrec& v : Chain(e))
    if (!geometry::StartsVoidPart(v) && v.pnt.x > 10 && v.pnt.x < 16) voidLoop.push_back(v);
  // Stops here on any other count, since the checks below index into the list and call front and
  // back on it.
  ASSERT_EQ(voidLoop.size(), 4u);
  EXPECT_TRUE(NearPoint(geometry::PrevVertex(e, voidLoop.front()).pnt, voidLoop.back().pnt.x,
                        voidLoop.back().pnt.y));
  EXPECT_TRUE(NearPoint(geometry::NextVertex(e, voidLoop.back()).pnt, voidLoop.front().pnt.x,
                        voidLoop.front().pnt.y));
  EXPECT_TRUE(
      NearPoint(geometry::NextVertex(e, voidLoop[1]).pnt, voidLoop[2].pnt.x, voidLoop[2].pnt.y));
}

struct StepCase {
  const char* name;
  double px, py;
  EditResult result;
  Pts after;  // empty: unchanged
};

class StepCorner : public OutlineEdit, public ::testing::WithParamInterface<StepCase> {};

// The pick lies about 0.22 from the corner (10, 10), within the tolerance of 1. The corner found
// is reported in the refused cases too, so a caller can rely on it whenever a vertex was near
// enough.
TEST_P(StepCorner, CutsAStepOrRefuses) {
  const StepCase& c = GetParam();
  entity e = AddPolyline(kSquare);
  const Pts before = points(Chain(e));
  Point corner{};
  EXPECT_EQ(geometry::StepCorner(e, Point{10.2, 9.9, 0}, Point{c.px, c.py, 0}, 1, &corner),
            c.result);
  EXPECT_TRUE(NearPoint(corner, 10, 10));
  EXPECT_EQ(points(Chain(Reload(e))), c.after.empty() ? before : c.after);
}

// Stepping to (7, 6) replaces the corner (10, 10) by (10, 6), (7, 6) and (7, 10), so four vertices
// become six. A point exactly on a side, as (10, 6), is refused like one beyond it, because the
// step would have no depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepCorner,
    ::testing::Values(
        StepCase{
            "Inside", 7, 6, EditResult::Done, {{0, 0}, {10, 0}, {10, 6}, {7, 6}, {7, 10}, {0, 10}}},
        StepCase{"BeyondASide", 12, 6, EditResult::OffTheSides, {}},
        StepCase{"OnASide", 10, 6, EditResult::OffTheSides, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OutlineEdit, StepCornerOfTheFirstVertexGoesRoundTheLoopEnd) {
  entity e = AddPolyline(kSquare);
  ASSERT_EQ(geometry::StepCorner(e, Point{0, 0, 0}, Point{3, 4, 0}, 1), EditResult::Done);
  // The side before the first vertex is the closing one, so the step is split over both ends of
  // the chain: the inner point (3, 4) becomes the new start, (3, 0) follows it, and (0, 4) lands
  // at the end. The area drops by the 3 by 4 piece cut off.
  EXPECT_EQ(points(Chain(Reload(e))), (Pts{{3, 4}, {3, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 4}}));
  EXPECT_NEAR(Area(Reload(e)), 100 - 12, 1e-9);
}

TEST_F(OutlineEdit, StepCornerFindsNoCornerFarAway) {
  entity e = AddPolyline(kSquare);
  // The middle of the square is about 7.07 from every corner, far beyond the tolerance of 1.
  EXPECT_EQ(geometry::StepCorner(e, Point{5, 5, 0}, Point{7, 6, 0}, 1), EditResult::NoVertex);
  EXPECT_EQ(points(Chain(Reload(e))), points(Chain(AddPolyline(kSquare))));
}

// The move is the difference of the two points, here 2 along x. The flag decides what happens to
// the neighbours.
TEST_F(OutlineEdit, MoveSideConnectedOrAlone) {
  entity stretched = AddPolyline(kSquare);
  const pvrec side = vertexAt(stretched, 10, 0);
  ASSERT_EQ(geometry::MoveSide(stretched, side.addr, Point{10, 5, 0}, Point{12, 5, 0}, true),
            EditResult::Done);
  // Connected, the side takes its two corners along and the neighbouring sides stretch, so the
  // vertex count stays at four.
  EXPECT_EQ(points(Chain(Reload(stretched))), (Pts{{0, 0}, {12, 0}, {12, 10}, {0, 10}}));

  entity alone = AddPolyline(kSquare);
  const pvrec side2 = vertexAt(alone, 10, 0);
  ASSERT_EQ(geometry::MoveSide(alone, side2.addr, Point{10, 5, 0}, Point{12, 5, 0}, false),
            EditResult::Done);
  // Alone, the old corners stay where they were and two short sides join them to the moved side,
  // which adds two vertices.
  EXPECT_EQ(points(Chain(Reload(alone))),
            (Pts{{0, 0}, {10, 0}, {12, 0}, {12, 10}, {10, 10}, {0, 10}}));
}

TEST_F(OutlineEdit, MoveSideKeepsTheArc) {
  entity e = AddPolyline(withArc());
  const pvrec arc = vertexAt(e, 10, 0);
  ASSERT_EQ(geometry::MoveSide(e, arc.addr, Point{15, 5, 0}, Point{17, 5, 0}, false),
            EditResult::Done);
  // The moved side now starts at (12, 0), as a new vertex next to the one left at (10, 0). The
  // bulge has to travel to it, or the half circle would turn into a straight side.
  const pvrec moved = vertexAt(Reload(e), 12, 0);
  EXPECT_TRUE(geometry::IsArcVertex(moved));
  EXPECT_DOUBLE_EQ(moved.bulge, 1.0);
}

// The void's connector stands on the outline's start point. If just the outline's vertex moved,
// the connector would stay at (0, 0) and the chain would be torn apart there.
TEST_F(OutlineEdit, MoveVertexCarriesTheConnectorsOnIt) {
  entity e = squareWithVoid();
  ASSERT_EQ(geometry::MoveVertex(e, vertexAt(e, 0, 0).addr, Point{-1, -2, 0}), EditResult::Done);
  int atNew = 0;
  for (const pvrec& v : Chain(Reload(e))) {
    EXPECT_FALSE(NearPoint(v.pnt, 0, 0)) << "a vertex stayed behind";
    if (NearPoint(v.pnt, -1, -2)) ++atNew;
  }
  EXPECT_EQ(atNew, 2) << "the outline's start and the void's connector";
}

// Pulling (10, 10) to (-5, 5) makes the side from (10, 0) cross the left side at about y 3.3.
// Moving the right side by -15 puts it at x -5, beyond the left side. Both refusals are held
// against the same points, taken before the first attempt.
TEST_F(OutlineEdit, AMoveThatCrossesTheOutlineChangesNothing) {
  entity e = AddPolyline(kSquare);
  const Pts before = points(Chain(e));
  EXPECT_EQ(geometry::MoveVertex(e, vertexAt(e, 10, 10).addr, Point{-5, 5, 0}),
            EditResult::SelfCrossing);
  EXPECT_EQ(geometry::MoveSide(e, vertexAt(e, 10, 0).addr, Point{10, 5, 0}, Point{-5, 5, 0}, false),
            EditResult::SelfCrossing);
  EXPECT_EQ(points(Chain(Reload(e))), before);
}

// Without (0, 0) the outline is the triangle (20, 0), (20, 20), (0, 20). The void stays inside it,
// its nearest corner (11, 11) being past the line x + y = 20, so the edit is allowed.
TEST_F(OutlineEdit, DeleteVertexMovesTheConnectorOnIt) {
  entity e = squareWithVoid();
  const std::size_t count = Chain(e).size();
  ASSERT_EQ(geometry::DeleteVertex(e, vertexAt(e, 0, 0)), EditResult::Done);
  const std::vector<pvrec> chain = Chain(Reload(e));
  // Exactly one vertex goes: the connector on the deleted point is moved to the new start (20, 0),
  // not removed with it.
  EXPECT_EQ(chain.size(), count - 1);
  EXPECT_TRUE(NearPoint(chain.front().pnt, 20, 0));
  for (const pvrec& v : chain)
    if (geometry::IsVoidConnector(v)) {
      EXPECT_TRUE(NearPoint(v.pnt, 20, 0));
    }
}

TEST_F(OutlineEdit, DeleteVertexKeepsThreeCorners) {
  entity e = AddPolyline({{0, 0}, {10, 0}, {0, 10}});
  const Pts before = points(Chain(e));
  // Three corners are the least an outline can have, so removing one of a triangle's is refused.
  EXPECT_EQ(geometry::DeleteVertex(e, vertexAt(e, 10, 0)), EditResult::TooFewVertices);
  EXPECT_EQ(points(Chain(Reload(e))), before);
}

// Each pick is the middle of one side of the void, so the void must be found from any of its
// vertices, including the one where its loop closes.
TEST_F(OutlineEdit, DeleteVoidThroughAnyOfItsSides) {
  for (const Point pick :
       {Point{13, 11, 0}, Point{15, 13, 0}, Point{13, 15, 0}, Point{11, 13, 0}}) {
    entity e = squareWithVoid();
    pvrec side{};
    ASSERT_TRUE(geometry::FindSideAt(e, pick, 0.1, side));
    ASSERT_EQ(geometry::DeleteVoid(e, side), EditResult::Done);
    // Just the four outer corners are left, which means the connectors went together with the
    // void.
    EXPECT_EQ(points(Chain(Reload(e))), (Pts{{0, 0}, {20, 0}, {20, 20}, {0, 20}}));
    host().ent_del(&e);
  }
}

TEST_F(OutlineEdit, DeleteVoidRefusesOuterAndConnectorSides) {
  entity e = squareWithVoid();
  const Pts before = points(Chain(e));
  EXPECT_EQ(geometry::DeleteVoid(e, vertexAt(e, 20, 0)), EditResult::NotAVoid);
  // A connector belongs to the void's part of the chain but is not one of its sides, so it must
  // not serve as a handle for deleting the void.
  for (const pvrec& v : Chain(e))
    if (geometry::StartsVoidPart(v)) {
      EXPECT_EQ(geometry::DeleteVoid(e, v), EditResult::NotAVoid);
    }
  EXPECT_EQ(points(Chain(Reload(e))), before);
}

TEST_F(OutlineEdit, InsertVertexSplitsTheSide) {
  entity e = AddPolyline(kSquare);
  // The address is that of the side's start vertex, and the new point goes in right after it,
  // between (10, 0) and (10, 10).
  ASSERT_EQ(geometry::InsertVertex(e, vertexAt(e, 10, 0).addr, Point{12, 5, 0}), EditResult::Done);
  EXPECT_EQ(points(Chain(Reload(e))), (Pts{{0, 0}, {10, 0}, {12, 5}, {10, 10}, {0, 10}}));
}

TEST_F(OutlineEdit, SidePreviewFollowsTheArc) {
  const entity e = AddPolyline(withArc());
  const std::vector<Point> arc = geometry::SidePreviewPoints(vertexAt(e, 10, 0));
  ASSERT_EQ(arc.size(), 36u);
  EXPECT_TRUE(NearPoint(arc.front(), 10, 0));
  // With an even number of points none falls on the middle of the arc. Evenly spread, index 18 of
  // 36 is half a step past it, about 2.6 degrees or 0.22 units at radius 5, hence the wide
  // tolerance.
  EXPECT_TRUE(NearPoint(arc[arc.size() / 2], 15, 5, 0.5));
  EXPECT_TRUE(NearPoint(arc.back(), 10, 10));
  // Every point must lie on the circle itself, at distance 5 from its centre (10, 5).
  for (const Point& p : arc) EXPECT_NEAR(std::hypot(p.x - 10, p.y - 5), 5, 1e-9);
  EXPECT_EQ(geometry::SidePreviewPoints(vertexAt(e, 0, 0)).size(), 2u);
}

TEST_F(OutlineEdit, AnEditThatLeavesAVoidOutsideChangesNothing) {
  // The square (0, 0) to (20, 20) with the void (11, 11) to (15, 15), also with a second void
  // (3, 3) to (7, 7), or with its right side an arc bulging inwards by 2 (bulge -0.2).
  const auto square = [this] { return squareWithVoid(); };
  const auto twoVoids = [this] {
    entity e = squareWithVoid();
    entity hole = AddPolyline(Rectangle(3, 3, 4, 4));
    EXPECT_TRUE(geometry::AddVoid(e, hole, 3));
    host().ent_del(&hole);
    return Reload(e);
  };
  // The depth of an arc is the bulge times half its chord: 0.2 times 10 is 2. On this
  // counter-clockwise outline the minus sign turns it inwards, to x 18 at y 10, still clear of the
  // void.
  const auto arcSide = [this] {
    entity e = AddPolyline({{0, 0}, {20, 0, -0.2}, {20, 20}, {0, 20}});
    entity hole = AddPolyline(Rectangle(11, 11, 4, 4));
    EXPECT_TRUE(geometry::AddVoid(e, hole, 3));
    host().ent_del(&hole);
    return Reload(e);
  };
  // Each case builds its own outline through make, so that an edit which succeeds cannot affect
  // the next case.
  struct Case {
    const char* name;
    std::function<entity()> make;
    std::function<EditResult(entity&)> edit;
    EditResult want;
  };
  // Deleting (20, 20) leaves the side x + y = 20 as the new border, and the whole void lies beyond
  // it. Deleting (0, 0) draws the same diagonal but keeps the void's half, so that edit is done.
  const Case cases[] = {
      {"CornerDeletedPastTheVoid", square,
       [&](entity& e) { return geometry::DeleteVertex(e, vertexAt(e, 20, 20)); },
       EditResult::VoidOutside},
      {"SideStretchedAcrossTheVoid", square,
       [&](entity& e) {
         // The move by -7 brings the right side to x 13, through the middle of the void, which
         // spans x 11 to 15.
         return geometry::MoveSide(e, vertexAt(e, 20, 0).addr, {20, 5, 0}, {13, 5, 0}, true);
       },
       EditResult::VoidOutside},
      {"CornerSteppedIntoTheVoid", square,
       [&](entity& e) {
         return geometry::StepCorner(e, {20, 20, 0}, {13, 13, 0}, 0.5);
       },
       EditResult::VoidOutside},
      {"VertexAddedAcrossTheVoid", square,
       [&](entity& e) {
         // The top side now dips from (20, 20) to (13, 12) and back up to (0, 20). At x 15 it
         // passes at about y 14.3, below the void's corner (15, 15).
         return geometry::InsertVertex(e, vertexAt(e, 20, 20).addr, {13, 12, 0});
       },
       EditResult::VoidOutside},
      {"VoidCornerMovedOutside", square,
       [&](entity& e) {
         return geometry::MoveVertex(e, vertexAt(e, 15, 15).addr, {25, 15, 0});
       },
       EditResult::VoidOutside},
      {"VoidCornerMovedIntoAnotherVoid", twoVoids,
       [&](entity& e) {
         // The point (5, 5) is the middle of the second void, well inside the outline, so the
         // refusal comes from the two voids overlapping.
         return geometry::MoveVertex(e, vertexAt(e, 11, 11).addr, {5, 5, 0});
       },
       EditResult::VoidOutside},
      // The chord stops at x 16, clear of the void; the arc reaches x 14 across it.
      {"ArcSideMovedOverTheVoid", arcSide,
       [&](entity& e) {
         return geometry::MoveSide(e, vertexAt(e, 20, 0).addr, {20, 10, 0}, {16, 10, 0}, true);
       },
       EditResult::VoidOutside},
      {"StraightSideMovedAsFarStaysClear", square,
       [&](entity& e) {
         // The same move by -4 as in the arc case, but a straight side stops at x 16, one unit
         // clear of the void. The pair shows that the arc, not its chord, decides.
         return geometry::MoveSide(e, vertexAt(e, 20, 0).addr, {20, 5, 0}, {16, 5, 0}, true);
       },
       EditResult::Done},
      {"CornerDeletedClearOfTheVoid", square,
       [&](entity& e) { return geometry::DeleteVertex(e, vertexAt(e, 0, 0)); }, EditResult::Done},
      {"VoidCornerMovedWithin", square,
       [&](entity& e) {
         return geometry::MoveVertex(e, vertexAt(e, 15, 15).addr, {17, 17, 0});
       },
       EditResult::Done},
  };
  for (const Case& c : cases) {
    entity e = c.make();
    const Pts before = points(Chain(e));
    EXPECT_EQ(c.edit(e), c.want) << c.name;
    // Successful edits are checked by their result alone; the points must stay the same just for
    // the refused ones.
    if (c.want != EditResult::Done) {
      EXPECT_EQ(points(Chain(Reload(e))), before) << c.name;
    }
    host().ent_del(&e);
  }
}

// Works on bare point loops without a drawing. Touching counts as not inside, both against the
// outline and between two voids, and an empty list of voids passes. The nested pair is tried in
// both orders because the answer must not depend on which void comes first.
TEST(VoidsInside, OnlyVoidsWhollyInsideAndApart) {
  using Loop = std::vector<Point>;
  const auto square = [](double x, double y, double w) {
    return Loop{{x, y, 0}, {x + w, y, 0}, {x + w, y + w, 0}, {x, y + w, 0}};
  };
  const Loop outer = square(0, 0, 20);
  // An L: the square without its upper right quarter.
  const Loop ell{{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
  struct Case {
    const char* name;
    Loop outer;
    std::vector<Loop> voids;
    bool inside;
  };
  const Case cases[] = {
      {"NoVoid", outer, {}, true},
      {"Inside", outer, {square(5, 5, 5)}, true},
      {"TwoApart", outer, {square(2, 2, 5), square(12, 12, 5)}, true},
      {"TouchingTheOutline", outer, {square(0, 5, 5)}, false},
      {"CrossingTheOutline", outer, {square(15, 5, 10)}, false},
      {"WhollyOutside", outer, {square(30, 30, 5)}, false},
      {"InTheNotchOfAnL", ell, {square(12, 12, 5)}, false},
      {"InTheFootOfAnL", ell, {square(12, 2, 5)}, true},
      {"Overlapping", outer, {square(2, 2, 6), square(5, 5, 6)}, false},
      {"OneInsideTheOther", outer, {square(2, 2, 10), square(4, 4, 2)}, false},
      {"OtherInsideTheOne", outer, {square(4, 4, 2), square(2, 2, 10)}, false},
      {"TouchingAtACorner", outer, {square(2, 2, 5), square(7, 7, 5)}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(geometry::VoidsInside(c.outer, c.voids), c.inside) << c.name;
}

struct RectangleCase {
  const char* name;
  Outline outline;
  bool rectangle;
};

class ReadRectangle : public OutlineEdit, public ::testing::WithParamInterface<RectangleCase> {};

// Width is the length of the first side and height that of the second, so they follow the drawing
// order and not the axes. The 10 by 4 rectangle drawn clockwise starts with its short side and
// reads as width 4, height 10.
TEST_P(ReadRectangle, TellsARectangle) {
  const RectangleCase& c = GetParam();
  geometry::RectangleInfo rect;
  ASSERT_EQ(geometry::ReadRectangle(AddPolyline(c.outline), rect), c.rectangle);
  if (c.rectangle) {
    EXPECT_NEAR(rect.width,
                std::hypot(c.outline[1].x - c.outline[0].x, c.outline[1].y - c.outline[0].y), 1e-9);
    EXPECT_NEAR(rect.height,
                std::hypot(c.outline[2].x - c.outline[1].x, c.outline[2].y - c.outline[1].y), 1e-9);
  }
}

// The parallelogram has equal opposite sides and fails on its angles alone. The outline with five
// corners has a rectangle's shape but is refused for the extra vertex at (5, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRectangle,
    ::testing::Values(RectangleCase{"Square", kSquare, true},
                      RectangleCase{"Clockwise", Reversed(Rectangle(0, 0, 10, 4)), true},
                      RectangleCase{"Turned", Turned(Rectangle(0, 0, 10, 4), 0.5, 3, 3), true},
                      RectangleCase{"Parallelogram", {{0, 0}, {10, 0}, {12, 4}, {2, 4}}, false},
                      RectangleCase{"Trapezoid", {{0, 0}, {10, 0}, {10, 4}, {2, 4}}, false},
                      RectangleCase{
                          "FiveCorners", {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {0, 4}}, false},
                      RectangleCase{"ArcSide", withArc(), false},
                      RectangleCase{"Triangle", {{0, 0}, {10, 0}, {0, 10}}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The fixed corner is numbered from 1 in chain order. With 3, the corner (10, 5) stays and the
// rectangle grows from 10 by 5 to 20 by 8 to the left and down, so its first corner goes to (-10,
// -3).
TEST_F(OutlineEdit, ResizeKeepsTheFixedCorner) {
  struct Case {
    int fixed;
    Pts after;
  };
  for (const Case& c : {Case{1, {{0, 0}, {20, 0}, {20, 8}, {0, 8}}},
                        Case{2, {{-10, 0}, {10, 0}, {10, 8}, {-10, 8}}},
                        Case{3, {{-10, -3}, {10, -3}, {10, 5}, {-10, 5}}},
                        Case{4, {{0, -3}, {20, -3}, {20, 5}, {0, 5}}}}) {
    Point corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
    geometry::ResizeRectangle(corners, c.fixed, 20, 8);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(NearPoint(corners[i], c.after[i].first, c.after[i].second))
          << "corner " << c.fixed;
  }
}

}  // namespace
}  // namespace arvena::testing
