// The outlines the renderer strokes and fills: bulge sides bend to the side their sign says, voids
// stay empty, hidden sides and connectors are not drawn, splines stay in their control hull, and
// texts fill exactly the box the host measures.
#include "workbench/files/shape_paths.h"

#include <gtest/gtest.h>

#include <QPainterPathStroker>
#include <cmath>
#include <numbers>

#include "contract/short_string.hpp"
#include "tests/workbench_files/gui_app.h"
#include "workbench/files/text_outline.h"
#include "workbench/geometry/text_metrics.h"

namespace arvena::testing {
namespace {

using wb::files::VertexChain;

pvrec vertex(double x, double y, double bulge = 0, bool hidden = false) {
  pvrec v{};
  v.pnt = Point{x, y, 0};
  v.shape = bulge != 0 ? 1 : 0;
  v.bulge = bulge;
  v.hidden = hidden ? 1 : 0;
  return v;
}

pvrec marked(double x, double y, uint16_t marker) {
  pvrec v = vertex(x, y, 0, true);
  dcal_vert_set_marker(&v, marker);
  return v;
}

// A 10 by 10 square with a 4 by 4 void in the middle, chained as the plug-in chains voids: the
// outer loop, a connector at the start point, the void, and the vertex that closes the void.
VertexChain squareWithVoid() {
  return {vertex(0, 0), vertex(10, 0), vertex(10, 10), vertex(0, 10), marked(0, 0, 1),
          vertex(3, 3), vertex(3, 7),  vertex(7, 7),   vertex(7, 3),  marked(3, 3, 2)};
}

// True when the stroked path passes within the tolerance of the point.
bool drawnAt(const QPainterPath& path, QPointF p, double tolerance = 0.1) {
  QPainterPathStroker stroker;
  stroker.setWidth(2 * tolerance);
  return stroker.createStroke(path).contains(p);
}

struct BulgeCase {
  const char* name;
  Point p1, p2;
  double bulge;
};

TEST(ShapePaths, BulgeSidesBendToTheSideOfTheirSign) {
  const double quarter = std::tan(std::numbers::pi / 8);
  const BulgeCase cases[] = {
      {"straight", {0, 0, 0}, {10, 0, 0}, 0},
      {"half circle counter-clockwise", {10, 0, 0}, {-10, 0, 0}, 1},
      {"half circle clockwise", {10, 0, 0}, {-10, 0, 0}, -1},
      {"quarter counter-clockwise", {10, 0, 0}, {0, 10, 0}, quarter},
      {"quarter clockwise, turned", {0, 10, 0}, {10, 0, 0}, -quarter},
      {"three quarters", {0, -5, 0}, {5, 0, 0}, std::tan(3 * std::numbers::pi / 8)},
      {"shallow", {-3, 2, 0}, {7, 4, 0}, 0.05},
  };
  for (const auto& c : cases) {
    QPainterPath path(wb::files::toQt(c.p1));
    wb::files::appendBulgeSide(path, c.p1, c.p2, c.bulge);
    // The middle of the arc lies off the chord's middle by the sagitta, bulge times half the
    // chord, to the right of the chord's direction for a positive bulge.
    const double dx = c.p2.x - c.p1.x;
    const double dy = c.p2.y - c.p1.y;
    const double chord = std::hypot(dx, dy);
    const double sagitta = c.bulge * chord / 2;
    const QPointF expected((c.p1.x + c.p2.x) / 2 + sagitta * dy / chord,
                           (c.p1.y + c.p2.y) / 2 - sagitta * dx / chord);
    const QPointF mirrored((c.p1.x + c.p2.x) / 2 - sagitta * dy / chord,
                           (c.p1.y + c.p2.y) / 2 + sagitta * dx / chord);
    EXPECT_TRUE(drawnAt(path, expected, 0.01)) << c.name;
    if (c.bulge != 0) {
      EXPECT_FALSE(drawnAt(path, mirrored, 0.01)) << c.name;
    }
    EXPECT_NEAR(path.currentPosition().x(), c.p2.x, 1e-9) << c.name;
    EXPECT_NEAR(path.currentPosition().y(), c.p2.y, 1e-9) << c.name;
  }
}

TEST(ShapePaths, ArcsRunCounterClockwiseFromStartToEndAngle) {
  QPainterPath path;
  wb::files::appendArc(path, Point{0, 0, 0}, 10, 0, std::numbers::pi / 2);
  EXPECT_NEAR(path.pointAtPercent(0.5).x(), 10 * std::cos(std::numbers::pi / 4), 0.01);
  EXPECT_NEAR(path.pointAtPercent(0.5).y(), 10 * std::sin(std::numbers::pi / 4), 0.01);

  // From 270 degrees to 90 degrees passes through 0 degrees, not 180.
  QPainterPath wrap;
  wb::files::appendArc(wrap, Point{0, 0, 0}, 10, 3 * std::numbers::pi / 2, std::numbers::pi / 2);
  EXPECT_NEAR(wrap.pointAtPercent(0.5).x(), 10, 0.01);
  EXPECT_NEAR(wrap.pointAtPercent(0.5).y(), 0, 0.01);
}

TEST(ShapePaths, FilledChainLeavesItsVoidsEmpty) {
  const QPainterPath area = wb::files::chainArea(squareWithVoid());
  EXPECT_TRUE(area.contains(QPointF(1, 1)));
  EXPECT_TRUE(area.contains(QPointF(9, 5)));
  EXPECT_FALSE(area.contains(QPointF(5, 5)));
  EXPECT_FALSE(area.contains(QPointF(11, 5)));

  // A side that bulges out adds its circular segment to the area.
  const VertexChain arched{vertex(0, 0), vertex(10, 0), vertex(10, 10, 0.5), vertex(0, 10)};
  const QPainterPath archedArea = wb::files::chainArea(arched);
  // The top side runs from east to west and bulges to its right, northwards.
  EXPECT_TRUE(archedArea.contains(QPointF(5, 12)));
  EXPECT_FALSE(archedArea.contains(QPointF(5, -1)));
}

TEST(ShapePaths, OutlineLeavesOutHiddenSidesAndConnectors) {
  VertexChain chain = squareWithVoid();
  chain[1].hidden = 1;  // the east side of the outer loop
  // A connector is never drawn, even when the host did not mark it hidden.
  chain[4].hidden = 0;
  const QPainterPath outline = wb::files::chainOutline(chain, true);
  EXPECT_TRUE(drawnAt(outline, {5, 0}));
  EXPECT_FALSE(drawnAt(outline, {10, 5}));
  EXPECT_TRUE(drawnAt(outline, {5, 10}));
  EXPECT_TRUE(drawnAt(outline, {0, 5}));
  EXPECT_TRUE(drawnAt(outline, {3, 5}));  // the void's sides
  EXPECT_TRUE(drawnAt(outline, {7, 5}));
  EXPECT_FALSE(drawnAt(outline, {1.5, 1.5}));  // connector from the start point to the void
  EXPECT_FALSE(drawnAt(outline, {5, 6.5}));
}

TEST(ShapePaths, OpenChainHasNoClosingSide) {
  const VertexChain chain{vertex(0, 0), vertex(10, 0), vertex(10, 10), vertex(0, 10)};
  EXPECT_FALSE(drawnAt(wb::files::chainOutline(chain, false), {0, 5}));
  EXPECT_TRUE(drawnAt(wb::files::chainOutline(chain, true), {0, 5}));
}

TEST(ShapePaths, SplineRunsFromFirstToLastPointInsideItsControlHull) {
  const std::vector<std::vector<Point>> cases = {
      {{0, 0, 0}, {10, 5, 0}},
      {{0, 0, 0}, {5, 10, 0}, {10, 0, 0}},
      {{0, 0, 0}, {2, 8, 0}, {6, -4, 0}, {9, 9, 0}, {12, 1, 0}, {15, 6, 0}},
  };
  for (const auto& pts : cases) {
    const QPainterPath path = wb::files::splinePath(pts);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_NEAR(path.pointAtPercent(0).x(), pts.front().x, 1e-9);
    EXPECT_NEAR(path.pointAtPercent(0).y(), pts.front().y, 1e-9);
    EXPECT_NEAR(path.currentPosition().x(), pts.back().x, 1e-9);
    EXPECT_NEAR(path.currentPosition().y(), pts.back().y, 1e-9);
    QRectF hull;
    for (const Point& p : pts) hull |= QRectF(p.x, p.y, 0, 0).adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
    for (int i = 0; i <= 100; ++i) {
      EXPECT_TRUE(hull.contains(path.pointAtPercent(i / 100.0))) << pts.size() << " points";
    }
  }
  // The middle control point of three pulls the curve towards it without reaching it.
  const std::vector<Point> three{{0, 0, 0}, {5, 10, 0}, {10, 0, 0}};
  const QPointF top = wb::files::splinePath(three).pointAtPercent(0.5);
  EXPECT_GT(top.y(), 2.0);
  EXPECT_LT(top.y(), 10.0);
}

struct TextCase {
  const char* name;
  double ang, slant, aspect;
  uint8_t just;
};

// Position of p in the frame of the box: s along the baseline, t up the left side, both 0..1.
QPointF inBox(const Point box[4], QPointF p) {
  const QPointF o = wb::files::toQt(box[0]);
  const QPointF u = wb::files::toQt(box[1]) - o;
  const QPointF v = wb::files::toQt(box[3]) - o;
  const double det = u.x() * v.y() - u.y() * v.x();
  const QPointF d = p - o;
  return {(d.x() * v.y() - d.y() * v.x()) / det, (u.x() * d.y() - u.y() * d.x()) / det};
}

TEST(TextOutline, GlyphsFillTheMeasuredBox) {
  ensureGuiApp();
  const TextCase cases[] = {
      {"plain", 0, 0, 1, just_left},
      {"centred and turned", 0.7, 0, 1, just_center},
      {"right, narrow", -2.0, 0, 0.6, just_right},
      {"slanted, wide", 0, 0.3, 1.5, just_mid_left},
      {"upside down", std::numbers::pi, 0.1, 1, just_mid_right},
  };
  for (const auto& c : cases) {
    ent_text t{};
    t.pnt = Point{100, 50, 0};
    t.size = 40;
    t.ang = c.ang;
    t.slant = c.slant;
    t.aspect = c.aspect;
    t.just = c.just;
    dcal::assign(t.str, "HEX 1047 WIT");
    Point box[4];
    wb::geometry::textBox(t, box);
    const QPainterPath outline = wb::files::textOutline(t, box);
    ASSERT_FALSE(outline.isEmpty()) << c.name;
    double smin = 1e9, smax = -1e9, tmin = 1e9, tmax = -1e9;
    for (int i = 0; i < outline.elementCount(); ++i) {
      const QPointF q = inBox(box, outline.elementAt(i));
      smin = std::min(smin, q.x());
      smax = std::max(smax, q.x());
      tmin = std::min(tmin, q.y());
      tmax = std::max(tmax, q.y());
    }
    // Capitals and digits stand on the baseline and reach the top; the first and last glyphs
    // nearly touch the box's ends (their side bearings keep a little room).
    EXPECT_GE(smin, -0.01) << c.name;
    EXPECT_LE(smax, 1.01) << c.name;
    EXPECT_LT(smin, 0.03) << c.name;
    EXPECT_GT(smax, 0.97) << c.name;
    EXPECT_NEAR(tmin, 0.0, 0.03) << c.name;
    EXPECT_NEAR(tmax, 1.0, 0.03) << c.name;
  }
}

TEST(TextOutline, EachCharacterSitsInItsOwnAdvanceCell) {
  ensureGuiApp();
  // "I" is narrow in the host's table and "W" wide; the glyph of each must sit inside its cell.
  ent_text t{};
  t.size = 10;
  t.aspect = 1;
  dcal::assign(t.str, "IW");
  Point box[4];
  wb::geometry::textBox(t, box);
  const double split = wb::geometry::textAdvance(U'I') / wb::geometry::textAdvanceSum("IW");
  ent_text first = t;
  dcal::assign(first.str, "I");
  Point firstBox[4];
  wb::geometry::textBox(first, firstBox);
  const QRectF whole = wb::files::textOutline(t, box).boundingRect();
  const QRectF onlyI = wb::files::textOutline(first, firstBox).boundingRect();
  EXPECT_LE(onlyI.right(), split * (box[1].x - box[0].x) + 1e-9);
  EXPECT_GT(whole.right(), onlyI.right() + 0.5 * (box[1].x - box[0].x) * (1 - split));
}

TEST(TextOutline, UnderlineRunsBelowTheWholeBaseline) {
  ensureGuiApp();
  ent_text t{};
  t.size = 10;
  t.aspect = 1;
  t.ttf_flags = ttf_underline;
  dcal::assign(t.str, "AB");
  Point box[4];
  wb::geometry::textBox(t, box);
  const QRectF r = wb::files::textOutline(t, box).boundingRect();
  EXPECT_LT(r.top(), 0.0);
  EXPECT_NEAR(r.left(), box[0].x, 1e-9);
  EXPECT_NEAR(r.right(), box[1].x, 1e-9);
}

TEST(TextOutline, ATextWithLineBreaksIsDrawnAsOneRowPerLine) {
  ensureGuiApp();
  ent_text t{};
  t.size = 10;
  t.aspect = 1;
  dcal::assign(t.str, "WIDE ROW\nI");
  Point box[4];
  wb::geometry::textBox(t, box);
  const QPainterPath outline = wb::files::textOutline(t, box);
  // Glyphs stand on two baselines, the second one line pitch below the first: nothing between
  // the first row's baseline and the second row's top.
  const double pitch = wb::geometry::kLinePitch * t.size;
  const QRectF whole = outline.boundingRect();
  EXPECT_NEAR(whole.top(), -pitch, 0.3);
  EXPECT_NEAR(whole.bottom(), t.size, 0.3);
  const QPainterPath gap = [&] {
    QPainterPath p;
    p.addRect(QRectF(QPointF(-100, t.size - pitch + 0.5), QPointF(100, -0.5)));
    return p;
  }();
  EXPECT_FALSE(outline.intersects(gap));
  // The second row holds only the narrow "I" at the left; the first runs the width of the box.
  const QPainterPath secondRow = outline.intersected([&] {
    QPainterPath p;
    p.addRect(QRectF(QPointF(-100, -pitch - 1), QPointF(100, t.size - pitch + 0.1)));
    return p;
  }());
  EXPECT_LT(secondRow.boundingRect().right(), 0.3 * t.size + 0.1);
  EXPECT_NEAR(whole.right(), box[1].x, 0.5);
}

TEST(TextOutline, EmptyAndBlankTextsDrawNothing) {
  ensureGuiApp();
  for (const char* s : {"", "   "}) {
    ent_text t{};
    t.size = 10;
    t.aspect = 1;
    dcal::assign(t.str, s);
    Point box[4];
    wb::geometry::textBox(t, box);
    EXPECT_TRUE(wb::files::textOutline(t, box).isEmpty()) << '"' << s << '"';
  }
}

}  // namespace
}  // namespace arvena::testing
