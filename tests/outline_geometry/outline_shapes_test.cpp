// The drawn outlines of new spaces and voids: two corners, three points, a corner with a typed
// size and angle, the test for outlines that enclose nothing, and the closed polyline made from
// the corners.
#include "macro/geometry/outline_shapes.h"

#include <gtest/gtest.h>

#include <numbers>

#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

using namespace geometry;

// Compares corner by corner from the first one, so the start and the direction matter. Elevation
// is left out and has to be checked apart.
void expectCorners(const Quad& got, const Quad& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "corner " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "corner " << i;
  }
}

TEST(OutlineShapes, TwoCornersGiveTheAxisParallelRectangle) {
  expectCorners(RectangleByCorners({1, 2, 5}, {4, 7, 0}),
                Quad{Point{1, 2, 5}, Point{4, 2, 5}, Point{4, 7, 5}, Point{1, 7, 5}});
  // Every corner takes the first corner's elevation.
  for (const Point& c : RectangleByCorners({1, 2, 5}, {4, 7, 9})) EXPECT_EQ(c.z, 5);
}

// The fourth corner is the first plus the third minus the second: (0, 0) + (6, 3) - (4, 0) gives
// (2, 3).
TEST(OutlineShapes, ThreePointsCompleteTheParallelogram) {
  expectCorners(ParallelogramByThreePoints({0, 0, 0}, {4, 0, 0}, {4, 3, 0}),
                Quad{Point{0, 0, 0}, Point{4, 0, 0}, Point{4, 3, 0}, Point{0, 3, 0}});
  expectCorners(ParallelogramByThreePoints({0, 0, 0}, {4, 0, 0}, {6, 3, 0}),
                Quad{Point{0, 0, 0}, Point{4, 0, 0}, Point{6, 3, 0}, Point{2, 3, 0}});
}

struct CornerCase {
  std::uint8_t corner;
  Point opposite;  // the corner diagonally across from the first point (0, 0)
};

class TypedRectangle : public ::testing::TestWithParam<CornerCase> {};

// The typed corner says which corner of the rectangle the first point is. The result must list its
// corners in the same order as the rectangle drawn from that point to the opposite one, not always
// from the lower left.
TEST_P(TypedRectangle, HangsFromItsCornerWidthAlongXHeightAlongY) {
  const CornerCase c = GetParam();
  const Quad q = RectangleFromCorner({0, 0, 0}, c.corner, 4, 3, 0);
  expectCorners(q, RectangleByCorners({0, 0, 0}, c.opposite));
}

// With the first point as upper left, a width of 4 and a height of 3 reach right and down, to (4,
// -3).
INSTANTIATE_TEST_SUITE_P(EveryCorner, TypedRectangle,
                         ::testing::Values(CornerCase{rect_corner::UpperLeft, {4, -3, 0}},
                                           CornerCase{rect_corner::UpperRight, {-4, -3, 0}},
                                           CornerCase{rect_corner::LowerRight, {-4, 3, 0}},
                                           CornerCase{rect_corner::LowerLeft, {4, 3, 0}},
                                           // Out of range: the upper left corner.
                                           CornerCase{0, {4, -3, 0}}, CornerCase{9, {4, -3, 0}}));

TEST(OutlineShapes, TypedRectangleTurnsAboutItsFirstCorner) {
  const Quad q =
      RectangleFromCorner({10, 20, 0}, rect_corner::LowerLeft, 4, 3, std::numbers::pi / 2);
  // A quarter turn takes the offset (4, 0) to (0, 4) and (4, 3) to (-3, 4), so from (10, 20) the
  // corners become (10, 24) and (7, 24). The first corner is the pivot and stays.
  expectCorners(q, Quad{Point{10, 20, 0}, Point{10, 24, 0}, Point{7, 24, 0}, Point{7, 20, 0}});
}

// Covers a single point, a zero width or height, and three points on one line, where the corners
// differ but still enclose nothing.
TEST(OutlineShapes, OutlinesWithoutAreaAreDegenerate) {
  EXPECT_TRUE(IsDegenerate(RectangleByCorners({3, 3, 0}, {3, 3, 0})));
  EXPECT_TRUE(IsDegenerate(RectangleByCorners({0, 0, 0}, {5, 0, 0})));
  EXPECT_TRUE(IsDegenerate(RectangleByCorners({0, 0, 0}, {0, 5, 0})));
  EXPECT_TRUE(IsDegenerate(ParallelogramByThreePoints({0, 0, 0}, {4, 0, 0}, {8, 0, 0})));
  EXPECT_TRUE(IsDegenerate(RectangleFromCorner({0, 0, 0}, 1, 0, 3, 0)));
  EXPECT_FALSE(IsDegenerate(RectangleByCorners({0, 0, 0}, {1, 1, 0})));
  EXPECT_FALSE(IsDegenerate(ParallelogramByThreePoints({0, 0, 0}, {4, 0, 0}, {6, 3, 0})));
}

using MadeOutline = OutlineTest;

// The vertices exist and can be read as a chain before the entity has an address; adding it to the
// drawing is left to the caller.
TEST_F(MadeOutline, IsAClosedPolylineThroughTheCornersNotYetInTheDrawing) {
  const Quad q = RectangleByCorners({0, 0, 0}, {4, 3, 0});
  entity e{};
  MakeClosedOutline(e, q);
  EXPECT_EQ(e.enttype, entpln);
  EXPECT_TRUE(e.u.pln.closed);
  EXPECT_TRUE(host().isnil(e.addr));
  const std::vector<pvrec> chain = ReadChain(e);
  ASSERT_EQ(chain.size(), 4u);
  // Compared exactly, since the corners are to be copied into the vertices without any
  // calculation.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(chain[i].pnt.x, q[i].x);
    EXPECT_EQ(chain[i].pnt.y, q[i].y);
    EXPECT_EQ(chain[i].shape, 0);
  }
  ASSERT_TRUE(host().ent_add(&e));
  // The sides 4 and 3 give 12, which shows that the added polyline is closed through all its
  // corners.
  EXPECT_NEAR(Area(e), 12, 1e-9);
}

}  // namespace
}  // namespace arvena::testing
