// The host's object snapping, ortho and grid: the point each kind gives, which one wins, what
// the canvas marks, and the clicks that reach the plug-in snapped.
#include "workbench/desktop/snapping.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <numbers>

#include "tests/desktop/desktop_fixture.h"

namespace arvena::testing {
namespace {

using wb::desktop::SnapKind;
using wb::desktop::SnapSettings;

// Checks snapping at two levels: the search functions called directly on a small drawing of known
// geometry, and the window, where cursor moves and clicks must give the same kind of result. The
// direct tests pass a cursor, a reach in drawing units and the settings, then compare the kind and
// point returned. The window tests set a view of one unit to the pixel, send moves, clicks and
// keys to the canvas, and read the result from the shown snap, the feedback, the polyline draft or
// the painted pixels. Expected points follow from the coordinates in the two SetUp methods and the
// sample's walls.
void addLineEntity(Point a, Point b) {
  entity e{};
  ent_init(&e, entlin);
  e.u.lin.pt1 = a;
  e.u.lin.pt2 = b;
  ASSERT_TRUE(ent_add(&e));
}

// Fills u.arc for a circle as well as for an arc, so cent and rad serve both. The angles are in
// radians and matter only for the arc.
void addCircle(Point c, double r, bool arc, double bang = 0, double eang = 0) {
  entity e{};
  ent_init(&e, arc ? entarc : entcrc);
  e.u.arc.cent = c;
  e.u.arc.rad = r;
  e.u.arc.bang = bang;
  e.u.arc.eang = eang;
  ASSERT_TRUE(ent_add(&e));
}

// Sets all five object kinds, one on and the rest off, whatever their defaults are. Grid and ortho
// settings keep their defaults.
SnapSettings only(SnapKind kind) {
  SnapSettings s;
  s.endpoint = kind == SnapKind::Endpoint;
  s.midpoint = kind == SnapKind::Midpoint;
  s.intersection = kind == SnapKind::Intersection;
  s.nearest = kind == SnapKind::Nearest;
  s.centre = kind == SnapKind::Centre;
  return s;
}

class Snapping : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // A wall corner at the origin, a line crossing the horizontal wall, an arc and a circle.
    addLineEntity({0, 0, 0}, {1000, 0, 0});
    addLineEntity({0, 0, 0}, {0, 800, 0});
    // Meets the horizontal wall a quarter of the way along: x = 300 + 200 / 4 = 350 at y = 0, the
    // crossing expected below.
    addLineEntity({300, -100, 0}, {500, 300, 0});
    addCircle({2000, 0, 0}, 100, false);
    // A quarter arc from (2200, 1000) to (2000, 1200); the rest of its circle must give no snap.
    addCircle({2000, 1000, 0}, 200, true, 0, std::numbers::pi / 2);
    wb::document().closeStep();
  }
};

// One cursor position with the kinds switched on and the result expected; `at` is not looked at
// when `kind` is None.
struct SnapCase {
  const char* name;
  Point cursor;
  SnapSettings kinds;
  SnapKind kind;  // None: nothing within reach
  Point at;
};

TEST_F(Snapping, EachKindGivesItsPoint) {
  // The default kinds with nearest added, so that the cases also show which kind wins when several
  // are within reach.
  const SnapSettings all = [] {
    SnapSettings s;
    s.nearest = true;
    return s;
  }();
  // The reach is 20 units, and a nearest point closer to the cursor must still lose to the other
  // kinds. The cursor (352, 4) lies on the slanted line itself, at distance 0, yet the crossing
  // about 4.5 away is taken. At (1790, 1000) the full circle would pass 10 units away, but that
  // side is outside the arc's sweep, so nothing is found.
  const SnapCase cases[] = {
      {"end point of two walls", {6, -5, 0}, all, SnapKind::Endpoint, {0, 0, 0}},
      {"far end", {995, 4, 0}, all, SnapKind::Endpoint, {1000, 0, 0}},
      {"midpoint", {503, 6, 0}, all, SnapKind::Midpoint, {500, 0, 0}},
      {"crossing of two lines", {352, 4, 0}, all, SnapKind::Intersection, {350, 0, 0}},
      {"centre of a circle", {2004, 3, 0}, all, SnapKind::Centre, {2000, 0, 0}},
      {"centre of an arc", {1995, 1004, 0}, all, SnapKind::Centre, {2000, 1000, 0}},
      {"end of an arc", {2198, 1005, 0}, all, SnapKind::Endpoint, {2200, 1000, 0}},
      {"midpoint of an arc",
       {2000 + 200 * std::cos(std::numbers::pi / 4) + 3,
        1000 + 200 * std::sin(std::numbers::pi / 4), 0},
       all,
       SnapKind::Midpoint,
       {2000 + 200 * std::cos(std::numbers::pi / 4), 1000 + 200 * std::sin(std::numbers::pi / 4),
        0}},
      {"nearest on a wall", {700, 7, 0}, all, SnapKind::Nearest, {700, 0, 0}},
      {"nearest on a circle", {2000, 108, 0}, all, SnapKind::Nearest, {2000, 100, 0}},
      {"nearest on an arc off its sweep",
       {1790, 1000, 0},
       only(SnapKind::Nearest),
       SnapKind::None,
       {}},
      {"end points only: the midpoint is not taken",
       {503, 6, 0},
       only(SnapKind::Endpoint),
       SnapKind::None,
       {}},
      {"out of reach", {700, 50, 0}, all, SnapKind::None, {}},
  };
  for (const SnapCase& c : cases) {
    const auto r = wb::desktop::findObjectSnap(c.cursor, 20, c.kinds);
    if (c.kind == SnapKind::None) {
      // The message reads r->kind, which is valid because gtest evaluates it only when the check
      // fails, that is, when r holds a value.
      EXPECT_FALSE(r.has_value()) << c.name << ": " << wb::desktop::snapKindName(r->kind);
      continue;
    }
    // Must be an ASSERT: the lines below dereference r. A miss ends the whole test, so later cases
    // are not run.
    ASSERT_TRUE(r.has_value()) << c.name;
    EXPECT_EQ(r->kind, c.kind) << c.name << ": " << wb::desktop::snapKindName(r->kind);
    EXPECT_NEAR(r->at.x, c.at.x, 1e-9) << c.name;
    EXPECT_NEAR(r->at.y, c.at.y, 1e-9) << c.name;
  }
}

TEST_F(Snapping, NothingIsTakenFromLayersThatAreOffOrErasedEntities) {
  // Shows first that the centre is found, so that the misses below come from the erasing and the
  // layer and not from a bad position.
  ASSERT_TRUE(wb::desktop::findObjectSnap({2004, 3, 0}, 20, SnapSettings{}).has_value());
  mode_type m{};
  mode_init(&m);
  mode_lyr(&m, lyr_all);
  // SetUp adds one circle, and the arc is of another type, so the first match is the circle at
  // (2000, 0).
  mode_enttype(&m, entcrc);
  const lgl_addr circle = ent_first(&m);
  ASSERT_FALSE(dcal::isNil(circle));
  wb::document().display().erase(wb::entityId(circle));
  EXPECT_FALSE(wb::desktop::findObjectSnap({2004, 3, 0}, 20, SnapSettings{}).has_value());
  // The entities were added on the current layer, so switching it off must hide the wall corner
  // too.
  lyr_seton(getlyrcurr(), 0, 0);
  EXPECT_FALSE(wb::desktop::findObjectSnap({6, -5, 0}, 20, SnapSettings{}).has_value());
}

TEST_F(Snapping, GridThenOrthoWhenNoObjectIsWithinReach) {
  SnapSettings s;
  s.gridSnap = true;
  s.gridSpacing = 192;
  using wb::desktop::snapPoint;
  // An object snap wins over the grid.
  EXPECT_EQ(snapPoint({5, 4, 0}, 20, s, true, false, std::nullopt).kind, SnapKind::Endpoint);
  // Asked to leave objects out (the key for one click), the grid point.
  auto r = snapPoint({5, 4, 0}, 20, s, false, false, std::nullopt);
  // The corner and the grid point are both (0, 0) here, so only the kind tells which snap was
  // taken.
  EXPECT_EQ(r.kind, SnapKind::Grid);
  EXPECT_EQ(r.at.x, 0);
  r = snapPoint({1200, 700, 0}, 20, s, true, false, std::nullopt);
  EXPECT_EQ(r.kind, SnapKind::Grid);
  // 1200 / 192 = 6.25 rounds to 6, giving 1152; 700 / 192 is about 3.65 and rounds to 4, giving
  // 768. The point is 48 and 68 units from the cursor, so the reach of 20 does not limit the grid.
  EXPECT_EQ(r.at.x, 1152);
  EXPECT_EQ(r.at.y, 768);
  // Ortho holds the point level or plumb with the point before.
  s.gridSnap = false;
  // The larger offset from the point before decides the direction. Here it is 150 across and 400
  // up, so x is held at 1100; in the next call it is 150 across and 50 up, so y is held at 300.
  r = snapPoint({1250, 700, 0}, 20, s, true, true, Point{1100, 300, 0});
  EXPECT_EQ(r.kind, SnapKind::Ortho);
  EXPECT_EQ(r.at.x, 1100);
  EXPECT_EQ(r.at.y, 700);
  r = snapPoint({1250, 350, 0}, 20, s, true, true, Point{1100, 300, 0});
  EXPECT_EQ(r.at.x, 1250);
  EXPECT_EQ(r.at.y, 300);
  // Without a point before, ortho has nothing to hold to.
  EXPECT_EQ(snapPoint({1250, 350, 0}, 20, s, true, true, std::nullopt).kind, SnapKind::None);
}

// ---- in the window ----

class SnappingWindow : public DesktopTest {
 protected:
  // The view is set after openWindow, because that ends by zooming to the extents and would undo
  // it.
  void SetUp() override {
    DesktopTest::SetUp();
    openWindow();
    // One drawing unit to the pixel round Office 1's lower left inner corner (96, 96).
    canvas().setView(QPointF(400, 300), 1.0);
  }
  // Rounds to a whole pixel, so the drawing point under it can be up to half a unit off in x and
  // y. Tests that need the exact point convert the pixel back with toDrawing.
  QPoint pixelOf(QPointF drawing) { return canvas().toPixel(drawing).toPoint(); }
};

TEST_F(SnappingWindow, ClicksReachThePlugInSnappedAndTheMarkerShows) {
  const QPoint nearCorner = pixelOf(QPointF(101, 92));
  moveCursorTo(canvas(), nearCorner);
  const auto& shown = canvas().shownSnap();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->at.x, 96);
  EXPECT_EQ(shown->at.y, 96);
  // The marker is painted round the corner in the snap colour.
  const QImage image = canvas().grab().toImage();
  const double ratio = image.devicePixelRatio();
  const QPointF corner = canvas().toPixel(QPointF(96, 96)) * ratio;
  int marked = 0;
  // Samples the row 6 pixels above the corner and the column 6 pixels to its left, 17 points each,
  // with that offset scaled by the screen's pixel ratio. The test looks for orange: strong red,
  // middling green, little blue.
  for (int d = -8; d <= 8; ++d)
    for (const QPoint p : {QPoint(int(corner.x()) + d, int(corner.y()) - 6 * int(ratio)),
                           QPoint(int(corner.x()) - 6 * int(ratio), int(corner.y()) + d)}) {
      const QColor c = image.pixelColor(p);
      if (c.red() > 180 && c.green() > 80 && c.green() < 170 && c.blue() < 80) ++marked;
    }
  EXPECT_GT(marked, 4);

  // The click gives the corner exactly: the rubber box of the second corner starts there.
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, nearCorner);
  ASSERT_TRUE(menu().feedback.rubberBoxCorner.has_value());
  EXPECT_EQ(menu().feedback.rubberBoxCorner->x, 96);
  EXPECT_EQ(menu().feedback.rubberBoxCorner->y, 96);
}

TEST_F(SnappingWindow, TheKeyLeavesSnappingOutForOneClick) {
  const QPoint nearCorner = pixelOf(QPointF(101, 92));
  // Taken from the rounded pixel that is clicked, so the comparison below can be exact.
  const QPointF raw = canvas().toDrawing(nearCorner);
  pressKey(Qt::Key_F11);
  EXPECT_TRUE(canvas().snapSkipped());
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, nearCorner);
  ASSERT_TRUE(menu().feedback.rubberBoxCorner.has_value());
  EXPECT_EQ(menu().feedback.rubberBoxCorner->x, raw.x());
  EXPECT_EQ(menu().feedback.rubberBoxCorner->y, raw.y());
  // The next click snaps again.
  EXPECT_FALSE(canvas().snapSkipped());
}

TEST_F(SnappingWindow, ToolbarTogglesSwitchEachKind) {
  auto* endpoint = window_->findChild<QAction*>("snapEndpoint");
  auto* intersection = window_->findChild<QAction*>("snapIntersection");
  ASSERT_NE(endpoint, nullptr);
  ASSERT_NE(intersection, nullptr);
  EXPECT_TRUE(window_->toolBar()->actions().contains(endpoint));
  endpoint->trigger();
  // Two walls meet at this corner, so with the end point alone switched off the same spot could
  // still snap as an intersection.
  intersection->trigger();
  EXPECT_FALSE(canvas().snapSettings().endpoint);
  EXPECT_FALSE(canvas().snapSettings().intersection);
  moveCursorTo(canvas(), pixelOf(QPointF(101, 92)));
  // Another kind may still be shown here; only an end point would be wrong.
  EXPECT_FALSE(canvas().shownSnap().has_value() &&
               canvas().shownSnap()->kind == SnapKind::Endpoint);
  endpoint->trigger();
  moveCursorTo(canvas(), pixelOf(QPointF(100, 93)));
  ASSERT_TRUE(canvas().shownSnap().has_value());
  EXPECT_EQ(canvas().shownSnap()->kind, SnapKind::Endpoint);
}

TEST_F(SnappingWindow, ShiftKeepsTheRubberLineLevel) {
  SnapSettings s = canvas().snapSettings();
  // With the object kinds off, only ortho can move the point.
  s.endpoint = s.midpoint = s.intersection = s.centre = s.nearest = false;
  window_->setSnapSettings(s);
  const Point start{300, 300, 0};
  // The start of the rubber line serves as the point before, which ortho needs.
  rubln_on(&start);
  const QPointF from(300, 300);
  const QPoint slanted = pixelOf(from + QPointF(150, 20));
  moveCursorTo(canvas(), slanted);
  // The second argument stands for Shift being held. The cursor is 150 across and 20 up from the
  // start, so the line is held level at y = 300.
  const auto r = canvas().pointAt(slanted, true);
  EXPECT_EQ(r.kind, SnapKind::Ortho);
  EXPECT_EQ(r.at.y, from.y());
  EXPECT_NE(canvas().pointAt(slanted, false).at.y, from.y());
  // The ortho toggle does the same without Shift.
  window_->findChild<QAction*>("ortho")->trigger();
  EXPECT_EQ(canvas().pointAt(slanted, false).at.y, from.y());
}

TEST_F(SnappingWindow, OrthoHoldsAPolylineToItsLastVertex) {
  // The outline entered as a polyline (F2): the host's polyline input, vertex by vertex.
  pressKey(Qt::Key_F2);
  SnapSettings s = canvas().snapSettings();
  s.endpoint = s.midpoint = s.intersection = s.centre = s.nearest = false;
  s.ortho = true;
  window_->setSnapSettings(s);
  // The first point starts the chain the host's polyline input goes on from.
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixelOf(QPointF(300, 300)));
  ASSERT_EQ(menu().pending.kind, wb::session::RequestKind::Polyline);
  // The start is read back rather than taken as 300, since the click was rounded to a pixel.
  const auto first = canvas().lineStart();
  ASSERT_TRUE(first.has_value());
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixelOf(QPointF(310, 500)));
  // The first point answered the point request and is not part of the draft, so the second click
  // gives its first vertex. From (300, 300) to (310, 500) is mostly upward, so x is held.
  ASSERT_EQ(host_->polylineDraft().size(), 1u);
  EXPECT_EQ(host_->polylineDraft().back().at.x, first->x);
  EXPECT_EQ(host_->polylineDraft().back().at.y, canvas().toDrawing(pixelOf(QPointF(310, 500))).y());
  // The next vertex holds to the one before.
  QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixelOf(QPointF(600, 490)));
  ASSERT_EQ(host_->polylineDraft().size(), 2u);
  // From about (300, 500) to (600, 490) is mostly across, so y is held to the vertex before, which
  // is the front of the draft.
  EXPECT_EQ(host_->polylineDraft().back().at.y, host_->polylineDraft().front().at.y);
}

TEST_F(SnappingWindow, TheGridIsShownWithItsSpacing) {
  SnapSettings s = canvas().snapSettings();
  s.gridShown = true;
  s.gridSpacing = 64;
  window_->setSnapSettings(s);
  // Away from the walls: (480, 480) is a grid point inside Office 1, (512, 480) is between two.
  const QImage image = canvas().grab().toImage();
  const double ratio = image.devicePixelRatio();
  // Looks at a 3 by 3 block of pixels, so that rounding the position cannot miss a thin mark.
  auto grey = [&](QPointF drawing) {
    const QPoint p = (canvas().toPixel(drawing) * ratio).toPoint();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixelColor(p + QPoint(dx, dy)).lightness() < 220) return true;
    return false;
  };
  EXPECT_TRUE(grey(QPointF(448, 448)));
  EXPECT_TRUE(grey(QPointF(512, 512)));
  // 448 and 512 are 7 and 8 times 64, while 480 is 7.5 times: halfway in both directions, 32
  // pixels from the nearest grid position.
  EXPECT_FALSE(grey(QPointF(480, 480)));
}

}  // namespace
}  // namespace arvena::testing
