// Every room of a plan at once: the same rooms as a click in each (room by room), the same as GEOS
// polygonize of the clean wall network with its openings closed, whatever door leaves, swings,
// sills, stairs, furniture and partitions stand on the wall layer; and the wall thickness and
// opening read from the plans they were drawn with.
#include <gtest/gtest.h>

#include <optional>

#include "macro/geometry/plan_faces.h"
#include "macro/geometry/wall_settings.h"
#include "tests/contour_search/contour_fixture.h"
#include "tests/contour_search/floor_plans.h"
#include "tests/contour_search/line_plans.h"

namespace arvena::testing {
namespace {

using geometry::AllFaces;
using geometry::FaceAround;
using geometry::PlanFace;
using geometry::PlanSegment;
using geometry::PlanXY;

constexpr double kRelative = 1e-9;

std::vector<XY> Xy(const std::vector<PlanXY>& loop) {
  std::vector<XY> out;
  for (const PlanXY& q : loop) out.push_back({q.x, q.y});
  return out;
}

std::vector<PlanSegment> Segments(const std::vector<GridLine>& lines) {
  std::vector<PlanSegment> out;
  for (const GridLine& l : lines) out.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
  return out;
}

std::vector<FloorPlan> Plans() {
  std::vector<FloorPlan> plans = {floor_plans::SingleLineOffice(), floor_plans::DoubleLineRow(),
                                  floor_plans::DoubleLineRow(5, 300)};
  // The plans of the one-click search, without clutter.
  for (const LinePlan& lp : {line_plans::SingleLineTJunctions(), line_plans::CrossingLines(),
                             line_plans::DoubleLineDoorGaps(), line_plans::HostStyleGrid(3, 2),
                             line_plans::ColumnsAndStubs(),
                             line_plans::Moved(line_plans::ColumnsAndStubs(), -2e7, 5e6)}) {
    FloorPlan plan;
    plan.name = lp.name;
    plan.walls = lp.lines;
    plan.closures = lp.closures;
    plan.maxOpening = lp.maxOpening;
    plan.wallThick = lp.wallThick;
    for (const Point& p : lp.clicks) plan.rooms.push_back({p.x, p.y});
    plans.push_back(plan);
  }
  return plans;
}

class AllRooms : public ContourTest {
 protected:
  Geom region(const PlanFace& f) const {
    std::vector<std::vector<XY>> voids;
    for (const auto& v : f.voids) voids.push_back(Xy(v));
    return geos_.polygon(Xy(f.outer), voids);
  }

  // The oracle's rooms: GEOS polygonize of the clean walls and their closures, the polygons that
  // hold one of the plan's room points, each once.
  std::vector<Geom> oracleRooms(const FloorPlan& plan) const {
    std::vector<Geom> lines;
    for (const auto* set : {&plan.walls, &plan.closures})
      for (const GridLine& l : *set)
        lines.push_back(geos_.lineString(std::vector<XY>{{l.x1, l.y1}, {l.x2, l.y2}}));
    std::vector<Geom> rooms;
    for (Geom& f : geos_.polygonize(std::move(lines))) {
      bool holds = false;
      for (const PlanXY& p : plan.rooms) {
        double fromBoundary = 0;
        holds = holds || geos_.containsPoint(f.get(), p.x, p.y, fromBoundary);
      }
      if (holds) rooms.push_back(std::move(f));
    }
    return rooms;
  }

  bool same(const GEOSGeometry* got, const GEOSGeometry* want) const {
    const double a = area(want);
    return geos_.valid(got) && std::abs(area(got) - a) <= kRelative * a &&
           difference(got, want) <= kRelative * a;
  }
};

TEST_F(AllRooms, EqualPolygonizeOfTheCleanWallsAndOneClickRoomByRoom) {
  for (const FloorPlan& plan : Plans()) {
    SCOPED_TRACE(plan.name);
    const std::vector<PlanSegment> lines = plan.lines();
    const std::vector<PlanFace> faces = AllFaces(lines, plan.maxOpening, plan.wallThick);
    const std::vector<Geom> want = oracleRooms(plan);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(faces.size(), want.size());
    std::vector<char> matched(want.size(), 0);
    for (const PlanFace& face : faces) {
      const Geom got = region(face);
      std::size_t k = 0;
      while (k < want.size() && (matched[k] || !same(got.get(), want[k].get()))) ++k;
      ASSERT_LT(k, want.size()) << "a room the oracle does not have, area " << area(got.get());
      matched[k] = 1;
      // A click anywhere inside finds the same room with the same voids.
      const GeosXy inside = geos_.pointOnSurface(got.get());
      const std::optional<PlanFace> clicked =
          FaceAround(lines, {inside.x, inside.y}, plan.maxOpening);
      ASSERT_TRUE(clicked);
      EXPECT_EQ(clicked->voids.size(), face.voids.size());
      EXPECT_TRUE(same(region(*clicked).get(), got.get()));
    }
    // Every room point lies in one of the rooms found.
    for (const PlanXY& p : plan.rooms) {
      const std::optional<PlanFace> clicked = FaceAround(lines, p, plan.maxOpening);
      ASSERT_TRUE(clicked) << p.x << "," << p.y;
      bool found = false;
      for (const PlanFace& face : faces)
        found = found || same(region(face).get(), region(*clicked).get());
      EXPECT_TRUE(found) << p.x << "," << p.y;
    }
  }
}

TEST_F(AllRooms, ClutterNeitherCutsNorShrinksARoom) {
  // The rooms of the plans with clutter are those of the clean walls alone.
  for (const FloorPlan& plan : {floor_plans::SingleLineOffice(), floor_plans::DoubleLineRow()}) {
    SCOPED_TRACE(plan.name);
    const auto withClutter = AllFaces(plan.lines(), plan.maxOpening, plan.wallThick);
    const auto clean = AllFaces(Segments(plan.walls), plan.maxOpening, plan.wallThick);
    ASSERT_EQ(withClutter.size(), clean.size());
    double a = 0, b = 0;
    for (const PlanFace& f : withClutter) a += area(region(f).get());
    for (const PlanFace& f : clean) b += area(region(f).get());
    EXPECT_NEAR(a, b, kRelative * b);
  }
}

TEST_F(AllRooms, NoClosedRoomGivesNone) {
  const std::vector<std::vector<PlanSegment>> cases = {
      {},
      {{{0, 0}, {4000, 0}}, {{4000, 0}, {4000, 3000}}},                             // a corner
      {{{0, 0}, {4000, 0}}, {{4000, 0}, {4000, 3000}}, {{4000, 3000}, {0, 3000}}},  // open side
      {{{0, 0}, {std::nan(""), 0}}},
  };
  for (const auto& lines : cases) EXPECT_TRUE(AllFaces(lines, 1000, 200).empty());
}

TEST_F(AllRooms, MeasuredSettingsAreThoseTheWallsWereDrawnWith) {
  struct Case {
    FloorPlan plan;
    std::optional<double> thickness, opening;
  };
  const std::vector<Case> cases = {
      {floor_plans::DoubleLineRow(3, 200), 200.0, 1200.0},
      {floor_plans::DoubleLineRow(6, 300), 300.0, 1200.0},
      // Single lines have no faces side by side: only the doors show.
      {floor_plans::SingleLineOffice(), std::nullopt, 900.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan.name);
    const geometry::WallSettings got = geometry::MeasureWallSettings(c.plan.lines());
    ASSERT_EQ(got.thickness.has_value(), c.thickness.has_value());
    if (c.thickness) {
      EXPECT_NEAR(*got.thickness, *c.thickness, 1e-9 * *c.thickness);
    }
    ASSERT_EQ(got.opening.has_value(), c.opening.has_value());
    if (c.opening) {
      EXPECT_NEAR(*got.opening, *c.opening, 1e-9 * *c.opening);
    }
  }
  // Too few walls to tell.
  const geometry::WallSettings none =
      geometry::MeasureWallSettings({{{0, 0}, {4000, 0}}, {{0, 200}, {4000, 200}}});
  EXPECT_FALSE(none.thickness);
  EXPECT_FALSE(none.opening);
}

}  // namespace
}  // namespace arvena::testing
