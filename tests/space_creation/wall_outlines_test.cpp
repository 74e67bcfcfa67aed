// The outlines of a new space along its walls: every combination of the wall-line choices, for
// an outline drawn in the macro and for one already in the drawing, and a room too small for
// its wall width leaving the drawing as it was.
#include "macro/geometry/wall_outlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "contract/short_string.hpp"
#include "macro/geometry/outline_shapes.h"
#include "tests/support/host_fixture.h"

namespace arvena::testing {
namespace {

using geometry::WallLineChoice;

// Areas of the outlines involved: the given 4000 x 3000 outline, and the outlines half the wall
// width (100) outside and inside it.
constexpr double kGiven = 4000.0 * 3000.0;
constexpr double kOutside = 4200.0 * 3200.0;
constexpr double kInside = 3800.0 * 2800.0;
constexpr double kNone = 0.0;

struct WallCase {
  bool drawnHere;
  bool s, ws, wc;  // defined at the surface, wanted at the surface, wanted at the centre
  double width;
  double spaceArea;
  double companionArea;  // kNone: no companion
};

std::ostream& operator<<(std::ostream& os, const WallCase& c) {
  return os << (c.drawnHere ? "drawn" : "given") << " S" << c.s << " WS" << c.ws << " WC" << c.wc
            << " width " << c.width;
}

class WallOutlines : public HostTest, public ::testing::WithParamInterface<WallCase> {
 protected:
  static int polylineCount() {
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    host().mode_enttype(&m, entpln);
    int n = 0;
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) ++n;
    return n;
  }
  static double area(const entity& e) {
    return std::fabs(host().pline_area(e.u.pln.frstvert, e.u.pln.lastvert));
  }
  // The given outline, clockwise so that making it counter-clockwise is part of what is tested.
  static entity given(bool addToDrawing) {
    const geometry::Quad q = geometry::RectangleByCorners({0, 3000, 0}, {4000, 0, 0});
    entity e{};
    geometry::MakeClosedOutline(e, q);
    if (addToDrawing) {
      EXPECT_TRUE(host().ent_add(&e));
    }
    return e;
  }
};

TEST_P(WallOutlines, SpaceAndCompanionFollowTheChosenWallLines) {
  const WallCase c = GetParam();
  entity space = given(!c.drawnHere);
  entity companion{};
  ASSERT_TRUE(geometry::BuildWallOutlines(space, companion,
                                          WallLineChoice{c.s, c.ws, c.wc, c.width}, c.drawnHere));
  ASSERT_FALSE(dcal::isNil(space.addr));
  EXPECT_NEAR(area(space), c.spaceArea, 1e-3);
  // Spaces run counter-clockwise.
  EXPECT_GT(host().pline_area(space.u.pln.frstvert, space.u.pln.lastvert), 0);
  if (c.companionArea == kNone) {
    EXPECT_TRUE(dcal::isNil(companion.addr));
    EXPECT_EQ(polylineCount(), 1);
  } else {
    ASSERT_FALSE(dcal::isNil(companion.addr));
    EXPECT_NEAR(area(companion), c.companionArea, 1e-3);
    EXPECT_EQ(polylineCount(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryChoice, WallOutlines,
    ::testing::Values(
        // Drawn on the wall surface: the centre line alone moves it outwards.
        WallCase{true, true, false, false, 200, kOutside, kNone},
        WallCase{true, true, false, true, 200, kOutside, kNone},
        WallCase{true, true, true, false, 200, kGiven, kNone},
        WallCase{true, true, true, true, 200, kGiven, kOutside},
        // Drawn on the wall centre: the surface lies inside; with both wanted it is the space.
        WallCase{true, false, true, true, 200, kInside, kGiven},
        WallCase{true, false, false, true, 200, kGiven, kNone},
        WallCase{true, false, true, false, 200, kInside, kNone},
        WallCase{true, false, false, false, 200, kInside, kNone},
        // Without a wall width nothing moves.
        WallCase{true, true, false, false, 0, kGiven, kNone},
        WallCase{true, false, false, false, 0, kGiven, kNone},
        WallCase{true, false, true, true, 0, kGiven, kNone},
        // Already in the drawing (traced or picked): only a surface wanted beside a centre line
        // adds an outline.
        WallCase{false, false, true, true, 200, kInside, kGiven},
        WallCase{false, false, true, false, 200, kGiven, kInside},
        WallCase{false, false, false, true, 200, kGiven, kNone},
        WallCase{false, true, false, false, 200, kGiven, kNone},
        WallCase{false, true, true, true, 200, kGiven, kNone},
        WallCase{false, false, true, true, 0, kGiven, kNone}));

using WallOutlinesTooSmall = WallOutlines;

TEST_F(WallOutlinesTooSmall, ADrawnOutlineLeavesNothingBehind) {
  entity space = given(false);
  entity companion{};
  EXPECT_FALSE(geometry::BuildWallOutlines(space, companion,
                                           WallLineChoice{false, true, false, 8000}, true));
  EXPECT_FALSE(
      geometry::BuildWallOutlines(space, companion, WallLineChoice{false, true, true, 8000}, true));
  EXPECT_TRUE(dcal::isNil(companion.addr));
  EXPECT_EQ(polylineCount(), 0);
}

TEST_F(WallOutlinesTooSmall, AnOutlineInTheDrawingStaysAloneThere) {
  entity space = given(true);
  entity companion{};
  EXPECT_FALSE(geometry::BuildWallOutlines(space, companion,
                                           WallLineChoice{false, true, true, 8000}, false));
  EXPECT_TRUE(dcal::isNil(companion.addr));
  EXPECT_EQ(polylineCount(), 1);
}

}  // namespace
}  // namespace arvena::testing
