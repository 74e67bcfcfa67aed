// The arrowhead at a leader's tip: its vertices, whether it is closed, and where the leader ends,
// for each style and turned with the leader's last side.
#include "macro/geometry/arrowhead.h"

#include <gtest/gtest.h>

#include <vector>

namespace arvena::testing {
namespace {

using namespace geometry;

// Checks BuildArrowhead against shapes worked out by hand, one table row for each style and
// direction tried. A row gives the tip, the leader's previous point and the style, and the first
// test compares the vertices, bulges, closing and leader end that come back. For the open head and
// the triangle, half the width is u / 2 and the length is that times the aspect, so u = 0.5 and
// aspect 3 give 0.25 and 0.75. The second test varies size, aspect and height.
struct HeadCase {
  const char* name;
  std::int32_t style;
  Point tip, from;
  std::vector<ArrowheadVertex> vertices;
  bool closed;
  Point end;
};

// Size 0.5 of a base size 1 gives u = 0.5; aspect 3.
const HeadCase kCases[] = {
    {"open head pointing left",
     arrowhead_style::Open,
     {0, 0, 0},
     {10, 0, 0},
     {{{0.75, 0.25, 0}, 0}, {{0, 0, 0}, 0}, {{0.75, -0.25, 0}, 0}},
     false,
     {0.75, 0, 0}},
    {"triangle pointing left",
     arrowhead_style::Triangle,
     {0, 0, 0},
     {10, 0, 0},
     {{{0.75, 0.25, 0}, 0}, {{0, 0, 0}, 0}, {{0.75, -0.25, 0}, 0}},
     true,
     {0.75, 0, 0}},
    {"triangle pointing down, away from a leader above",
     arrowhead_style::Triangle,
     {2, 3, 0},
     {2, 8, 0},
     {{{1.75, 3.75, 0}, 0}, {{2, 3, 0}, 0}, {{2.25, 3.75, 0}, 0}},
     true,
     {2, 3.75, 0}},
    {"half circle",
     arrowhead_style::HalfCircle,
     {1, 1, 0},
     {1, -4, 0},
     {{{1, 1.25, 0}, 1}, {{1, 0.75, 0}, 1}},
     false,
     {1, 1.25, 0}},
    {"circle",
     arrowhead_style::Circle,
     {0, 0, 0},
     {10, 0, 0},
     {{{-0.25, 0, 0}, 1}, {{0.25, 0, 0}, 1}},
     true,
     {-0.25, 0, 0}},
    {"stroke",
     arrowhead_style::Stroke,
     {0, 0, 0},
     {-3, 0, 0},
     {{{0, 0, 0}, 0}, {{-0.5, 0, 0}, 0}},
     false,
     {0, 0, 0}},
    {"a style out of range draws the open head",
     7,
     {0, 0, 0},
     {10, 0, 0},
     {{{0.75, 0.25, 0}, 0}, {{0, 0, 0}, 0}, {{0.75, -0.25, 0}, 0}},
     false,
     {0.75, 0, 0}},
};

void expectPoint(const Point& got, const Point& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

TEST(Arrowhead, EachStyleHasItsShapeTurnedWithTheLeader) {
  for (const HeadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Arrowhead head = BuildArrowhead(c.tip, c.from, c.style, 0.5, 3.0, 0.0);
    // Stops before the loop, which indexes both lists by the expected length.
    ASSERT_EQ(head.vertices.size(), c.vertices.size());
    for (std::size_t i = 0; i < c.vertices.size(); ++i) {
      expectPoint(head.vertices[i].pnt, c.vertices[i].pnt, "vertex");
      EXPECT_EQ(head.vertices[i].bulge, c.vertices[i].bulge) << "vertex " << i;
    }
    // The open head and the triangle share their three vertices and end point, so only this flag
    // tells them apart.
    EXPECT_EQ(head.closed, c.closed);
    expectPoint(head.end, c.end, "end point");
  }
}

TEST(Arrowhead, AspectStretchesTheHeadAndEveryVertexTakesTheBaseHeight) {
  // Half the width is 1.0 / 2 = 0.5 and the length 0.5 * 4 = 2, measured from the tip towards the
  // leader's previous point, so the base lies at y = -2. Both input points have z = 9, yet the
  // height passed last, 2.5, is expected throughout.
  const Arrowhead head =
      BuildArrowhead({0, 0, 9}, {0, -10, 9}, arrowhead_style::Triangle, 1.0, 4.0, 2.5);
  ASSERT_EQ(head.vertices.size(), 3u);
  expectPoint(head.vertices[0].pnt, {0.5, -2, 2.5}, "first");
  expectPoint(head.vertices[1].pnt, {0, 0, 2.5}, "tip");
  expectPoint(head.vertices[2].pnt, {-0.5, -2, 2.5}, "third");
  expectPoint(head.end, {0, -2, 2.5}, "end point");
}

}  // namespace
}  // namespace arvena::testing
