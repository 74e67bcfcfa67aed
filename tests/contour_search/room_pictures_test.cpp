// A traced room on a plan of each kind, checked against GEOS polygonize of the same lines (or the
// area in closed form for a bay drawn with an arc) and rendered with the workbench renderer, the
// room's outline in a bright colour with a light fill. With ARVENA_PICTURES_DIR set the picture is
// written there as a PNG (docs/pictures/ holds the ones the documentation shows), through the
// atomic writer.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>
#include <string>

#include "macro/geometry/contour_search.h"
#include "macro/geometry/vertex_chain.h"
#include "tests/contour_search/contour_fixture.h"
#include "tests/contour_search/line_plans.h"
#include "tests/support/picture_file.h"
#include "workbench/files/render.h"

namespace arvena::testing {
namespace {

constexpr double kRelative = 1e-9;

class RoomPictures : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    host().PGSavevar()->pickradius = 9;
  }

  void draw(const LinePlan& plan) {
    for (const GridLine& l : plan.lines) addLine(l.x1, l.y1, l.x2, l.y2);
  }

  // The room at the click as GEOS sees it: the face of the polygonized lines and closures that
  // holds the click.
  Geom oracleRoom(const LinePlan& plan, const Point& click) const {
    std::vector<Geom> lines;
    for (const auto* set : {&plan.lines, &plan.closures})
      for (const GridLine& l : *set)
        lines.push_back(geos_.lineString(std::vector<XY>{{l.x1, l.y1}, {l.x2, l.y2}}));
    for (Geom& face : geos_.polygonize(std::move(lines))) {
      double fromBoundary = 0;
      if (geos_.containsPoint(face.get(), click.x, click.y, fromBoundary)) return std::move(face);
    }
    return Geom(nullptr, Geos::Deleter{geos_.ctx()});
  }

  // The room traced at the click covers the same ground as the oracle's room; a sound line-end
  // trace carries no voids, so then only the oracle's outer loop is compared.
  void expectRoom(const entity& outline, const GEOSGeometry* want, const std::string& what) {
    ASSERT_NE(want, nullptr) << what << ": the oracle sees no room";
    const TracedRoom got = ReadRoom(outline);
    Geom shape = geos_.polygon(got.outer, got.voids);
    Geom shell(nullptr, Geos::Deleter{geos_.ctx()});
    const GEOSGeometry* compare = want;
    if (got.voids.empty() && geos_.holeCount(want) > 0) {
      shell = geos_.polygon(geos_.corners(want));
      compare = shell.get();
    }
    ASSERT_TRUE(geos_.valid(shape.get())) << what << ": the outline crosses itself";
    const double a = area(compare);
    EXPECT_NEAR(area(shape.get()), a, kRelative * a) << what;
    EXPECT_LE(difference(shape.get(), compare), kRelative * a) << what;
  }

  // The traced outline stands out: thick, in a bright colour, over a light fill; a small circle
  // marks the click. Then the drawing is rendered and, when asked for, written out.
  void picture(entity& outline, const Point& click, const std::string& file) {
    outline.color = host().RGBtoDCADRGB(220, 40, 40);
    outline.width = 7;
    ASSERT_TRUE(host().ent_update(&outline));
    attrib fill{};
    host().InitSolidFillAttribute(&fill, host().RGBtoDCADRGB(255, 170, 120), true, 110);
    ASSERT_TRUE(host().atr_add2ent(&outline, &fill));
    entity mark{};
    host().ent_init(&mark, entcrc);
    mark.u.arc.cent = click;
    mark.u.arc.rad = 120;
    mark.color = host().RGBtoDCADRGB(30, 80, 200);
    mark.width = 5;
    ASSERT_TRUE(host().ent_add(&mark));

    wb::files::RenderOptions options;
    options.width = 900;
    const QImage image = wb::files::renderImage(options);
    ASSERT_FALSE(image.isNull()) << file;
    SavePictureIfAsked(image, file);
  }

  // One plan of lines, one click: the traced room is the oracle's, and its picture is made.
  void traceLinePlan(const LinePlan& plan, const Point& click, const std::string& file) {
    draw(plan);
    entity outline{};
    ASSERT_TRUE(geometry::ContourSearch(click, outline, plan.maxOpening, plan.wallThick))
        << plan.name;
    Geom want = oracleRoom(plan, click);
    expectRoom(outline, want.get(), plan.name);
    picture(outline, click, file);
  }
};

TEST_F(RoomPictures, HostStyleDoubleLinesWithEndFaces) {
  // Clicked close to a wall: the line-end trace runs and is kept.
  traceLinePlan(line_plans::HostStyleGrid(3, 2), Point{4400, 1400, 0}, "trace-host-style.png");
}

TEST_F(RoomPictures, SingleLinesWithTJunctions) {
  traceLinePlan(line_plans::SingleLineTJunctions(3, 2), Point{6300, 4000, 0},
                "trace-t-junctions.png");
}

TEST_F(RoomPictures, CrossingLines) {
  traceLinePlan(line_plans::CrossingLines(3, 3), Point{6013, 4507, 0}, "trace-crossings.png");
}

TEST_F(RoomPictures, RoomWithAColumn) {
  // The free column in the first room becomes a void of the outline.
  traceLinePlan(line_plans::ColumnsAndStubs(), Point{600, 700, 0}, "trace-column.png");
  entity found{};
  mode_type m{};
  host().mode_init1(&m);
  host().mode_enttype(&m, entpln);
  const lgl_addr at = host().ent_first(&m);
  ASSERT_TRUE(host().ent_get(&found, at));
  EXPECT_EQ(ReadRoom(found).voids.size(), 1u);
}

// A bay drawn as an arc on the south wall of a single-line room, a second room beside it.
TEST_F(RoomPictures, BayDrawnWithAnArc) {
  const double pi = std::numbers::pi;
  addLine(0, 0, 1000, 0);
  addLine(3000, 0, 4000, 0);
  addLine(0, 3000, 7000, 3000);
  addLine(4000, 0, 7000, 0);
  addLine(0, 0, 0, 3000);
  addLine(4000, 0, 4000, 3000);
  addLine(7000, 0, 7000, 3000);
  addArc(2000, 0, 1000, pi, 2 * pi);
  const Point click{2000, 1000, 0};
  entity outline{};
  ASSERT_TRUE(geometry::ContourSearch(click, outline, 1000, 200));
  // The room and the half disc of the bay, in closed form.
  std::vector<geometry::PlanXY> pts;
  std::vector<double> bulges;
  bool arcs = false;
  for (const pvrec& v : geometry::ReadOuterLoop(outline)) {
    pts.push_back({v.pnt.x, v.pnt.y});
    bulges.push_back(geometry::IsArcVertex(v) ? v.bulge : 0);
    arcs = arcs || bulges.back() != 0;
  }
  const double want = 12e6 + pi * 1e6 / 2;
  EXPECT_NEAR(std::abs(LoopArea(pts, bulges)), want, kRelative * want);
  EXPECT_TRUE(arcs) << "the bay stays an arc";
  picture(outline, click, "trace-arc-bay.png");
}

}  // namespace
}  // namespace arvena::testing
