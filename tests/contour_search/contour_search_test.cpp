#include "macro/geometry/contour_search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/contour_search/contour_fixture.h"

namespace arvena::testing {
namespace {

using geometry::ContourSearch;

constexpr double kT = 200;

bool Near(const XY& a, XY b) {
  return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

class Contour : public ContourTest {
 protected:
  // The outline traced from p, its points, and checks that every visited line lost its mark and
  // the pick radius is back.
  bool trace(XY p, double maxOpening, std::vector<XY>* pts = nullptr, double wallThick = kT) {
    savevar* sv = host().PGSavevar();
    sv->pickradius = 9;
    const int lines = count(entlin);
    const int layers = layerCount();
    outline_ = entity{};
    const bool ok = ContourSearch(Point{p.x, p.y, 0}, outline_, maxOpening, wallThick);
    EXPECT_EQ(sv->pickradius, 9);
    EXPECT_EQ(count(entlin, true), lines) << "a visited line is still marked";
    EXPECT_EQ(layerCount(), layers);
    if (pts) *pts = ok ? points(outline_) : std::vector<XY>{};
    return ok;
  }

  // Double-line walls round a 4000 x 3000 room whose inner faces run from (0,0) to (4000,3000);
  // the south wall has a 900 opening from x = 1500 to 2400 with end faces.
  void roomWithDoor() {
    addLine(0, 0, 1500, 0);
    addLine(2400, 0, 4000, 0);
    addLine(-kT, -kT, 1500, -kT);
    addLine(2400, -kT, 4000 + kT, -kT);
    addLine(1500, 0, 1500, -kT);
    addLine(2400, 0, 2400, -kT);
    addLine(4000, 0, 4000, 3000);
    addLine(4000 + kT, -kT, 4000 + kT, 3000 + kT);
    addLine(4000, 3000, 0, 3000);
    addLine(4000 + kT, 3000 + kT, -kT, 3000 + kT);
    addLine(0, 3000, 0, 0);
    addLine(-kT, 3000 + kT, -kT, -kT);
  }

  double tracedArea(const std::vector<XY>& pts) {
    auto g = polygon(pts);
    return area(g.get());
  }

  entity outline_{};
};

TEST_F(Contour, RectangleOfFourLinesFromEverySide) {
  const std::vector<XY> clicks = {{2000, 40}, {3950, 1500}, {2000, 2960}, {30, 1500}, {60, 70}};
  for (const XY& click : clicks) {
    fresh();
    addLoop({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    std::vector<XY> pts;
    ASSERT_TRUE(trace(click, 1000, &pts)) << click.x << "," << click.y;
    EXPECT_EQ(pts.size(), 4u);
    EXPECT_NEAR(std::abs(tracedArea(pts)), 12e6, 1e-3);
    EXPECT_EQ(count(entpln), 1);
    EXPECT_FALSE(dcal::isNil(outline_.addr));
    EXPECT_TRUE(outline_.u.pln.closed);
  }
}

TEST_F(Contour, DoubleLineWallsFollowTheInnerFaces) {
  addLoop({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
  addLoop({{-kT, -kT}, {4000 + kT, -kT}, {4000 + kT, 3000 + kT}, {-kT, 3000 + kT}});
  std::vector<XY> pts;
  ASSERT_TRUE(trace({100, 1500}, 1000, &pts));
  EXPECT_EQ(pts.size(), 4u);
  auto traced = polygon(pts);
  auto inner = polygon({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
  EXPECT_NEAR(difference(traced.get(), inner.get()), 0, 1e-6);
}

// The near jamb's end face is passed over and the opening bridged when it is narrower than the
// largest opening; with a smaller largest opening the search turns back at the jamb and closes
// along the wall line from the other side.
TEST_F(Contour, OpeningBridgedOrTurnedBack) {
  struct Case {
    double maxOpening;
    XY firstVertex;
  };
  for (const Case& c : {Case{1000, {0, 0}}, Case{600, {1500, 0}}}) {
    fresh();
    roomWithDoor();
    std::vector<XY> pts;
    ASSERT_TRUE(trace({700, 60}, c.maxOpening, &pts)) << c.maxOpening;
    ASSERT_FALSE(pts.empty());
    EXPECT_TRUE(Near(pts.front(), c.firstVertex))
        << c.maxOpening << ": starts at " << pts.front().x << "," << pts.front().y;
    // Never into the wall: every vertex lies on the room's inner faces.
    for (const XY& p : pts) EXPECT_TRUE(p.y >= 0 && p.x >= 0 && p.x <= 4000 && p.y <= 3000);
    auto traced = polygon(pts);
    auto inner = polygon({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    EXPECT_NEAR(difference(traced.get(), inner.get()), 0, 1e-6) << c.maxOpening;
  }
}

// A largest opening far beyond the plan (up to infinity) probes only where lines are near, and
// traces what a largest opening of 10000, already reaching past the whole plan, traces: with walls
// 200 thick the door is bridged and the open room closes itself. A wall thickness of 0 makes no
// probes at all; one of 0.001 probes in steps of 0.0005 only beside the lines.
TEST_F(Contour, LargestOpeningBeyondThePlanEndsAtTheLinesNear) {
  struct Case {
    double maxOpening;
    double wallThick;
  };
  const Case cases[] = {{1e9, kT}, {1e30, kT}, {INFINITY, kT}, {1e30, 0}, {1e30, 1e-3}};
  const auto traceBoth = [&](double maxOpening, double wallThick) {
    std::vector<std::vector<XY>> out(2);
    fresh();
    roomWithDoor();
    EXPECT_TRUE(trace({700, 60}, maxOpening, &out[0], wallThick));
    fresh();
    addLine(0, 0, 0, 3000);
    addLine(0, 3000, 4000, 3000);
    addLine(4000, 3000, 4000, 0);
    EXPECT_TRUE(trace({2000, 2950}, maxOpening, &out[1], wallThick));
    return out;
  };
  const auto inner = polygon({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.maxOpening << " / " << c.wallThick);
    const std::vector<std::vector<XY>> far = traceBoth(c.maxOpening, c.wallThick);
    const std::vector<std::vector<XY>> past = traceBoth(10000, c.wallThick);
    for (std::size_t k = 0; k < far.size(); ++k) {
      ASSERT_EQ(far[k].size(), past[k].size());
      for (std::size_t i = 0; i < far[k].size(); ++i) EXPECT_TRUE(Near(far[k][i], past[k][i]));
    }
    if (c.wallThick == kT) {
      EXPECT_NEAR(difference(polygon(far[0]).get(), inner.get()), 0, 1e-6);
      EXPECT_EQ(far[1].size(), 4u);
      EXPECT_NEAR(std::abs(tracedArea(far[1])), 12e6, 1e-3);
    }
  }
}

TEST_F(Contour, OpeningWiderThanTheLargestDoesNotCloseAcross) {
  // A room open on one side far wider than the largest opening, whose first line does not point
  // at the start: the trace ends at the dead end and closes itself.
  addLine(0, 0, 0, 3000);
  addLine(0, 3000, 4000, 3000);
  addLine(4000, 3000, 4000, 0);
  std::vector<XY> pts;
  ASSERT_TRUE(trace({2000, 2950}, 600, &pts));
  EXPECT_EQ(pts.size(), 4u);
  EXPECT_NEAR(std::abs(tracedArea(pts)), 12e6, 1e-3);
}

TEST_F(Contour, ChamferAndJogAreFollowed) {
  struct Case {
    std::vector<XY> loop;
    XY click;
  };
  const std::vector<Case> cases = {
      // A 45 degree chamfer of about 141 (shorter than the wall) in the north-east corner.
      {{{0, 0}, {4000, 0}, {4000, 2900}, {3900, 3000}, {0, 3000}}, {2000, 40}},
      // A jog of 100 in the south face; the face goes on beyond it, away from the jog.
      {{{0, 0}, {2000, 0}, {2000, -100}, {4000, -100}, {4000, 3000}, {0, 3000}}, {1000, 40}},
  };
  for (const Case& c : cases) {
    fresh();
    addLoop(c.loop);
    std::vector<XY> pts;
    ASSERT_TRUE(trace(c.click, 1000, &pts));
    EXPECT_EQ(pts.size(), c.loop.size());
    auto traced = polygon(pts);
    auto expected = polygon(c.loop);
    EXPECT_NEAR(difference(traced.get(), expected.get()), 0, 1e-6);
  }
}

// Near a loose line or far from every line, the error line says that no room was found.
TEST_F(Contour, NothingTracedFromLooseLinesOrEmptySpace) {
  addLine(0, 0, 3000, 0);
  for (const XY click : {XY{1500, 50}, XY{90000, 90000}}) {
    wb::session::menuState().error.clear();
    std::vector<XY> pts;
    EXPECT_FALSE(trace(click, 1000, &pts));
    EXPECT_TRUE(dcal::isNil(outline_.addr));
    EXPECT_EQ(count(entpln), 0) << "nothing is added";
    EXPECT_EQ(errorLine(), MessageText(119));
  }
  EXPECT_NE(MessageText(119), "***");
}

TEST_F(Contour, LinesOnOtherLayersAreIgnored) {
  addLoop({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
  lgl_addr walls = host().getlyrcurr();
  lgl_addr other{};
  const str255 name = dcal::make<str255>("Furniture");
  ASSERT_TRUE(host().lyr_create(&name, &other));
  host().lyr_set(other);
  // Long lines meeting the room's corners that would lead the trace astray on the same layer.
  addLine(4000, 0, 6000, 0);
  addLine(0, 3000, 0, 5000);
  host().lyr_set(walls);
  std::vector<XY> pts;
  ASSERT_TRUE(trace({2000, 40}, 1000, &pts));
  EXPECT_EQ(pts.size(), 4u);
  EXPECT_NEAR(std::abs(tracedArea(pts)), 12e6, 1e-3);
}

TEST_F(Contour, AStrayLineOnTheSameLayerChangesTheTrace) {
  // The counterpart of the layer test: the same stray line on the walls layer is followed.
  addLoop({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
  addLine(4000, 0, 6000, 0);
  std::vector<XY> pts;
  ASSERT_TRUE(trace({2000, 40}, 1000, &pts));
  bool strayFollowed = false;
  for (const XY& p : pts) strayFollowed = strayFollowed || Near(p, {6000, 0});
  EXPECT_TRUE(strayFollowed);
}

}  // namespace
}  // namespace arvena::testing
