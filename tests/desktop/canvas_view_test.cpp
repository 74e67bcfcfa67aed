// The canvas's view: the wheel zooms about the cursor, the middle button and the pan keys move
// the drawing, zoom to extents shows everything, and the plug-in's picks use the view.
#include <QTest>
#include <cmath>

#include "tests/desktop/desktop_fixture.h"
#include "workbench/drawing/document.h"
#include "workbench/files/render.h"

namespace arvena::testing {
namespace {

using wb::desktop::DrawingCanvas;

void expectNear(QPointF a, QPointF b, double tolerance) {
  EXPECT_NEAR(a.x(), b.x(), tolerance);
  EXPECT_NEAR(a.y(), b.y(), tolerance);
}

class CanvasView : public DesktopTest {};

TEST_F(CanvasView, TheWheelZoomsAboutThePointUnderTheCursor) {
  openWindow();
  struct Case {
    QPointF at;
    int notches;
  };
  for (const Case& c : {Case{{100, 80}, 1}, Case{{600, 300}, 3}, Case{{250, 400}, -2}}) {
    const QPointF under = canvas().toDrawing(c.at);
    const double before = canvas().unitsPerPixel();
    wheel(c.at, c.notches);
    EXPECT_NEAR(canvas().unitsPerPixel(), before / std::pow(DrawingCanvas::kZoomStep, c.notches),
                before * 1e-9);
    expectNear(canvas().toDrawing(c.at), under, canvas().unitsPerPixel() * 1e-6);
  }
  // The plug-in measures its pick radius in pixels of the view it is shown in.
  EXPECT_DOUBLE_EQ(wb::document().pixelSize(), canvas().unitsPerPixel());
}

TEST_F(CanvasView, TheMiddleButtonDragsTheDrawingAlong) {
  openWindow();
  const QPoint from(300, 300), to(420, 250);
  const QPointF grabbed = canvas().toDrawing(from);
  QTest::mousePress(&canvas(), Qt::MiddleButton, {}, from);
  QTest::mouseMove(&canvas(), QPoint(350, 280));
  QTest::mouseMove(&canvas(), to);
  QTest::mouseRelease(&canvas(), Qt::MiddleButton, {}, to);
  expectNear(canvas().toDrawing(to), grabbed, canvas().unitsPerPixel() * 1e-6);
  // Panning is no pick: the plug-in still waits in its main menu for the first corner.
  EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
  EXPECT_TRUE(menu().hostKeys.empty());
}

TEST_F(CanvasView, PanAndZoomKeysGoThroughThePlugInToTheHost) {
  openWindow();
  const double upp = canvas().unitsPerPixel();
  const QPointF centre = canvas().centre();
  const double stepX = canvas().width() * DrawingCanvas::kPanShare * upp;
  const double stepY = canvas().height() * DrawingCanvas::kPanShare * upp;
  struct Case {
    Qt::Key key;
    QPointF centreMoves;
    double zoom;
  };
  const Case cases[] = {
      {Qt::Key_Right, {stepX, 0}, 1},
      {Qt::Key_Left, {-stepX, 0}, 1},
      {Qt::Key_Up, {0, stepY}, 1},
      {Qt::Key_Down, {0, -stepY}, 1},
      {Qt::Key_PageUp, {0, 0}, DrawingCanvas::kZoomStep},
      {Qt::Key_PageDown, {0, 0}, 1 / DrawingCanvas::kZoomStep},
  };
  for (const Case& c : cases) {
    const std::size_t handed = menu().hostKeys.size();
    const QPointF before = canvas().centre();
    const double scale = canvas().unitsPerPixel();
    pressKey(c.key);
    // The plug-in handed the key to the host, which ran its operation and came back to the menu.
    ASSERT_EQ(menu().hostKeys.size(), handed + 1) << c.key;
    EXPECT_EQ(menu().pending.kind, wb::session::RequestKind::Point);
    EXPECT_EQ(menu().title, "Arvena");
    EXPECT_NEAR(canvas().unitsPerPixel(), scale / c.zoom, scale * 1e-9) << c.key;
    expectNear(canvas().centre() - before, c.centreMoves * (scale / upp), upp * 1e-6);
  }
  pressKey(Qt::Key_Home);
  expectNear(canvas().centre(), centre, upp * 1e-6);
  EXPECT_NEAR(canvas().unitsPerPixel(), upp, upp * 1e-9);
}

TEST_F(CanvasView, ZoomToExtentsShowsEverythingDrawn) {
  openWindow();
  wheel(QPointF(10, 10), 6);
  canvas().zoomExtents();
  const auto drawn = wb::files::visibleExtents();
  ASSERT_TRUE(drawn.has_value());
  const wb::files::DrawingArea shown = canvas().shownArea();
  EXPECT_LE(shown.xmin, drawn->xmin);
  EXPECT_LE(shown.ymin, drawn->ymin);
  EXPECT_GE(shown.xmax, drawn->xmax);
  EXPECT_GE(shown.ymax, drawn->ymax);
  // Fitted, not merely covering: one side is filled up to the margin.
  const double fill = std::max((drawn->xmax - drawn->xmin) / (shown.xmax - shown.xmin),
                               (drawn->ymax - drawn->ymin) / (shown.ymax - shown.ymin));
  EXPECT_GT(fill, 0.85);
}

// Pixels that differ clearly between two pictures of the same size.
int differingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
              std::abs(p.blue() - q.blue()) >
          24)
        ++n;
    }
  return n;
}

TEST_F(CanvasView, APannedPictureIsTheDrawingPaintedAfresh) {
  openWindow();
  wheel(QPointF(450, 350), 2);
  canvas().grab();
  // A drag in several moves: each frame shifts the last picture and paints what came into view.
  QTest::mousePress(&canvas(), Qt::MiddleButton, {}, QPoint(400, 300));
  for (const QPoint& p : {QPoint(430, 290), QPoint(470, 320), QPoint(420, 380), QPoint(300, 330)}) {
    QTest::mouseMove(&canvas(), p);
    canvas().grab();
  }
  QTest::mouseRelease(&canvas(), Qt::MiddleButton, {}, QPoint(300, 330));
  const QImage panned = canvas().grab().toImage();
  canvas().redrawDrawing();
  const QImage fresh = canvas().grab().toImage();
  ASSERT_EQ(panned.size(), fresh.size());
  EXPECT_LE(differingPixels(panned, fresh), panned.width() / 10);
  // The comparison means something: the sample's walls cover many pixels.
  QImage blank(fresh.size(), fresh.format());
  blank.fill(Qt::white);
  EXPECT_GT(differingPixels(fresh, blank), 2000);
}

TEST_F(CanvasView, AChangeToTheDrawingShowsAtTheNextFrame) {
  openWindow();
  const QImage before = canvas().grab().toImage();
  addLine(2000);
  const QImage after = canvas().grab().toImage();
  EXPECT_GT(differingPixels(before, after), 20);
}

}  // namespace
}  // namespace arvena::testing
