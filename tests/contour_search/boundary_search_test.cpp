// The room search by boundary, against GEOS polygonize of the same lines with the same openings
// closed: the face search alone, the whole contour search on plans drawn in the host, and bad
// input.
#include "macro/geometry/boundary_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "macro/geometry/contour_search.h"
#include "macro/geometry/plan_faces.h"
#include "macro/geometry/vertex_chain.h"
#include "tests/contour_search/contour_fixture.h"
#include "tests/contour_search/line_plans.h"

namespace arvena::testing {
namespace {

using geometry::FaceAround;
using geometry::PlanFace;
using geometry::PlanSegment;
using geometry::PlanXY;
using geometry::SoundOutline;

constexpr double kRelative = 1e-9;

std::vector<PlanSegment> Segments(const std::vector<GridLine>& lines) {
  std::vector<PlanSegment> out;
  for (const GridLine& l : lines) out.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
  return out;
}

std::vector<XY> Xy(const std::vector<PlanXY>& loop) {
  std::vector<XY> out;
  for (const PlanXY& q : loop) out.push_back({q.x, q.y});
  return out;
}

class BoundarySearch : public ContourTest {
 protected:
  // The faces GEOS finds in the plan's lines and closures.
  std::vector<Geom> oracleFaces(const LinePlan& plan) const {
    std::vector<Geom> lines;
    for (const auto* set : {&plan.lines, &plan.closures})
      for (const GridLine& l : *set)
        lines.push_back(geos_.lineString(std::vector<XY>{{l.x1, l.y1}, {l.x2, l.y2}}));
    return geos_.polygonize(std::move(lines));
  }

  // The oracle's face holding p, or null when p lies in none.
  const GEOSGeometry* faceAt(const std::vector<Geom>& faces, const Point& p) const {
    for (const Geom& f : faces) {
      double fromBoundary = 0;
      if (geos_.containsPoint(f.get(), p.x, p.y, fromBoundary)) return f.get();
    }
    return nullptr;
  }

  // The region a face covers: outer loop less its voids.
  Geom region(const std::vector<XY>& outer, const std::vector<std::vector<XY>>& voids) const {
    return geos_.polygon(outer, voids);
  }

  void expectSame(const GEOSGeometry* got, const GEOSGeometry* want, const std::string& what) {
    ASSERT_TRUE(geos_.valid(got)) << what << ": the outline crosses itself";
    const double a = area(want);
    EXPECT_NEAR(area(got), a, kRelative * a) << what;
    EXPECT_LE(difference(got, want), kRelative * a) << what;
  }

  void draw(const LinePlan& plan) {
    for (const GridLine& l : plan.lines) addLine(l.x1, l.y1, l.x2, l.y2);
  }
};

std::vector<LinePlan> OraclePlans() {
  using namespace line_plans;
  return {SingleLineTJunctions(),
          CrossingLines(),
          DoubleLineDoorGaps(),
          HostStyleGrid(),
          ColumnsAndStubs(),
          Moved(SingleLineTJunctions(), 3.7e8, -1.1e8),
          Moved(ColumnsAndStubs(), -2e7, 5e6)};
}

TEST_F(BoundarySearch, FaceAroundEveryClickMatchesPolygonize) {
  for (const LinePlan& plan : OraclePlans()) {
    const std::vector<Geom> faces = oracleFaces(plan);
    for (const Point& click : plan.clicks) {
      const std::string what =
          plan.name + " at " + std::to_string(click.x) + "," + std::to_string(click.y);
      const GEOSGeometry* want = faceAt(faces, click);
      ASSERT_NE(want, nullptr) << what << ": the oracle sees no room";
      const std::optional<PlanFace> face =
          FaceAround(Segments(plan.lines), {click.x, click.y}, plan.maxOpening);
      ASSERT_TRUE(face) << what;
      std::vector<std::vector<XY>> voids;
      for (const auto& v : face->voids) voids.push_back(Xy(v));
      Geom got = region(Xy(face->outer), voids);
      expectSame(got.get(), want, what);
    }
  }
}

// Through the host: lines drawn in the drawing, every room clicked, also far from every wall
// (beyond the pick radius), and the result read back from the outline added to the drawing.
TEST_F(BoundarySearch, ContourSearchOnDrawnPlansMatchesPolygonize) {
  for (const LinePlan& plan : OraclePlans()) {
    fresh();
    draw(plan);
    host().PGSavevar()->pickradius = 9;
    const int lines = count(entlin);
    const std::vector<Geom> faces = oracleFaces(plan);
    int added = 0;
    for (const Point& click : plan.clicks) {
      const std::string what =
          plan.name + " at " + std::to_string(click.x) + "," + std::to_string(click.y);
      const GEOSGeometry* want = faceAt(faces, click);
      ASSERT_NE(want, nullptr) << what;
      entity outline{};
      ASSERT_TRUE(geometry::ContourSearch(click, outline, plan.maxOpening, plan.wallThick)) << what;
      ++added;
      const TracedRoom got = ReadRoom(outline);
      Geom shape = region(got.outer, got.voids);
      // A sound line-end trace is kept as it is, without voids; its outer loop is the room's.
      if (got.voids.empty() && geos_.holeCount(want) > 0) {
        Geom shell = geos_.polygon(geos_.corners(want));
        expectSame(shape.get(), shell.get(), what + " (outer loop)");
      } else {
        expectSame(shape.get(), want, what);
      }
      EXPECT_EQ(count(entlin, true), lines) << what << ": a line is left marked";
      EXPECT_EQ(host().PGSavevar()->pickradius, 9) << what;
      EXPECT_EQ(count(entpln), added) << what << ": only the outline is added";
    }
  }
}

// Single-line plans are where the line-end trace fails; there the search must give the voids.
TEST_F(BoundarySearch, IslandsBecomeVoids) {
  const LinePlan plan = line_plans::ColumnsAndStubs();
  draw(plan);
  host().PGSavevar()->pickradius = 9;
  struct Case {
    Point click;
    std::size_t voids;
  };
  for (const Case& c : {Case{{600, 700, 0}, 1}, Case{{4600, 700, 0}, 1}, Case{{8600, 700, 0}, 0}}) {
    entity outline{};
    ASSERT_TRUE(geometry::ContourSearch(c.click, outline, plan.maxOpening, plan.wallThick));
    const TracedRoom got = ReadRoom(outline);
    EXPECT_EQ(got.voids.size(), c.voids) << c.click.x;
    EXPECT_NEAR(std::abs(area(polygon(got.outer).get())), line_plans::kW * line_plans::kD, 1e-6)
        << c.click.x;
  }
}

double FaceArea(const PlanFace& face) {
  double a = LoopArea(face.outer, face.outerBulges);
  for (std::size_t i = 0; i < face.voids.size(); ++i)
    a += LoopArea(face.voids[i], face.voidBulges[i]);
  return a;
}

// An arc of the circle round c from angle from to angle to, counter-clockwise, as a side.
PlanSegment ArcSide(PlanXY c, double r, double from, double to) {
  return {{c.x + r * std::cos(from), c.y + r * std::sin(from)},
          {c.x + r * std::cos(to), c.y + r * std::sin(to)},
          std::tan((to - from) / 4)};
}

// Rooms bounded by arcs: bays, round columns and a curved wall across a corner. The areas are
// known in closed form.
TEST_F(BoundarySearch, ArcsStayArcs) {
  const double pi = std::numbers::pi;
  const std::vector<PlanSegment> north = {
      {{4000, 0}, {4000, 3000}}, {{4000, 3000}, {0, 3000}}, {{0, 3000}, {0, 0}}};
  auto with = [&](std::vector<PlanSegment> extra) {
    std::vector<PlanSegment> all = north;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  const PlanSegment bay = ArcSide({2000, 0}, 1000, pi, 2 * pi);
  const std::vector<PlanSegment> fullSouth = {{{0, 0}, {4000, 0}}};
  const std::vector<PlanSegment> southWithBay = {{{0, 0}, {1000, 0}}, {{3000, 0}, {4000, 0}}, bay};
  struct Case {
    std::string what;
    std::vector<PlanSegment> lines;
    PlanXY click;
    double area;
    std::size_t voids;
    bool arcs;  // the region has arc sides
  };
  std::vector<PlanSegment> bayRoom = with(southWithBay);
  std::vector<PlanSegment> bayBehindWall = with(fullSouth);
  bayBehindWall.push_back(bay);
  std::vector<PlanSegment> column = with(fullSouth);
  column.push_back(ArcSide({2000, 1500}, 300, 0, pi));
  column.push_back(ArcSide({2000, 1500}, 300, pi, 2 * pi));
  std::vector<PlanSegment> curved = with(fullSouth);
  curved.push_back(ArcSide({0, 3000}, 1000, -100 * pi / 180, 10 * pi / 180));
  const std::vector<Case> cases = {
      {"bay, clicked in the room", bayRoom, {2000, 1500}, 12e6 + pi * 1e6 / 2, 0, true},
      {"bay, clicked in the bay", bayRoom, {2000, -500}, 12e6 + pi * 1e6 / 2, 0, true},
      {"bay behind a wall line", bayBehindWall, {2000, 1500}, 12e6, 0, false},
      {"the bay alone", bayBehindWall, {2000, -500}, pi * 1e6 / 2, 0, true},
      {"round column", column, {500, 500}, 12e6 - pi * 9e4, 1, true},
      {"inside the round column", column, {2000, 1500}, pi * 9e4, 0, true},
      {"curved wall across a corner", curved, {2000, 1000}, 12e6 - pi * 1e6 / 4, 0, true},
      {"the corner behind it", curved, {300, 2800}, pi * 1e6 / 4, 0, true},
  };
  for (const Case& c : cases) {
    const std::optional<PlanFace> face = FaceAround(c.lines, c.click, 1000);
    ASSERT_TRUE(face) << c.what;
    EXPECT_NEAR(FaceArea(*face), c.area, kRelative * c.area) << c.what;
    EXPECT_EQ(face->voids.size(), c.voids) << c.what;
    bool arcs = false;
    for (double b : face->outerBulges) arcs = arcs || b != 0;
    for (const auto& v : face->voidBulges)
      for (double b : v) arcs = arcs || b != 0;
    EXPECT_EQ(arcs, c.arcs) << c.what << ": arcs are kept as arcs";
  }
}

// A bay drawn with an arc entity and a round column drawn as a circle, clicked in the drawing.
TEST_F(BoundarySearch, ArcsAndCirclesInTheDrawing) {
  const double pi = std::numbers::pi;
  addLine(0, 0, 1000, 0);
  addLine(3000, 0, 4000, 0);
  addLine(4000, 0, 4000, 3000);
  addLine(4000, 3000, 0, 3000);
  addLine(0, 3000, 0, 0);
  addArc(2000, 0, 1000, pi, 2 * pi);
  addCircle(2000, 2000, 300);
  host().PGSavevar()->pickradius = 9;
  for (const Point& click : {Point{2000, 1000, 0}, Point{30, 1500, 0}, Point{2000, -900, 0}}) {
    entity outline{};
    ASSERT_TRUE(geometry::ContourSearch(click, outline, 1000, 200)) << click.x << "," << click.y;
    const std::vector<pvrec> outer = geometry::ReadOuterLoop(outline);
    std::vector<PlanXY> pts;
    std::vector<double> bulges;
    for (const pvrec& v : outer) {
      pts.push_back({v.pnt.x, v.pnt.y});
      bulges.push_back(geometry::IsArcVertex(v) ? v.bulge : 0);
    }
    const double outerArea = std::abs(LoopArea(pts, bulges));
    EXPECT_NEAR(outerArea, 12e6 + pi * 1e6 / 2, kRelative * 12e6) << click.x << "," << click.y;
    const TracedRoom got = ReadRoom(outline);
    EXPECT_EQ(got.voids.size(), 1u) << "the round column is a void";
    EXPECT_EQ(count(entpln), 1);
    host().ent_del(&outline);
  }
}

// The search's window grows past regions that cannot be final without looking for them, going by
// LeastFarthest: it must never exceed how far the region found in that window reaches. Windows
// of the lines nearest each click, as the search's window grows, on every oracle plan and on
// rooms bounded by arcs.
TEST_F(BoundarySearch, LeastFarthestNeverExceedsTheRegionFound) {
  const double pi = std::numbers::pi;
  struct Plan {
    std::string name;
    std::vector<PlanSegment> lines;
    std::vector<Point> clicks;
    double maxOpening;
  };
  std::vector<Plan> plans;
  for (const LinePlan& plan : OraclePlans())
    plans.push_back({plan.name, Segments(plan.lines), plan.clicks, plan.maxOpening});
  plans.push_back({"bay and round column",
                   {{{0, 0}, {1000, 0}},
                    {{3000, 0}, {4000, 0}},
                    {{4000, 0}, {4000, 3000}},
                    {{4000, 3000}, {0, 3000}},
                    {{0, 3000}, {0, 0}},
                    ArcSide({2000, 0}, 1000, pi, 2 * pi),
                    ArcSide({2000, 2000}, 300, 0, pi),
                    ArcSide({2000, 2000}, 300, pi, 2 * pi)},
                   {{2000, 1000, 0}, {2000, -900, 0}, {2000, 2000, 0}, {30, 1500, 0}},
                   1000});
  const auto distance = [](const PlanSegment& s, PlanXY q) {
    // Straight sides by their chord, arcs by their ends: enough to order the lines into windows.
    const double wx = s.b.x - s.a.x, wy = s.b.y - s.a.y, ww = wx * wx + wy * wy;
    const double t =
        ww > 0 ? std::clamp(((q.x - s.a.x) * wx + (q.y - s.a.y) * wy) / ww, 0.0, 1.0) : 0;
    return std::hypot(q.x - s.a.x - t * wx, q.y - s.a.y - t * wy);
  };
  int checked = 0;
  for (const Plan& plan : plans) {
    for (const Point& click : plan.clicks) {
      const PlanXY p{click.x, click.y};
      for (double r = 200; r < 1e5; r *= 2) {
        std::vector<PlanSegment> window;
        for (const PlanSegment& s : plan.lines)
          if (distance(s, p) <= r) window.push_back(s);
        const std::optional<PlanFace> face = FaceAround(window, p, plan.maxOpening);
        if (!face) continue;
        ++checked;
        EXPECT_LE(geometry::LeastFarthest(window, p),
                  geometry::FarthestFrom(face->outer, face->outerBulges, p))
            << plan.name << " at " << click.x << "," << click.y << ", window " << r;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// A click far from every wall starts the window where NearestLineLayer found a line: the outline
// is the one a window grown from the pick radius finds, vertex for vertex.
TEST_F(BoundarySearch, WindowStartedAtTheNearestLineFindsTheSameOutline) {
  for (const LinePlan& plan : OraclePlans()) {
    fresh();
    draw(plan);
    addCircle(plan.clicks.front().x + 400, plan.clicks.front().y + 100, 150);
    host().PGSavevar()->pickradius = 9;
    for (const Point& click : plan.clicks) {
      const std::string what =
          plan.name + " at " + std::to_string(click.x) + "," + std::to_string(click.y);
      lgl_addr layer{};
      double reached = 0;
      ASSERT_TRUE(geometry::NearestLineLayer(click, layer, reached)) << what;
      entity fromPick{}, fromReached{};
      const bool found = geometry::BoundarySearch(click, layer, plan.maxOpening, fromPick);
      ASSERT_EQ(geometry::BoundarySearch(click, layer, plan.maxOpening, fromReached, reached),
                found)
          << what;
      if (!found) continue;
      const std::vector<pvrec> want = geometry::ReadChain(fromPick);
      const std::vector<pvrec> got = geometry::ReadChain(fromReached);
      ASSERT_EQ(got.size(), want.size()) << what;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].pnt.x, want[i].pnt.x) << what << ", vertex " << i;
        EXPECT_EQ(got[i].pnt.y, want[i].pnt.y) << what << ", vertex " << i;
        EXPECT_EQ(got[i].shape, want[i].shape) << what << ", vertex " << i;
        EXPECT_EQ(got[i].bulge, want[i].bulge) << what << ", vertex " << i;
      }
      host().ent_del(&fromPick);
      host().ent_del(&fromReached);
    }
  }
}

// Clicks the search cannot settle on one room: on a wall between two rooms, on a corner, not a
// number. Either a sound room or nothing, with every mark and the pick radius restored.
TEST_F(BoundarySearch, AwkwardClicksGiveASoundRoomOrNothing) {
  const LinePlan plan = line_plans::SingleLineTJunctions(2, 1);
  draw(plan);
  host().PGSavevar()->pickradius = 9;
  const int lines = count(entlin);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int added = 0;
  for (const Point& click : {Point{4000, 1500, 0}, Point{4000, 0, 0}, Point{nan, 1500, 0}}) {
    entity outline{};
    if (geometry::ContourSearch(click, outline, plan.maxOpening, plan.wallThick)) {
      ++added;
      const TracedRoom got = ReadRoom(outline);
      Geom shape = region(got.outer, got.voids);
      EXPECT_TRUE(geos_.valid(shape.get())) << click.x << "," << click.y;
      EXPECT_NEAR(area(shape.get()), line_plans::kW * line_plans::kD, 1e-6) << click.x;
    } else {
      EXPECT_TRUE(dcal::isNil(outline.addr));
    }
    EXPECT_EQ(count(entpln), added);
    EXPECT_EQ(count(entlin, true), lines);
    EXPECT_EQ(host().PGSavevar()->pickradius, 9);
  }
}

TEST_F(BoundarySearch, NoClosedRegionSaysSoAndAddsNothing) {
  struct Case {
    std::string what;
    std::vector<GridLine> lines;
    Point click;
    double maxOpening;
  };
  const std::vector<Case> cases = {
      // A room whose doorway is wider than the largest opening, clicked far from its walls.
      {"wide gap",
       {{0, 0, 1500, 0},
        {3500, 0, 4000, 0},
        {4000, 0, 4000, 3000},
        {4000, 3000, 0, 3000},
        {0, 3000, 0, 0}},
       {2000, 1500, 0},
       1000},
      // Just outside a closed room, near its wall.
      {"outside",
       {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}},
       {2000, -60, 0},
       1000},
      // An open plan: two walls that close nothing, clicked between them.
      {"open plan", {{0, 0, 4000, 0}, {0, 3000, 4000, 3000}}, {2000, 60, 0}, 1000},
      // Far outside a closed room, near no line.
      {"far outside",
       {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}},
       {50000, 50000, 0},
       1000},
  };
  for (const Case& c : cases) {
    fresh();
    for (const GridLine& l : c.lines) addLine(l.x1, l.y1, l.x2, l.y2);
    host().PGSavevar()->pickradius = 9;
    wb::session::menuState().error.clear();
    entity outline{};
    EXPECT_FALSE(geometry::ContourSearch(c.click, outline, c.maxOpening, 200)) << c.what;
    EXPECT_TRUE(dcal::isNil(outline.addr)) << c.what;
    EXPECT_EQ(count(entpln), 0) << c.what << ": nothing is added";
    EXPECT_EQ(count(entlin, true), static_cast<int>(c.lines.size())) << c.what;
    EXPECT_EQ(host().PGSavevar()->pickradius, 9) << c.what;
    EXPECT_EQ(errorLine(), MessageText(119)) << c.what;
  }
}

// A room of four lines whose walls are drawn with the faults of real plans: each case must give
// the 4000 x 3000 room, or no room, without hanging or crashing.
TEST_F(BoundarySearch, BadLinesGiveTheRoomOrNothing) {
  const std::vector<GridLine> room = {
      {0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}};
  auto with = [&](std::vector<GridLine> extra) {
    std::vector<GridLine> all = room;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string what;
    std::vector<GridLine> lines;
    bool room;
  };
  const std::vector<Case> cases = {
      {"zero-length lines", with({{0, 0, 0, 0}, {2000, 0, 2000, 0}, {1000, 1000, 1000, 1000}}),
       true},
      {"every wall twice", with(room), true},
      {"overlapping pieces",
       with({{-500, 0, 2500, 0}, {1500, 0, 4000, 0}, {4000, 1000, 4000, 2000}}), true},
      // A line nearly along the south wall, meeting it at the corner: a sliver region.
      {"nearly parallel line", with({{0, 0, 4000, 1e-3}}), true},
      {"not finite", with({{inf, 0, 0, inf}, {std::nan(""), 1, 2, 3}}), true},
      {"walls in pieces that do not meet", {{0, 0, 1000, 1}, {4000, 500, 4000, 3000}}, false},
      {"a gap wider than the largest opening",
       {{0, 0, 1500, 0},
        {3500, 0, 4000, 0},
        {4000, 0, 4000, 3000},
        {4000, 3000, 0, 3000},
        {0, 3000, 0, 0}},
       false},
  };
  for (const Case& c : cases) {
    const std::optional<PlanFace> face = FaceAround(Segments(c.lines), {2000, 1500}, 1000);
    ASSERT_EQ(face.has_value(), c.room) << c.what;
    if (!face) continue;
    Geom got = polygon(Xy(face->outer));
    ASSERT_TRUE(geos_.valid(got.get())) << c.what;
    EXPECT_NEAR(area(got.get()), 12e6, 1e-6 * 12e6) << c.what;
  }
}

// A fan of walls from one corner of a room to the opposite wall, drawn once and twice: the corner
// holds more sides than are sorted one by one, and each piece drawn twice counts once.
TEST_F(BoundarySearch, ManyWallsThroughOneCorner) {
  const std::vector<GridLine> room = {
      {0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}};
  struct Case {
    PlanXY click;
    double area;  // of the wedge round the click
  };
  // The fan's walls end on the east wall every 200 units from y 200 to 2800.
  const std::vector<Case> cases = {
      {{3000, 1125}, 0.5 * 4000 * 200},        // between the walls to y 1400 and y 1600
      {{3000, 50}, 0.5 * 4000 * 200},          // between the south wall and the first
      {{500, 2500}, 12e6 - 0.5 * 4000 * 2800}  // beyond the last, up to the north wall
  };
  for (int copies : {1, 2}) {
    std::vector<GridLine> lines = room;
    for (int copy = 0; copy < copies; ++copy)
      for (int k = 1; k <= 14; ++k) lines.push_back({0, 0, 4000, 200.0 * k});
    for (const Case& c : cases) {
      const std::string what = std::to_string(copies) + " copies, click at " +
                               std::to_string(c.click.x) + ", " + std::to_string(c.click.y);
      const std::optional<PlanFace> face = FaceAround(Segments(lines), c.click, 0);
      ASSERT_TRUE(face) << what;
      EXPECT_NEAR(FaceArea(*face), c.area, kRelative * c.area) << what;
      EXPECT_EQ(face->outer.size(), c.area < 1e6 ? 3u : 4u) << what;
    }
  }
}

TEST_F(BoundarySearch, CoordinatesFarFromTheOrigin) {
  for (double far : {1e6, 1e9, 1e12}) {
    std::vector<PlanSegment> lines;
    const std::vector<GridLine> room = {{0, 0, 4000, 0},
                                        {4000, 0, 4000, 3000},
                                        {4000, 3000, 0, 3000},
                                        {0, 3000, 0, 0},
                                        {2000, 0, 2000, 3000}};
    for (const GridLine& l : room)
      lines.push_back({{l.x1 + far, l.y1 - far}, {l.x2 + far, l.y2 - far}});
    const auto face = FaceAround(lines, {far + 1000, 1500 - far}, 1000);
    ASSERT_TRUE(face) << far;
    std::vector<XY> rel;
    for (const PlanXY& q : face->outer) rel.push_back({q.x - far, q.y + far});
    EXPECT_NEAR(area(polygon(rel).get()), 6e6, 1e-6 * 6e6) << far;
  }
}

TEST_F(BoundarySearch, OpeningsCloseOnlyBetweenFacesThatContinueEachOther) {
  struct Case {
    std::string what;
    std::vector<GridLine> lines;
    double maxOpening;
    std::size_t closures;
  };
  const std::vector<Case> cases = {
      {"door in a line", {{0, 0, 1500, 0}, {2400, 0, 4000, 0}}, 1000, 1},
      {"door wider than the largest", {{0, 0, 1500, 0}, {2400, 0, 4000, 0}}, 800, 0},
      {"offset faces", {{0, 0, 1500, 0}, {2400, 10, 4000, 10}}, 1000, 0},
      {"lines across", {{0, 0, 1500, 0}, {2000, -500, 2000, 500}}, 1000, 0},
      // The gap is already filled by a third line on the same straight line.
      {"gap filled", {{0, 0, 1500, 0}, {2400, 0, 4000, 0}, {1000, 0, 3000, 0}}, 1000, 0},
      // Ends pointing away from each other.
      {"back to back", {{1500, 0, 0, 0}, {-900, 0, -2000, 0}}, 1000, 1},
  };
  for (const Case& c : cases) {
    const auto closures = geometry::OpeningClosures(Segments(c.lines), c.maxOpening);
    // Each opening is found from both its ends.
    EXPECT_EQ(closures.size(), 2 * c.closures) << c.what;
  }
}

TEST_F(BoundarySearch, SoundOutlines) {
  const std::vector<PlanXY> rect = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  const std::vector<PlanSegment> walls = {{{0, 0}, {4000, 0}},
                                          {{4000, 0}, {4000, 3000}},
                                          {{4000, 3000}, {0, 3000}},
                                          {{0, 3000}, {0, 0}}};
  auto plus = [&](std::vector<PlanSegment> extra) {
    std::vector<PlanSegment> all = walls;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  struct Case {
    std::string what;
    std::vector<PlanXY> outline;
    PlanXY click;
    std::vector<PlanSegment> lines;
    bool sound;
  };
  const std::vector<Case> cases = {
      {"the room", rect, {1000, 1000}, walls, true},
      {"a column inside",
       rect,
       {1000, 1000},
       plus({{{2000, 2000}, {2400, 2000}}, {{2400, 2000}, {2400, 2400}}}),
       true},
      {"a spur traced out and back",
       {{6000, 0}, {4000, 0}, {0, 0}, {0, 3000}, {4000, 3000}, {4000, 0}},
       {1000, 1000},
       plus({{{4000, 0}, {6000, 0}}}),
       true},
      {"a wall across the room", rect, {1000, 1000}, plus({{{2000, 0}, {2000, 3000}}}), false},
      {"a wall ending in the room", rect, {1000, 1000}, plus({{{2000, 0}, {2000, 1500}}}), false},
      {"a wall from outside into the room",
       rect,
       {1000, 1000},
       plus({{{2000, -500}, {2000, 700}}}),
       false},
      {"crossing itself", {{0, 0}, {4000, 3000}, {4000, 0}, {0, 3000}}, {1000, 1500}, {}, false},
      {"click outside", rect, {5000, 1000}, walls, false},
      {"click on the outline", rect, {2000, 0}, walls, false},
      {"two corners", {{0, 0}, {4000, 0}}, {1000, 0}, walls, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoundOutline(c.outline, c.click, c.lines), c.sound) << c.what;
}

// Walls the host's nearest-entity search hands out, counted through the host table.
int gWallsFound = 0;
decltype(DcalFunctions::ent_near) gHostEntNear = nullptr;
dcal_bool DCAL_CALL CountingEntNear(entity* e, double x, double y, mode_type* m, dcal_bool unused) {
  const dcal_bool found = gHostEntNear(e, x, y, m, unused);
  if (found) ++gWallsFound;
  return found;
}

// A trace that went along a row of rooms is long and narrow: it is checked against the walls near
// it, not against every wall within its farthest corner's distance of the click, and a wall
// reaching into it anywhere along its length still turns it down.
TEST_F(BoundarySearch, LongNarrowTraceIsCheckedAgainstTheWallsNearIt) {
  const std::vector<PlanXY> outline = {{0, 0}, {1000, 0}, {1000, 60000}, {0, 60000}};
  const Point click{500, 500, 0};
  struct Case {
    std::string what;
    std::vector<GridLine> extra;
    bool sound;
  };
  const std::vector<Case> cases = {
      {"nothing more", {}, true},
      {"a wall beside the far end", {{1010, 59000, 1500, 59000}}, true},
      {"an island near the far end", {{400, 59000, 600, 59000}}, true},
      {"a wall across the far end", {{0, 59500, 1000, 59500}}, false},
      {"a wall ending in the middle", {{-500, 30000, 300, 30000}}, false},
      {"a wall into a tile's corner", {{1200, 12200, 900, 11900}}, false},
      {"a wall through the far corner", {{800, 61000, 1100, 59000}}, false},
  };
  for (const Case& c : cases) {
    fresh();
    host().PGSavevar()->pickradius = 9;
    const entity first = addLine(0, 0, 1000, 0);
    addLine(1000, 0, 1000, 60000);
    addLine(1000, 60000, 0, 60000);
    addLine(0, 60000, 0, 0);
    for (const GridLine& l : c.extra) addLine(l.x1, l.y1, l.x2, l.y2);
    // A field of walls away from the outline, all nearer the click than its far end.
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 20; ++j) addLine(4000 + 2000 * i, 2000 * j, 4500 + 2000 * i, 2000 * j);
    const int lines = count(entlin);
    gWallsFound = 0;
    gHostEntNear = gHost.ent_near;
    gHost.ent_near = &CountingEntNear;
    const bool sound = geometry::TracedOutlineSound(click, first.lyr, outline);
    gHost.ent_near = gHostEntNear;
    EXPECT_EQ(sound, c.sound) << c.what;
    if (c.sound) {
      EXPECT_LE(gWallsFound, 4 + static_cast<int>(c.extra.size()))
          << c.what << ": walls away from the outline were read";
    }
    EXPECT_EQ(count(entlin, true), lines) << c.what << ": a line is left marked";
  }
}

}  // namespace
}  // namespace arvena::testing
