// The sample office plan is a well-formed drawing of double-line walls: rooms tile the building,
// every wall face has its partner face one wall thickness away, walls stop at door openings with
// end faces, and each room's inside area is what the plan data says.
#include "workbench/files/sample_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/support/geos.h"

namespace arvena::testing {
namespace {

using wb::files::PlanLine;
using wb::files::PlanPoint;
using wb::files::SamplePlan;

// Checks the geometry of the sample plan straight from its data, without a host or a drawing.
// Small helpers turn an axis-parallel line into a span along its direction and a position across
// it, and the wall and door tests compare lines by those numbers. Questions about areas, such as
// tiling and closed rooms, go to GEOS instead. The plan itself is only read; the test that needs a
// bad door changes a copy, and polygon offsetting is tried on small shapes whose areas can be
// worked out by hand.
constexpr double kEps = 1e-6;

// Coordinates come out of sums and halves, so they are compared within a small absolute distance
// and not for equality.
bool near(double a, double b) {
  return std::abs(a - b) < kEps;
}
bool samePoint(PlanPoint a, PlanPoint b) {
  return near(a.x, b.x) && near(a.y, b.y);
}
bool horizontal(const PlanLine& l) {
  return near(l.a.y, l.b.y);
}
bool vertical(const PlanLine& l) {
  return near(l.a.x, l.b.x);
}
double length(const PlanLine& l) {
  return std::hypot(l.b.x - l.a.x, l.b.y - l.a.y);
}

// Along and across coordinates of an axis-aligned line.
double lo(const PlanLine& l) {
  // A line that is not horizontal is taken as vertical, so the result means nothing for a slanted
  // one. The partner test asserts the direction before it relies on this.
  return horizontal(l) ? std::min(l.a.x, l.b.x) : std::min(l.a.y, l.b.y);
}
double hi(const PlanLine& l) {
  return horizontal(l) ? std::max(l.a.x, l.b.x) : std::max(l.a.y, l.b.y);
}
double across(const PlanLine& l) {
  return horizontal(l) ? l.a.y : l.a.x;
}
// Length of the common span of two lines with the same direction. Spans 0 to 5 and 3 to 9 share 2;
// spans that only touch give 0, and a gap gives a negative number.
double overlap(const PlanLine& a, const PlanLine& b) {
  return std::min(hi(a), hi(b)) - std::max(lo(a), lo(b));
}

// The wall lines without the columns' sides.
std::vector<PlanLine> wallFaces(const SamplePlan& plan) {
  std::vector<PlanLine> columns;
  for (const auto& room : plan.rooms) {
    if (room.column) {
      for (const auto& l : wb::files::columnLines(*room.column)) columns.push_back(l);
    }
  }
  std::vector<PlanLine> out;
  for (const PlanLine& l : wb::files::wallLines(plan)) {
    const bool isColumn = std::any_of(columns.begin(), columns.end(), [&](const PlanLine& c) {
      // Ends are compared in order, a with a and b with b. A column side stored the other way
      // round would not be recognised and would stay among the wall faces.
      return samePoint(c.a, l.a) && samePoint(c.b, l.b);
    });
    if (!isColumn) out.push_back(l);
  }
  return out;
}

TEST(SamplePlan, HasTheRoomsAnOfficeNeeds) {
  const SamplePlan& plan = wb::files::samplePlan();
  EXPECT_GE(plan.rooms.size(), 8u);
  EXPECT_DOUBLE_EQ(plan.wallThickness, 6 * wb::files::kUnitsPerInch);
  int lShaped = 0;
  int withColumn = 0;
  int corridors = 0;
  for (const auto& room : plan.rooms) {
    // A rectangle has four corners; six corners are counted as an L.
    if (room.centreline.size() == 6) ++lShaped;
    if (room.column) ++withColumn;
    if (room.name == "Corridor") ++corridors;
  }
  EXPECT_EQ(lShaped, 1);
  EXPECT_EQ(withColumn, 1);
  EXPECT_EQ(corridors, 1);
  for (const auto& door : plan.doors) EXPECT_DOUBLE_EQ(door.width, 36 * wb::files::kUnitsPerInch);
}

TEST(SamplePlan, RoomsTileTheFootprintWithoutOverlapping) {
  const SamplePlan& plan = wb::files::samplePlan();
  const Geos geos;
  Geos::Geom all = geos.polygon(plan.rooms.front().centreline);
  for (std::size_t i = 1; i < plan.rooms.size(); ++i) {
    all = geos.unite(all.get(), geos.polygon(plan.rooms[i].centreline).get());
  }
  const Geos::Geom footprint = geos.polygon(plan.footprint);
  // The symmetric difference holds both what the rooms leave open and what sticks out of the
  // footprint, so an area of zero rules out either.
  EXPECT_NEAR(geos.area(geos.symDifference(all.get(), footprint.get()).get()), 0.0, kEps);
  for (std::size_t i = 0; i < plan.rooms.size(); ++i) {
    EXPECT_GT(wb::files::polygonArea(plan.rooms[i].centreline), 0) << plan.rooms[i].name;
    // The union above cannot show overlaps, because shared ground counts once in it. Each pair of
    // rooms is therefore intersected as well; rooms may share an edge, which has no area.
    for (std::size_t j = i + 1; j < plan.rooms.size(); ++j) {
      const auto a = geos.polygon(plan.rooms[i].centreline);
      const auto b = geos.polygon(plan.rooms[j].centreline);
      EXPECT_NEAR(geos.area(geos.intersect(a.get(), b.get()).get()), 0.0, kEps)
          << plan.rooms[i].name << " overlaps " << plan.rooms[j].name;
    }
  }
}

TEST(SamplePlan, EveryWallFaceHasItsPartnerOneWallThicknessAway) {
  const SamplePlan& plan = wb::files::samplePlan();
  const double t = plan.wallThickness;
  const auto faces = wallFaces(plan);
  for (const PlanLine& l : faces) {
    ASSERT_TRUE(horizontal(l) || vertical(l));
    ASSERT_GT(length(l), kEps);
    // Lines no longer than the wall is thick close a wall at its end and need no partner. They are
    // skipped here only as the line under test.
    if (length(l) <= t + kEps) continue;  // end faces
    bool partner = false;
    for (const PlanLine& m : faces) {
      if (&m == &l || horizontal(m) != horizontal(l) || overlap(l, m) <= kEps) continue;
      // Take a thickness of 6 and a face at 0. An overlapping line at 0 is a duplicate, one at 4
      // makes the wall too thin, one at 6 is the partner, and one at 120 belongs to another wall
      // and is ignored.
      const double gap = std::abs(across(m) - across(l));
      if (gap < kEps) {
        ADD_FAILURE() << "two wall lines overlap on one face at " << across(l);
      } else if (gap < t - kEps) {
        ADD_FAILURE() << "a wall thinner than the others at " << across(l);
      } else if (near(gap, t)) {
        partner = true;
      }
    }
    EXPECT_TRUE(partner) << "a wall face without its other face: " << l.a.x << "," << l.a.y
                         << " to " << l.b.x << "," << l.b.y;
  }
}

TEST(SamplePlan, WallsStopAtDoorOpeningsWithEndFaces) {
  const SamplePlan& plan = wb::files::samplePlan();
  const double t = plan.wallThickness;
  const auto faces = wallFaces(plan);
  for (const auto& door : plan.doors) {
    // The position of the door along its wall; the next value is the middle line of the wall
    // across it. With these two, doors in both directions share the code below.
    const double c = door.alongX ? door.centre.x : door.centre.y;
    const double wall = door.alongX ? door.centre.y : door.centre.x;
    int endFaces = 0;
    for (const PlanLine& l : faces) {
      const bool acrossWall = door.alongX ? vertical(l) : horizontal(l);
      if (!acrossWall) continue;
      const double at = door.alongX ? l.a.x : l.a.y;
      // The jambs lie half a door width to either side of the centre: a door of 36 at 100 has them
      // at 82 and 118.
      const bool atJamb = near(std::abs(at - c), door.width / 2);
      // The end face must reach exactly from one face of the wall to the other, half a thickness
      // to each side of the middle line.
      if (atJamb && near(lo(l), wall - t / 2) && near(hi(l), wall + t / 2)) {
        ++endFaces;
        // Both faces of the wall end where the end face is.
        for (const PlanPoint end : {l.a, l.b}) {
          const auto meets = std::count_if(faces.begin(), faces.end(), [&](const PlanLine& m) {
            return &m != &l && (samePoint(m.a, end) || samePoint(m.b, end));
          });
          // The end face itself is left out of the count, so one other line must end at each of
          // its corners. None would mean a gap, two a stray line.
          EXPECT_EQ(meets, 1) << "end face of the door at " << c;
        }
      }
    }
    EXPECT_EQ(endFaces, 2) << "door at " << c;
    // Nothing crosses the opening.
    for (const PlanLine& l : faces) {
      const bool alongWall = door.alongX ? horizontal(l) : vertical(l);
      // Picks the lines that lie within this wall. Its faces are exactly half a thickness from the
      // middle, so the tolerance is needed to include them.
      if (alongWall && std::abs(across(l) - wall) <= t / 2 + kEps) {
        // The length shared by the line and the opening. A face that stops at the jamb shares 0
        // with it and is fine.
        EXPECT_FALSE(std::min(hi(l), c + door.width / 2) - std::max(lo(l), c - door.width / 2) >
                     kEps)
            << "a wall line runs through the door at " << c;
      }
    }
  }
}

TEST(SamplePlan, RoomCornersAreWhereTwoWallLinesMeet) {
  const SamplePlan& plan = wb::files::samplePlan();
  const auto lines = wb::files::wallLines(plan);
  for (const auto& room : plan.rooms) {
    for (const PlanPoint corner : wb::files::insideOutline(room, plan.wallThickness)) {
      const auto ends = std::count_if(lines.begin(), lines.end(), [&](const PlanLine& l) {
        return samePoint(l.a, corner) || samePoint(l.b, corner);
      });
      // One line end would mean an open corner, and three or more an extra line running into it.
      EXPECT_EQ(ends, 2) << room.name << " corner " << corner.x << "," << corner.y;
    }
  }
}

// Closing every door opening on both faces of its wall turns the wall lines into closed rooms;
// the face that holds a point just inside each room's first corner must have the room's expected
// inside area (the column cut out of it).
TEST(SamplePlan, ClosedDoorsLeaveRoomsOfTheExpectedInsideArea) {
  const SamplePlan& plan = wb::files::samplePlan();
  const double t = plan.wallThickness;
  auto lines = wb::files::wallLines(plan);
  for (const auto& door : plan.doors) {
    const double c = door.alongX ? door.centre.x : door.centre.y;
    const double wall = door.alongX ? door.centre.y : door.centre.x;
    for (const double face : {wall - t / 2, wall + t / 2}) {
      const double a = c - door.width / 2;
      const double b = c + door.width / 2;
      // The added pieces end exactly at the jambs, where the end faces are, so the outline of the
      // room closes without a gap.
      lines.push_back(door.alongX ? PlanLine{{a, face}, {b, face}}
                                  : PlanLine{{face, a}, {face, b}});
    }
  }
  const Geos geos;
  std::vector<Geos::Geom> strings;
  // Each line goes in as its own string, because polygonize builds faces from lines that meet at
  // their ends and does not cut lines where they cross.
  for (const PlanLine& l : lines) strings.push_back(geos.lineString(std::array{l.a, l.b}));
  const auto faces = geos.polygonize(std::move(strings));
  ASSERT_FALSE(faces.empty());
  for (const auto& room : plan.rooms) {
    // The corner itself lies on the boundary, and contains is false for boundary points. Moving
    // the outline in by one more inch puts the probe inside the room.
    const PlanPoint probe =
        wb::files::offsetPolygon(wb::files::insideOutline(room, t), wb::files::kUnitsPerInch)[0];
    const auto point = geos.point(probe.x, probe.y);
    // The faces also include the insides of the walls, so the room's face is found by the probe
    // and not by its place in the list.
    const auto face = std::find_if(faces.begin(), faces.end(), [&](const Geos::Geom& f) {
      return geos.contains(f.get(), point.get());
    });
    ASSERT_NE(face, faces.end()) << room.name << " is not enclosed by its walls";
    EXPECT_NEAR(geos.area(face->get()), wb::files::insideArea(room, t), 1e-6) << room.name;
  }
}

TEST(SamplePlan, ADoorOutsideEveryWallIsRefused) {
  SamplePlan plan = wb::files::samplePlan();
  // Far off to the side but at the height of a footprint corner, so the door is in line with a
  // wall and still has none around it.
  plan.doors.push_back({{plan.footprint[0].x + 1e6, plan.footprint[0].y}, true, 1152});
  EXPECT_THROW(wb::files::wallLines(plan), std::logic_error);
}

struct OffsetCase {
  const char* name;
  std::vector<PlanPoint> polygon;
  // Positive moves the sides to their left, which is inwards for the counter-clockwise shapes used
  // here; negative moves them outwards.
  double distance;
  double expectedArea;
};

TEST(SamplePlan, OffsetKeepsEverySideParallelAtTheDistance) {
  // An L of 6 by 4 with a 3 by 2 notch, and a square; offsets in and out.
  const std::vector<PlanPoint> ell{{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}};
  const std::vector<PlanPoint> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  // The expected areas are written as width times height. The L moved out by 0.5 has a foot of 7
  // by 3 and an upright of 4 by 2 above it, 29 in total.
  const OffsetCase cases[] = {
      {"square in", square, 1, 2 * 2},
      {"square out", square, -1, 6 * 6},
      {"L in", ell, 0.5, 5 * 1 + 2 * 2},  // 5 x 1 foot plus 2 x 2 upright
      {"L out", ell, -0.5, 7 * 3 + 4 * 2},
  };
  for (const auto& c : cases) {
    const auto out = wb::files::offsetPolygon(c.polygon, c.distance);
    // The corners must keep their number and order, since the loop pairs corner i of the result
    // with side i of the original.
    ASSERT_EQ(out.size(), c.polygon.size()) << c.name;
    EXPECT_NEAR(wb::files::polygonArea(out), c.expectedArea, 1e-9) << c.name;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const PlanPoint a = c.polygon[i];
      const PlanPoint b = c.polygon[(i + 1) % c.polygon.size()];
      const PlanPoint p = out[i];
      // Signed distance of the moved corner from the original side, positive to its left.
      const double d = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) /
                       std::hypot(b.x - a.x, b.y - a.y);
      EXPECT_NEAR(d, c.distance, 1e-9) << c.name << " side " << i;
    }
  }
}

}  // namespace
}  // namespace arvena::testing
