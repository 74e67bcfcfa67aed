// Tracing every room of whole plans: the built-in sample office and generated grids of rooms.
#include <gtest/gtest.h>

#include <cmath>

#include "macro/geometry/contour_search.h"
#include "tests/contour_search/contour_fixture.h"
#include "tests/contour_search/grid_plan.h"
#include "workbench/files/sample_drawing.h"
#include "workbench/files/sample_plan.h"

namespace arvena::testing {
namespace {

using geometry::ContourSearch;
using wb::files::PlanPoint;

// A point just inside a counter-clockwise polygon at its corner i, on the corner's bisector.
XY InsideCorner(const std::vector<PlanPoint>& poly, std::size_t i, double by) {
  // Adding the size before subtracting keeps the unsigned index from wrapping at corner 0: with
  // four corners, (0 + 4 - 1) % 4 gives 3.
  const PlanPoint& prev = poly[(i + poly.size() - 1) % poly.size()];
  const PlanPoint& at = poly[i];
  const PlanPoint& next = poly[(i + 1) % poly.size()];
  // The left of an edge is the inside only when the corners run counter-clockwise. Two equal
  // corners in a row would give a zero length to divide by.
  auto leftNormal = [](PlanPoint a, PlanPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return PlanPoint{-dy / len, dx / len};
  };
  const PlanPoint n1 = leftNormal(prev, at), n2 = leftNormal(at, next);
  // At a square corner the two unit normals are perpendicular, so the point ends up `by` from both
  // walls: normals (1, 0) and (0, 1) with 40 move a corner at (0, 0) to (40, 40). At other angles
  // the distance differs.
  return {at.x + (n1.x + n2.x) * by, at.y + (n1.y + n2.y) * by};
}

class PlanTrace : public ContourTest {};

TEST_F(PlanTrace, EveryRoomOfTheSample) {
  std::string error;
  ASSERT_TRUE(wb::files::buildSampleDrawing(&error)) << error;
  const auto& plan = wb::files::samplePlan();
  const double t = plan.wallThickness;
  double widest = 0;
  for (const auto& d : plan.doors) widest = std::max(widest, d.width);
  // Set to a known value so that the check after each trace shows that the search leaves the
  // setting as it was.
  host().PGSavevar()->pickradius = 8;
  // Taken before the first trace; the count after each room must still match it.
  const int lines = count(entlin);
  for (const auto& room : plan.rooms) {
    const auto inside = wb::files::insideOutline(room, t);
    const XY click = InsideCorner(inside, 0, 40);
    entity outline{};
    ASSERT_TRUE(ContourSearch(Point{click.x, click.y, 0}, outline, widest + t, t)) << room.name;
    std::vector<XY> expected;
    for (const PlanPoint& p : inside) expected.push_back({p.x, p.y});
    auto traced = polygon(points(outline));
    auto room_ = polygon(expected);
    // The trace is the room's outer loop; a column stands inside it and is not part of it.
    const double column = room.column ? room.column->side * room.column->side : 0;
    // insideArea leaves the column out, so its square is added back to match the outer loop.
    EXPECT_NEAR(area(traced.get()), wb::files::insideArea(room, t) + column, 1e-3) << room.name;
    // Equal areas alone would also pass for a room of the same size elsewhere; a zero difference
    // as well ties the trace to this room.
    EXPECT_NEAR(difference(traced.get(), room_.get()), 0, 1e-3) << room.name;
    EXPECT_EQ(count(entlin, true), lines) << room.name << ": a line is left marked";
    EXPECT_EQ(host().PGSavevar()->pickradius, 8);
  }
}

// Every room of generated grids, compared with its centre-line rectangle moved inwards by half a
// wall thickness (GEOS).
TEST_F(PlanTrace, EveryRoomOfGeneratedGrids) {
  struct Case {
    int cols, rows;
    double width, depth, thick, door;
  };
  const std::vector<Case> cases = {
      {3, 3, 4000, 3000, 200, 900},
      {4, 2, 2500, 5200, 150, 1200},
      {2, 4, 6000, 2000, 300, 800},
  };
  for (const Case& c : cases) {
    // Outlines from the previous case must be gone, as the count at the end of the loop covers
    // this case only.
    fresh();
    GridPlan plan;
    plan.cols = c.cols;
    plan.rows = c.rows;
    plan.roomWidth = c.width;
    plan.roomDepth = c.depth;
    plan.wallThick = c.thick;
    plan.doorWidth = c.door;
    for (const GridLine& l : plan.lines()) addLine(l.x1, l.y1, l.x2, l.y2);
    for (int r = 0; r < c.rows; ++r) {
      for (int col = 0; col < c.cols; ++col) {
        const Point click = plan.clickIn(col, r);
        entity outline{};
        // The opening limit is the door width plus one wall thickness, 1100 in the first case.
        ASSERT_TRUE(ContourSearch(click, outline, c.door + c.thick, c.thick)) << col << "," << r;
        double x0, y0, x1, y1;
        plan.centreRect(col, r, x0, y0, x1, y1);
        auto centre = polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        // In the first case 4000 x 3000 shrinks by 100 on each side to 3800 x 2800.
        auto expected = shrunk(centre.get(), c.thick / 2);
        auto traced = polygon(points(outline));
        EXPECT_NEAR(area(traced.get()), area(expected.get()), 1e-3) << col << "," << r;
        EXPECT_NEAR(difference(traced.get(), expected.get()), 0, 1e-3) << col << "," << r;
      }
    }
    // One outline stays in the drawing for each room clicked, 9 in the first case and 8 in the
    // others.
    EXPECT_EQ(count(entpln), c.cols * c.rows);
  }
}

}  // namespace
}  // namespace arvena::testing
