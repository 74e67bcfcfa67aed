// Rendering: images of the expected size whose pixels show each entity where it lies, in its
// colour, with layers that are off, hidden sides, voids and knock-outs respected; and the three
// file formats.
#include "workbench/files/render.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/support/host_fixture.h"
#include "tests/workbench_files/drawing_builders.h"
#include "tests/workbench_files/gui_app.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/sample_drawing.h"
#include "workbench/files/sample_plan.h"

namespace arvena::testing {
namespace {

using wb::files::DrawingArea;
using wb::files::RenderOptions;

// Draws small scenes through the host, renders them and looks at pixels to see what was painted
// where. renderWindow, or paintScreen for the desktop canvas, stores the image together with the
// window it shows; pixelAt maps drawing points through that pair, so a render must come before a
// check. A test that renders with other options has to keep the pair in step by hand. With the
// usual window of 2000 units on 400 pixels, one pixel is 5 units. Loops that draw several scenes
// reset the host first, so that shapes do not pile up.
class RenderTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ensureGuiApp();
    red_ = RGBtoDCADRGB(255, 0, 0);
    blue_ = RGBtoDCADRGB(0, 0, 255);
  }

  // Renders the window of the drawing, 2000 units square round the origin, 400 pixels wide.
  QImage renderWindow(DrawingArea window = {-1000, -1000, 1000, 1000}, int width = 400) {
    RenderOptions o;
    o.width = width;
    o.window = window;
    // Without a margin the window fills the image exactly, which pixelAt relies on when it maps
    // points with window_ and the image size alone.
    o.margin = 0;
    window_ = window;
    image_ = wb::files::renderImage(o);
    return image_;
  }

  // The pixel that shows the drawing point (x, y) in the last rendering.
  QPoint pixelAt(double x, double y) const {
    // The drawing's y axis points up and the image's down: (0, 300) in the usual window gives x
    // 200 and y 140. Flooring, unlike a plain cast, keeps points just outside the left or top edge
    // out of pixel 0.
    const QPointF p = wb::files::fitView(window_, image_.size()).map(QPointF(x, y));
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
  }

  // True when a pixel within one pixel of the point's pixel satisfies the test.
  bool anyNear(double x, double y, const std::function<bool(QColor)>& test) const {
    // The neighbours absorb rounding and the partial cover of thin lines. Those outside the image
    // are skipped.
    const QPoint c = pixelAt(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint p = c + QPoint(dx, dy);
        if (image_.valid(p) && test(image_.pixelColor(p))) return true;
      }
    }
    return false;
  }

  // Thin lines are antialiased and may cover a pixel only in part, so a colour counts when it
  // clearly tints the pixel.
  static bool isRed(QColor c) {
    // Pure red covering a fifth of a white pixel gives (255, 204, 204), a difference of 51, and
    // counts; a tenth gives a difference of about 25 and does not.
    return c.red() > 150 && c.red() - std::max(c.green(), c.blue()) > 40;
  }
  static bool isBlue(QColor c) {
    return c.blue() > 150 && c.blue() - std::max(c.red(), c.green()) > 40;
  }
  static bool isDark(QColor c) { return c.lightness() < 128; }
  static bool isWhite(QColor c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; }
  static bool notWhite(QColor c) { return !isWhite(c); }

  bool redNear(double x, double y) const { return anyNear(x, y, isRed); }
  // Stricter than a look at one pixel: all nine must be nearly white. Pixels outside the image do
  // not count, so the point should lie inside the window.
  bool blankAt(double x, double y) const { return !anyNear(x, y, notWhite); }

  int32_t red_ = 0;
  int32_t blue_ = 0;
  DrawingArea window_;
  QImage image_;
};

// One entity kind each: where its red pixels must be and where the image must stay blank.
struct KindCase {
  const char* name;
  std::function<void(int32_t color)> draw;
  std::vector<QPointF> drawn;
  std::vector<QPointF> blank;
};

TEST_F(RenderTest, EveryEntityKindIsDrawnWhereItLies) {
  const double pi = std::numbers::pi;
  const std::vector<KindCase> cases = {
      {"line",
       [](int32_t c) {
         addLine({-800, 0, 0}, {800, 0, 0}, c);
       },
       {{0, 0}, {700, 0}},
       {{0, 200}, {900, 0}}},
      {"arc",
       [pi](int32_t c) {
         entity e = newEntity(entarc, c);
         e.u.arc.cent = Point{0, 0, 0};
         e.u.arc.rad = 500;
         // From 0 to pi is the upper half. The blank point (0, -500) would be painted if a full
         // circle were drawn, and the centre if the ends were joined or the shape filled.
         e.u.arc.bang = 0;
         e.u.arc.eang = pi;
         added(e);
       },
       {{0, 500}, {500 * std::cos(pi / 4), 500 * std::sin(pi / 4)}},
       {{0, -500}, {0, 0}}},
      {"circle",
       [](int32_t c) {
         entity e = newEntity(entcrc, c);
         e.u.arc.cent = Point{100, 0, 0};
         e.u.arc.rad = 400;
         added(e);
       },
       {{100, 400}, {100, -400}, {500, 0}, {-300, 0}},
       {{100, 0}, {600, 0}}},
      {"polyline with an arc side",
       [](int32_t c) {
         // A bulge of 1 makes a half circle: the side between (500, -500) and (500, 500) swings
         // out by its radius of 500 to (1000, 0), and its chord stays blank at (500, 0). The
         // polyline is open, so (-500, 0) is blank as well. x = 1000 maps to column 400, one past
         // the last, and is found through the neighbour in column 399.
         addPolyline({{-500, -500}, {500, -500, 1}, {500, 500}, {-500, 500}}, false, c);
       },
       {{0, -500}, {1000, 0}, {0, 500}},
       {{-500, 0}, {500, 0}}},
      {"polygon",
       [](int32_t c) {
         entity e = newEntity(entply, c);
         // Three points are enough: the outline closes itself, as (-300, 0) lies on the side from
         // the last point back to the first.
         e.u.ply.npnt = 3;
         e.u.ply.pnt[0] = Point{-600, -600, 0};
         e.u.ply.pnt[1] = Point{600, -600, 0};
         e.u.ply.pnt[2] = Point{0, 600, 0};
         added(e);
       },
       {{0, -600}, {300, 0}, {-300, 0}},
       {{0, 0}, {0, 800}}},
      {"slab with a leaning thickness",
       [](int32_t c) {
         entity e = newEntity(entslb, c);
         e.u.ply.npnt = 4;
         e.u.ply.pnt[0] = Point{-600, -600, 0};
         e.u.ply.pnt[1] = Point{0, -600, 0};
         e.u.ply.pnt[2] = Point{0, 0, 0};
         e.u.ply.pnt[3] = Point{-600, 0, 0};
         // The second outline is the first moved by (400, 400), so it reaches from -200 to 400 on
         // both axes. (100, 400) lies on its top side and (200, 200) on the edge that joins the
         // corners (0, 0) and (400, 400).
         e.u.ply.offset = Point{400, 400, 100};
         added(e);
       },
       {{-300, -600}, {100, 400}, {200, 200}},
       {{-500, -300}, {700, 700}}},
      {"spline",
       [](int32_t c) {
         entity e = newEntity(entbsp, c);
         e.u.bsp.npnt = 3;
         e.u.bsp.pnt[0] = Point{-800, 0, 0};
         // The middle point pulls the curve without lying on it. Halfway along, the height is half
         // of 800, so the curve passes (0, 400) while (0, 800) stays blank.
         e.u.bsp.pnt[1] = Point{0, 800, 0};
         e.u.bsp.pnt[2] = Point{800, 0, 0};
         added(e);
       },
       {{-800, 0}, {800, 0}, {0, 400}},
       {{0, 800}, {0, 0}}},
  };
  for (const KindCase& c : cases) {
    wb::resetHost(wb::hostSetup());
    c.draw(red_);
    renderWindow();
    for (const QPointF& p : c.drawn) {
      EXPECT_TRUE(redNear(p.x(), p.y())) << c.name << " not drawn at " << p.x() << "," << p.y();
    }
    for (const QPointF& p : c.blank) {
      EXPECT_TRUE(blankAt(p.x(), p.y())) << c.name << " drawn at " << p.x() << "," << p.y();
    }
  }
}

TEST_F(RenderTest, TextFillsItsMeasuredBoxAndNothingElse) {
  entity e = addText({-800, -100, 0}, 300, "HELLO", red_);
  Point box[4];
  txtbox(&e, box);
  renderWindow();
  QRect red;
  for (int y = 0; y < image_.height(); ++y) {
    for (int x = 0; x < image_.width(); ++x) {
      // Uniting with one-pixel rectangles grows red to the bounds of all clearly painted pixels.
      // Faint antialiased edges are left out: red on half a pixel has lightness 191 and counts, on
      // a quarter 223 and does not.
      if (image_.pixelColor(x, y).lightness() < 200) red |= QRect(x, y, 1, 1);
    }
  }
  const QPoint ll = pixelAt(box[0].x, box[0].y);
  const QPoint ur = pixelAt(box[2].x, box[2].y);
  ASSERT_FALSE(red.isEmpty());
  EXPECT_GE(red.left(), ll.x() - 1);
  EXPECT_LE(red.right(), ur.x() + 1);
  EXPECT_GE(red.top(), ur.y() - 1);
  EXPECT_LE(red.bottom(), ll.y() + 1);
  // Staying inside the box is not enough, since a tiny text would do so too; the paint must also
  // fill nine tenths of it each way.
  EXPECT_GT(red.width(), 0.9 * (ur.x() - ll.x()));
  EXPECT_GT(red.height(), 0.9 * (ll.y() - ur.y()));
}

TEST_F(RenderTest, DimensionShowsItsLineAndMeasuredText) {
  entity e = newEntity(entdim, red_);
  e.u.dim.pt1 = Point{-600, -300, 0};
  e.u.dim.pt2 = Point{600, -300, 0};
  e.u.dim.txtpnt = Point{0, 200, 0};
  added(e);
  renderWindow();
  // The dimension line runs through the text position, parallel to the measured points, with
  // extension lines down towards them; the measured points themselves stay clear.
  EXPECT_TRUE(redNear(-300, 200));
  EXPECT_TRUE(redNear(300, 200));
  EXPECT_TRUE(redNear(-600, 0));
  EXPECT_TRUE(blankAt(0, -300));
  EXPECT_TRUE(blankAt(0, 0));
}

TEST_F(RenderTest, LayersThatAreOffAreNotDrawn) {
  const lgl_addr hiddenLayer = makeLayer("Hidden");
  lyr_set(hiddenLayer);
  addLine({-800, 300, 0}, {800, 300, 0}, red_);
  setLayerOn(hiddenLayer, false);
  renderWindow();
  EXPECT_TRUE(blankAt(0, 300));
  setLayerOn(hiddenLayer, true);
  renderWindow();
  EXPECT_TRUE(redNear(0, 300));
}

TEST_F(RenderTest, HiddenSidesOfAPolylineAreNotDrawn) {
  // A vertex's hidden flag covers the side that starts there: the second vertex hides the side
  // from (500, -500) to (500, 500), whose middle is (500, 0).
  addPolyline({{-500, -500}, {500, -500, 0, true}, {500, 500}, {-500, 500}}, true, red_);
  renderWindow();
  EXPECT_TRUE(redNear(0, -500));
  EXPECT_TRUE(blankAt(500, 0));
  EXPECT_TRUE(redNear(0, 500));
  EXPECT_TRUE(redNear(-500, 0));
}

struct FillCase {
  const char* name;
  bool outline;
  // 255 is opaque; 128 lets about half of the white sheet through.
  int opacity;
};

struct PaleFillCase {
  const char* name;
  int32_t colour;
  QColor shown;
};

TEST_F(RenderTest, AFillKeepsItsColourExceptTheDrawingColour) {
  // A pale fill is close to the white background; unlike a line of that colour it is not turned
  // black, or a filled room would hide its labels. Colour 1 (white, the drawing colour) is shown
  // black on a white sheet, as its lines are.
  const PaleFillCase cases[] = {{"pale RGB", RGBtoDCADRGB(220, 235, 255), QColor(220, 235, 255)},
                                {"drawing colour 1", 1, QColor(0, 0, 0)}};
  for (const PaleFillCase& c : cases) {
    wb::resetHost(wb::hostSetup());
    entity e = addPolyline({{-400, -400}, {400, -400}, {400, 400}, {-400, 400}}, true, red_);
    attrib fill{};
    InitSolidFillAttribute(&fill, c.colour, false, 255);
    ASSERT_TRUE(atr_add2ent(&e, &fill));
    renderWindow();
    const QColor inside = image_.pixelColor(pixelAt(-250, 250));
    EXPECT_NEAR(inside.red(), c.shown.red(), 3) << c.name;
    EXPECT_NEAR(inside.green(), c.shown.green(), 3) << c.name;
    EXPECT_NEAR(inside.blue(), c.shown.blue(), 3) << c.name;
  }
}

TEST_F(RenderTest, SolidFillsFollowColourOpacityOutlineAndVoids) {
  const FillCase cases[] = {{"opaque, outlined", true, 255},
                            {"opaque, no outline", false, 255},
                            {"half transparent", true, 128}};
  for (const FillCase& c : cases) {
    wb::resetHost(wb::hostSetup());
    // An 800 square with a 200 square void in its middle.
    entity e = addPolyline({{-400, -400},
                            {400, -400},
                            {400, 400},
                            {-400, 400},
                            {-400, -400, 0, true, 1},
                            {-100, -100},
                            {-100, 100},
                            {100, 100},
                            {100, -100},
                            {-100, -100, 0, true, 2}},
                           true, red_);
    attrib fill{};
    // The outline flag decides whether the polyline's own red sides are drawn, both outside and
    // round the void.
    InitSolidFillAttribute(&fill, blue_, c.outline, c.opacity);
    ASSERT_TRUE(atr_add2ent(&e, &fill));
    renderWindow();
    const QColor inside = image_.pixelColor(pixelAt(-250, 250));
    EXPECT_GT(inside.blue(), 240) << c.name;
    // Blue has no red of its own, so the red seen here comes from the white sheet: 255 - 255 = 0
    // when opaque, 255 - 128 = 127 when half transparent.
    EXPECT_NEAR(inside.red(), 255 - c.opacity, 3) << c.name;
    EXPECT_TRUE(blankAt(0, 0)) << c.name << ": the void is filled";
    EXPECT_TRUE(blankAt(600, 0)) << c.name;
    EXPECT_EQ(redNear(400, 0), c.outline) << c.name;
    EXPECT_EQ(redNear(-100, 0), c.outline) << c.name << ": the void's sides";
  }
}

TEST_F(RenderTest, KnockOutsClearWhatLiesUnderThemWhateverTheirOrder) {
  // The knock-out text comes first in the drawing, the filled square after it.
  entity text = newEntity(enttxt, red_);
  text.u.txt.pnt = Point{-300, -50, 0};
  text.u.txt.size = 100;
  text.u.txt.aspect = 1;
  dcal::assign(text.u.txt.str, "- -");
  text.knockout = knock_box;
  added(text);
  // Painted simply in drawing order, this fill would cover the text and its cleared box.
  entity square = addPolyline({{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}, true, blue_);
  attrib fill{};
  InitSolidFillAttribute(&fill, blue_, true, 255);
  ASSERT_TRUE(atr_add2ent(&square, &fill));
  Point box[4];
  txtbox(&text, box);
  renderWindow();
  // Inside the text's box, away from the dashes' strokes, the fill is cleared.
  const double x = box[0].x + 0.02 * (box[1].x - box[0].x);
  EXPECT_TRUE(isWhite(image_.pixelColor(pixelAt(x, box[0].y + 0.9 * (box[3].y - box[0].y)))));
  EXPECT_TRUE(isBlue(image_.pixelColor(pixelAt(0, 300))));
}

TEST_F(RenderTest, ColoursTooCloseToTheBackgroundTakeTheContrastingOne) {
  // The line runs along the middle of a pixel row, so that it covers the row fully.
  addLine({-800, 2.5, 0}, {800, 2.5, 0}, RGBtoDCADRGB(255, 255, 255));
  renderWindow();
  EXPECT_TRUE(anyNear(0, 2.5, [](QColor c) { return c.lightness() < 60; }));
  // Set up by hand, as renderWindow has no choice of background. The window is the same, so
  // window_ still fits the new image.
  RenderOptions o;
  o.width = 400;
  o.window = DrawingArea{-1000, -1000, 1000, 1000};
  o.margin = 0;
  o.background = wb::files::Background::black;
  image_ = wb::files::renderImage(o);
  EXPECT_TRUE(anyNear(0, 2.5, [](QColor c) { return c.lightness() > 200; }));
  EXPECT_EQ(image_.pixelColor(pixelAt(0, 500)), QColor(Qt::black));
}

TEST_F(RenderTest, HeavierLineWeightsAreWider) {
  int previous = 0;
  for (const int32_t weight : {1, 4, 9}) {
    wb::resetHost(wb::hostSetup());
    entity e = newEntity(entlin, red_);
    e.width = weight;
    e.u.lin.pt1 = Point{-800, 0, 0};
    e.u.lin.pt2 = Point{800, 0, 0};
    added(e);
    renderWindow();
    const QPoint c = pixelAt(0, 0);
    int painted = 0;
    // Counts the painted pixels in a column of 21 across the line; each weight must paint strictly
    // more than the one before, and the first at least one.
    for (int y = c.y() - 10; y <= c.y() + 10; ++y) {
      if (!isWhite(image_.pixelColor(c.x(), y))) ++painted;
    }
    EXPECT_GT(painted, previous) << "weight " << weight;
    previous = painted;
  }
}

TEST_F(RenderTest, SymbolsPlaceTheirDefinitionTurnedAndScaled) {
  // The definition: a line from the origin along x, saved as a drawing file of its own.
  addLine({0, 0, 0}, {100, 0, 0}, red_);
  const std::string file = dir("symbols") + "tick.arv";
  std::string error;
  ASSERT_TRUE(wb::saveDrawing(file, &error)) << error;
  // Clears the line that was drawn to be saved, so that only the inserted symbol can paint.
  wb::resetHost(wb::hostSetup());
  const str255 path = dcal::make<str255>(file);
  lgl_addr sym{};
  ASSERT_TRUE(sym_read(&path, &sym));
  entity instance{};
  const Point at{200, 100, 0};
  ASSERT_TRUE(sym_insert(sym, &at, 5, std::numbers::pi / 2, &instance));
  renderWindow();
  // Turned a quarter and five times as long: from (200, 100) up to (200, 600).
  EXPECT_TRUE(redNear(200, 350));
  // Without the scale the line would end at (200, 200), so this point tests the factor 5; (450,
  // 100) would be painted if the turn were missing.
  EXPECT_TRUE(redNear(200, 550));
  EXPECT_TRUE(blankAt(450, 100));
}

TEST_F(RenderTest, SampleShowsItsWallsAndLeavesRoomsAndDoorsOpen) {
  std::string error;
  ASSERT_TRUE(wb::files::buildSampleDrawing(&error)) << error;
  const auto& plan = wb::files::samplePlan();
  // The footprint lies half a wall inside the outer faces, and a negative distance moves an
  // outline outwards; the room probes below use a positive one to move inwards.
  const auto outer = wb::files::offsetPolygon(plan.footprint, -plan.wallThickness / 2);
  // The building's outer faces and a foot round them.
  const double foot = 12 * wb::files::kUnitsPerInch;
  DrawingArea area{outer[0].x, outer[0].y, outer[0].x, outer[0].y};
  for (const auto& p : outer) {
    area.xmin = std::min(area.xmin, p.x - foot);
    area.ymin = std::min(area.ymin, p.y - foot);
    area.xmax = std::max(area.xmax, p.x + foot);
    area.ymax = std::max(area.ymax, p.y + foot);
  }
  renderWindow(area, 1200);
  EXPECT_EQ(image_.width(), 1200);
  EXPECT_EQ(image_.height(), std::lround(1200 * (area.ymax - area.ymin) / (area.xmax - area.xmin)));

  const auto lines = wb::files::wallLines(plan);
  for (const auto& l : lines) {
    const double x = (l.a.x + l.b.x) / 2;
    const double y = (l.a.y + l.b.y) / 2;
    EXPECT_TRUE(anyNear(x, y, isDark)) << "wall line at " << x << "," << y;
  }
  for (const auto& room : plan.rooms) {
    // Takes the room's first inner corner, moved 24 inches in from its walls, so that the probe
    // touches no wall line.
    const auto probe = wb::files::offsetPolygon(wb::files::insideOutline(room, plan.wallThickness),
                                                24 * wb::files::kUnitsPerInch)[0];
    EXPECT_TRUE(blankAt(probe.x, probe.y)) << room.name;
  }
  for (const auto& door : plan.doors) {
    EXPECT_TRUE(blankAt(door.centre.x, door.centre.y)) << "door at " << door.centre.x;
  }
}

TEST_F(RenderTest, FitsTheExtentsWithAMarginWhenNoWindowIsGiven) {
  addLine({0, 0, 0}, {4000, 2000, 0}, red_);
  const auto extents = wb::files::visibleExtents();
  ASSERT_TRUE(extents.has_value());
  EXPECT_DOUBLE_EQ(extents->xmax - extents->xmin, 4000);
  RenderOptions o;
  o.width = 500;
  // Serves as window_ below, because a render with the same options shows this same area; pixelAt
  // would miss its points if the two differed.
  const DrawingArea shown = wb::files::shownArea(o);
  EXPECT_LT(shown.xmin, 0);
  EXPECT_GT(shown.xmax, 4000);
  EXPECT_LT(shown.ymin, 0);
  EXPECT_GT(shown.ymax, 2000);
  image_ = wb::files::renderImage(o);
  window_ = shown;
  EXPECT_EQ(image_.width(), 500);
  EXPECT_TRUE(redNear(0, 0));
  EXPECT_TRUE(redNear(4000, 2000));
  // Both ends lie inside the image, off its border.
  for (const QPoint p : {pixelAt(0, 0), pixelAt(4000, 2000)}) {
    EXPECT_GT(p.x(), 2);
    EXPECT_LT(p.x(), image_.width() - 3);
    EXPECT_GT(p.y(), 2);
    EXPECT_LT(p.y(), image_.height() - 3);
  }
}

TEST_F(RenderTest, AnEmptyDrawingGivesABlankImage) {
  EXPECT_FALSE(wb::files::visibleExtents().has_value());
  RenderOptions o;
  o.width = 120;
  const QImage image = wb::files::renderImage(o);
  ASSERT_EQ(image.width(), 120);
  // A height of 0 would let the loops below pass without looking at a single pixel.
  ASSERT_GT(image.height(), 0);
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) EXPECT_TRUE(isWhite(image.pixelColor(x, y)));
  }
}

TEST_F(RenderTest, WritesPngSvgAndPdfFiles) {
  addLine({0, 0, 0}, {3000, 1000, 0}, red_);
  RenderOptions o;
  o.width = 300;
  const int height = wb::files::fittedHeight(wb::files::shownArea(o), 300);
  const std::string out = dir("out");
  std::string error;

  // The upper-case ending also checks that the format is chosen without regard to case.
  ASSERT_TRUE(wb::files::renderToFile(out + "a.PNG", o, &error)) << error;
  const QImage png(QString::fromStdString(out + "a.PNG"));
  EXPECT_EQ(png.size(), QSize(300, height));

  ASSERT_TRUE(wb::files::renderToFile(out + "a.svg", o, &error)) << error;
  QFile svg(QString::fromStdString(out + "a.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray svgText = svg.readAll();
  EXPECT_TRUE(svgText.contains("<svg"));
  EXPECT_TRUE(svgText.contains(QByteArray("viewBox=\"0 0 300 ") + QByteArray::number(height)));

  ASSERT_TRUE(wb::files::renderToFile(out + "a.pdf", o, &error)) << error;
  QFile pdf(QString::fromStdString(out + "a.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(RenderTest, RefusesUnknownFormatsAndUnwritablePaths) {
  addLine({0, 0, 0}, {100, 100, 0}, red_);
  // This folder is never created, so the three known formats fail when writing; the first two
  // paths fail on their ending.
  const std::string missing = dir("out") + "no/such/folder/";
  const std::string cases[] = {dir("out") + "a.bmp", dir("out") + "noextension", missing + "a.png",
                               missing + "a.svg", missing + "a.pdf"};
  for (const std::string& path : cases) {
    std::string error;
    EXPECT_FALSE(wb::files::renderToFile(path, RenderOptions{}, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  RenderOptions tooWide;
  // The ending and the folder are good here, so the width of 0 alone must cause the refusal.
  tooWide.width = 0;
  std::string error;
  EXPECT_FALSE(wb::files::renderToFile(dir("out") + "a.png", tooWide, &error));
  EXPECT_FALSE(error.empty());
}

// The screen: the display model and the visible area of the desktop canvas.
class ScreenRenderTest : public RenderTest {
 protected:
  // Paints the window of 2000 units square round the origin into a 400-pixel image the way the
  // canvas does.
  void paintScreen(const wb::files::ScreenOptions& screen) {
    window_ = {-1000, -1000, 1000, 1000};
    image_ = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it needs a white sheet before painting; blankAt
    // depends on it.
    image_.fill(Qt::white);
    QPainter painter(&image_);
    wb::files::paintDrawing(painter, wb::files::fitView(window_, image_.size()),
                            wb::files::styleFor(wb::files::Background::white), screen);
  }
  static wb::files::ScreenOptions displayed() {
    wb::files::ScreenOptions screen;
    screen.displayModel = true;
    return screen;
  }
  // The green limit sets it apart from white and the blue one from red, so a plain red line does
  // not count as highlighted.
  static bool isMagenta(QColor c) { return c.red() > 150 && c.blue() > 150 && c.green() < 100; }
};

TEST_F(ScreenRenderTest, ErasedEntitiesAreLeftOffTheScreenOnly) {
  entity e = addLine({-800, 300, 0}, {800, 300, 0}, red_);
  // 0 takes the entity off the display model and 1 puts it back; the drawing itself keeps it, as
  // the paint with default options shows.
  ent_draw(&e, 0);
  paintScreen(displayed());
  EXPECT_TRUE(blankAt(0, 300));
  paintScreen({});
  EXPECT_TRUE(redNear(0, 300));
  ent_draw(&e, 1);
  paintScreen(displayed());
  EXPECT_TRUE(redNear(0, 300));
}

TEST_F(ScreenRenderTest, DisplayListImagesShowOnTheScreenOnly) {
  entity line{};
  ent_init(&line, entlin);
  line.u.lin.pt1 = Point{-800, -300, 0};
  line.u.lin.pt2 = Point{800, -300, 0};
  line.color = red_;
  ent_draw_dl(&line, 1, true);
  entity box = addPolyline({{-200, -200}, {200, -200}, {200, 200}, {-200, 200}}, true, blue_);
  ent_draw_dl(&box, 1, true);
  ent_del(&box);  // the image keeps its own copy of the vertices
  paintScreen(displayed());
  EXPECT_TRUE(redNear(0, -300));
  EXPECT_TRUE(anyNear(0, 200, isBlue));
  // Neither shape is in the drawing now: the line was never added and the box was deleted.
  paintScreen({});
  EXPECT_TRUE(blankAt(0, -300));
  EXPECT_TRUE(blankAt(0, 200));
}

TEST_F(ScreenRenderTest, HighlightedEntitiesAreDrawnOverInTheHighlightColour) {
  entity lit = addLine({-800, 300, 0}, {800, 300, 0}, red_);
  // The second line stays unlit, to show that only the chosen entity is tinted.
  addLine({-800, -300, 0}, {800, -300, 0}, red_);
  hi_lite(1, &lit, 1, 1);
  paintScreen(displayed());
  EXPECT_TRUE(anyNear(0, 300, isMagenta));
  EXPECT_TRUE(redNear(0, -300));
  EXPECT_FALSE(anyNear(0, -300, isMagenta));
  unhilite_all(0, 1, 0);
  paintScreen(displayed());
  EXPECT_FALSE(anyNear(0, 300, isMagenta));
}

TEST_F(ScreenRenderTest, TheVisibleAreaKeepsEverythingThatReachesIntoIt) {
  // Both ends far outside, the middle across the view; and one wholly outside.
  addLine({-50000, 0, 0}, {50000, 0, 0}, red_);
  addLine({5000, 5000, 0}, {6000, 6000, 0}, blue_);
  wb::files::ScreenOptions screen = displayed();
  // Equals the painted window. A check on end points alone would drop the long line, though it
  // crosses the whole view.
  screen.visible = DrawingArea{-1000, -1000, 1000, 1000};
  paintScreen(screen);
  EXPECT_TRUE(redNear(0, 0));
  EXPECT_TRUE(redNear(-900, 0));
}

}  // namespace
}  // namespace arvena::testing
