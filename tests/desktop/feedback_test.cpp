// What the canvas draws while a request waits: rubber bands from their anchor to the cursor,
// the drags of the host API moved or turned with the cursor, and marks.
#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/stand_in_plugin.h"

namespace arvena::testing {
namespace {

using wb::session::RequestKind;

class Feedback : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    standIn() = StandInPlugin{};
    standIn().asks = RequestKind::Point;
    openWindow(&StandInMain);
    // The cursor as it is: no snap to the sample's walls moves it.
    wb::desktop::SnapSettings free;
    free.endpoint = free.midpoint = free.intersection = free.centre = free.nearest = false;
    window_->setSnapSettings(free);
    // One drawing unit to the pixel, the origin in the middle of the canvas.
    canvas().setView(QPointF(0, 0), 1.0);
  }

  // Paints the canvas with the cursor at the drawing point.
  void paintWithCursorAt(QPointF at) {
    moveCursorTo(canvas(), canvas().toPixel(at));
    image_ = canvas().grab().toImage();
  }

  // Whether a pixel round the drawing point passes the test; the picture has the screen's pixels.
  bool near(QPointF at, const std::function<bool(QColor)>& test) {
    const double ratio = image_.devicePixelRatio();
    const QPoint c = (canvas().toPixel(at) * ratio).toPoint();
    const int reach = static_cast<int>(std::ceil(ratio));
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (image_.valid(c + QPoint(dx, dy)) && test(image_.pixelColor(c + QPoint(dx, dy))))
          return true;
    return false;
  }
  static bool tinted(QColor c) { return c.lightness() < 235; }
  static bool red(QColor c) {
    return c.red() > 150 && c.red() - std::max(c.green(), c.blue()) > 40;
  }
  bool drawnAt(QPointF at) { return near(at, tinted); }

  QImage image_;
};

// Every feedback is drawn where it must be and not where it would be without the cursor's move.
struct FeedbackCase {
  const char* name;
  std::function<void()> show;
  QPointF cursor;
  std::vector<QPointF> drawn;
  std::vector<QPointF> blank;
};

TEST_F(Feedback, EachKindFollowsTheCursor) {
  const Point a{-200, -100, 0}, b{200, -100, 0};
  const FeedbackCase cases[] = {
      {"rubber line", [&] { rubln_on(&a); }, {0, 100}, {{-100, 0}}, {{0, -100}}},
      {"rubber box",
       [&] { rubbx_on(&a); },
       {100, 150},
       {{-50, -100}, {100, 0}, {-50, 150}},
       {{-50, 0}}},
      {"two points", [&] { drag2Pt(&a, &b, 0); }, {0, 200}, {{-100, 50}, {100, 50}}, {{0, -100}}},
      {"polygon",
       [&] {
         const Point pts[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}};
         const Point ref{0, 0, 0};
         dragPly(3, pts, &ref, 0);
       },
       {-150, 120},
       {{-100, 120}, {-50, 145}},
       {{50, 0}}},
      {"box moved",
       [&] {
         const Point c1{0, 0, 0}, c2{80, 60, 0}, ref{0, 0, 0};
         dragBoxMov(&c1, &c2, &ref);
       },
       {100, 100},
       {{140, 100}, {180, 130}, {140, 160}},
       {{40, 0}}},
  };
  for (const FeedbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& f = menu().feedback;
    f = {};
    c.show();
    paintWithCursorAt(c.cursor);
    for (const QPointF& p : c.drawn) EXPECT_TRUE(drawnAt(p)) << p.x() << ", " << p.y();
    for (const QPointF& p : c.blank) EXPECT_FALSE(drawnAt(p)) << p.x() << ", " << p.y();
  }
}

TEST_F(Feedback, DraggedEntitiesMoveAndTurnWithTheCursor) {
  // Nothing of the sample near the origin at this view: a drawing of its own.
  wb::resetHost(wb::hostSetup());
  entity line{};
  ent_init(&line, entlin);
  line.u.lin.pt1 = Point{0, 0, 0};
  line.u.lin.pt2 = Point{100, 0, 0};
  line.color = RGBtoDCADRGB(255, 0, 0);
  ASSERT_TRUE(ent_add(&line));
  ssAdd(10, &line);
  mode_type selection{};
  mode_init(&selection);
  mode_ss(&selection, 10);
  const Point origin{0, 0, 0};

  // Hidden from the screen while dragged, as the plug-in does, so only the drag shows.
  ent_draw(&line, 0);
  dragModeMove(&selection, &origin);
  paintWithCursorAt({0, 150});
  EXPECT_TRUE(near({50, 150}, red));
  EXPECT_FALSE(near({50, 0}, red));

  dragModeRot(&selection, &origin);
  paintWithCursorAt({0, 200});  // a quarter turn
  EXPECT_TRUE(near({0, 50}, red));
  EXPECT_FALSE(near({50, 0}, red));
}

TEST_F(Feedback, MarksAreSquaresOfTheirSizeAndColour) {
  const Point at{50, 50, 0};
  mark_pnt(&at, 12, RGBtoDCADRGB(255, 0, 0));
  paintWithCursorAt({-200, -200});
  EXPECT_TRUE(near({56, 50}, red));
  EXPECT_TRUE(near({50, 44}, red));
  EXPECT_FALSE(near({50, 50}, red));
  mark_clear();
  paintWithCursorAt({-200, -200});
  EXPECT_FALSE(near({56, 50}, red));
}

}  // namespace
}  // namespace arvena::testing
