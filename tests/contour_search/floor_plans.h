// Floor plans as other CAD programs draw them, built in code: besides the walls they carry door
// leaves with their swing arcs, window sills, stair treads, furniture, cubicle partitions, stubs
// and columns on the wall layer. Each plan keeps its walls and the segments that close its
// openings apart from that other line work, so that an oracle can be given the clean wall
// network, and names a point in each room, the thickness and the largest opening it is drawn with.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "macro/geometry/plan_faces.h"
#include "tests/contour_search/grid_plan.h"

namespace arvena::testing {

struct FloorPlan {
  std::string name;
  std::vector<GridLine> walls;                 // the wall network, sills and columns
  std::vector<GridLine> closures;              // the openings it is drawn with, closed
  std::vector<geometry::PlanSegment> clutter;  // leaves, swings, stubs, stairs, furniture
  std::vector<geometry::PlanXY> rooms;         // one point in each room
  double wallThick = 200;
  double maxOpening = 1000;

  std::vector<geometry::PlanSegment> lines() const {
    std::vector<geometry::PlanSegment> out;
    for (const GridLine& l : walls) out.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
    out.insert(out.end(), clutter.begin(), clutter.end());
    return out;
  }
};

namespace floor_plans {

inline void Rect(std::vector<GridLine>& into, double x0, double y0, double x1, double y1) {
  into.push_back({x0, y0, x1, y0});
  into.push_back({x1, y0, x1, y1});
  into.push_back({x1, y1, x0, y1});
  into.push_back({x0, y1, x0, y0});
}

// A door leaf opened a quarter turn from the hinge to `open`, and its swing arc from the leaf's
// tip back to the other jamb at `closed`.
inline void Door(FloorPlan& plan, geometry::PlanXY hinge, geometry::PlanXY open,
                 geometry::PlanXY closed) {
  plan.clutter.push_back({hinge, open});
  const double turn =
      (open.x - hinge.x) * (closed.y - hinge.y) - (open.y - hinge.y) * (closed.x - hinge.x);
  plan.clutter.push_back({open, closed, (turn > 0 ? 1 : -1) * std::tan(std::numbers::pi / 8)});
}

// A table with four chairs touching it, standing free at (x, y).
inline void TableAndChairs(FloorPlan& plan, double x, double y) {
  std::vector<GridLine> f;
  Rect(f, x, y, x + 1600, y + 800);
  for (double cx : {x + 300, x + 900}) {
    Rect(f, cx, y - 450, cx + 400, y);
    Rect(f, cx, y + 800, cx + 400, y + 1250);
  }
  for (const GridLine& l : f) plan.clutter.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
}

// Stair nosings drawn from a wall at x into the room by width, one every 280 from y upwards,
// free at their other end.
inline void Stairs(FloorPlan& plan, double x, double y, double width, int treads) {
  for (int i = 0; i < treads; ++i)
    plan.clutter.push_back({{x, y + 280 * i}, {x + width, y + 280 * i}});
}

// Single wall lines: three rooms in a row above a corridor, each opening onto the corridor by a
// 900 door with its leaf and swing; window sill stubs outside; a table with chairs in the first
// room, open cubicle partitions in the second, a flight of stairs in the third, a free column
// and an alcove (open through 2000, wider than the largest opening) in the corridor.
inline FloorPlan SingleLineOffice() {
  FloorPlan plan;
  plan.name = "single lines, doors with leaves, furniture, stairs, cubicles, column, alcove";
  plan.maxOpening = 900;
  const double W = 4000, D = 3000, C = 1800, door = 900;
  // Corridor south wall with the alcove opening 4000..6000; the alcove 1000 deep.
  plan.walls.push_back({0, 0, 4000, 0});
  plan.walls.push_back({6000, 0, 3 * W, 0});
  plan.walls.push_back({4000, 0, 4000, -1000});
  plan.walls.push_back({4000, -1000, 6000, -1000});
  plan.walls.push_back({6000, -1000, 6000, 0});
  plan.walls.push_back({3 * W, 0, 3 * W, C + D});
  plan.walls.push_back({3 * W, C + D, 0, C + D});
  plan.walls.push_back({0, C + D, 0, 0});
  for (int i = 0; i < 3; ++i) {
    const double x0 = i * W, d0 = x0 + 1000, d1 = d0 + door;
    plan.walls.push_back({x0, C, d0, C});
    plan.walls.push_back({d1, C, x0 + W, C});
    plan.closures.push_back({d0, C, d1, C});
    if (i > 0) plan.walls.push_back({x0, C, x0, C + D});
    // The leaf opens into the room from the hinge at d0.
    Door(plan, {d0, C}, {d0, C + door}, {d1, C});
    // A sill stub outside the north wall.
    plan.clutter.push_back({{x0 + 2000, C + D}, {x0 + 2000, C + D + 150}});
    plan.rooms.push_back({x0 + 600, C + 500});
  }
  TableAndChairs(plan, 1730, C + 1210);
  // Cubicle partitions from the north wall of the second room, open towards the room.
  for (double x : {W + 1500, W + 2500, W + 3500})
    plan.clutter.push_back({{x, C + D}, {x, C + D - 1500}});
  Stairs(plan, 3 * W, C + 400, -1100, 8);
  // A free column in the corridor.
  Rect(plan.walls, 9000, 700, 9300, 1000);
  plan.rooms.push_back({2000, 900});
  return plan;
}

// Double-line walls of thickness t: rooms in a row, doors of 900 between them with end faces,
// the leaf and swing on the next room's side, a 1200 window in each room's south wall with end
// faces and a sill line in the middle of the wall, a free column in the middle room, a table
// with chairs in the first and stairs in the last. The largest opening is the window.
inline FloorPlan DoubleLineRow(int rooms = 3, double t = 200) {
  FloorPlan plan;
  plan.name = "double lines with end faces, sills, doors with leaves, column, furniture";
  plan.wallThick = t;
  plan.maxOpening = 1200;
  const double W = 4000, D = 3000, door = 900, win = 1200, dy0 = 1000, dy1 = dy0 + door;
  const double right = rooms * (W + t) - t;
  // Outer faces; the south one broken at each window.
  plan.walls.push_back({right + t, -t, right + t, D + t});
  plan.walls.push_back({right + t, D + t, -t, D + t});
  plan.walls.push_back({-t, D + t, -t, -t});
  double from = -t;
  for (int i = 0; i < rooms; ++i) {
    const double x0 = i * (W + t), x1 = x0 + W, w0 = x0 + 1500, w1 = w0 + win;
    plan.walls.push_back({from, -t, w0, -t});
    from = w1;
    // The room's inner faces: south broken by the window, east and west by the doors.
    plan.walls.push_back({x0, 0, w0, 0});
    plan.walls.push_back({w1, 0, x1, 0});
    plan.walls.push_back({x1, D, x0, D});
    plan.closures.push_back({w0, 0, w1, 0});
    plan.closures.push_back({w0, -t, w1, -t});
    plan.walls.push_back({w0, 0, w0, -t});
    plan.walls.push_back({w1, 0, w1, -t});
    plan.walls.push_back({w0, -t / 2, w1, -t / 2});
    plan.clutter.push_back({{w0, 0}, {w0, 120}});  // an inner sill stub at the jamb
    for (bool east : {false, true}) {
      const double x = east ? x1 : x0;
      const bool door_here = east ? i + 1 < rooms : i > 0;
      if (!door_here) {
        plan.walls.push_back({x, 0, x, D});
        continue;
      }
      plan.walls.push_back({x, 0, x, dy0});
      plan.walls.push_back({x, dy1, x, D});
      plan.closures.push_back({x, dy0, x, dy1});
      if (east) {
        plan.walls.push_back({x, dy0, x + t, dy0});
        plan.walls.push_back({x, dy1, x + t, dy1});
      } else {
        Door(plan, {x, dy0}, {x + door, dy0}, {x, dy1});
      }
    }
    plan.rooms.push_back({x0 + 600, D - 500});
  }
  plan.walls.push_back({from, -t, right + t, -t});
  Rect(plan.walls, (rooms / 2) * (W + t) + 2000, 1800, (rooms / 2) * (W + t) + 2000 + t, 1800 + t);
  TableAndChairs(plan, 1730, 1710);
  Stairs(plan, right, 400, -1000, 7);
  return plan;
}

}  // namespace floor_plans
}  // namespace arvena::testing
