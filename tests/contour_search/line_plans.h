// Floor plans drawn the way other CAD programs draw them, built in code for the boundary search:
// single wall lines running past several rooms with inner walls ending on them, lines crossing and
// running past each other, double-line walls with door gaps, columns and stray lines inside rooms.
// Each plan carries the segments that close its openings, so that an oracle can see the same
// rooms, and points to click in every room.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "tests/contour_search/grid_plan.h"

namespace arvena::testing {

struct LinePlan {
  std::string name;
  std::vector<GridLine> lines;
  std::vector<GridLine> closures;  // openings the search is expected to close
  std::vector<Point> clicks;
  double maxOpening = 1000;
  double wallThick = 200;
};

namespace line_plans {

constexpr double kW = 4000, kD = 3000;

// Points in the room [x0, x1] x [y0, y1]: near its middle, close to a wall, close to a corner and
// off-centre; those falling on an obstacle are left out by the caller's choice of rooms.
inline void ClicksIn(LinePlan& plan, double x0, double y0, double x1, double y1, double wall) {
  const double w = x1 - x0, d = y1 - y0;
  plan.clicks.push_back(Point{x0 + 0.5 * w + 13, y0 + 0.5 * d + 7, 0});
  plan.clicks.push_back(Point{x0 + wall + 25, y0 + 0.37 * d, 0});
  plan.clicks.push_back(Point{x1 - wall - 31, y1 - wall - 43, 0});
  plan.clicks.push_back(Point{x0 + 0.83 * w, y0 + 0.17 * d, 0});
}

// Single lines along the wall centres: each row line runs the whole building, the inner walls of
// a row end on the row lines in T-junctions, those of the upper row staggered by half a room.
inline LinePlan SingleLineTJunctions(int cols = 3, int rows = 2) {
  LinePlan plan;
  plan.name = "single lines with T-junctions";
  const double W = cols * kW, H = rows * kD;
  for (int r = 0; r <= rows; ++r) plan.lines.push_back({0, r * kD, W, r * kD});
  plan.lines.push_back({0, 0, 0, H});
  plan.lines.push_back({W, H, W, 0});
  for (int r = 0; r < rows; ++r) {
    const double shift = (r % 2) * kW / 2;
    std::vector<double> xs = {0};
    for (int c = 1; c < cols; ++c) xs.push_back(c * kW + shift);
    xs.push_back(W);
    for (std::size_t i = 1; i + 1 < xs.size(); ++i)
      plan.lines.push_back({xs[i], r * kD, xs[i], (r + 1) * kD});
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
      ClicksIn(plan, xs[i], r * kD, xs[i + 1], (r + 1) * kD, 0);
  }
  return plan;
}

// Every wall line runs 500 past the building on both ends and crosses every line across it.
inline LinePlan CrossingLines(int cols = 3, int rows = 3) {
  LinePlan plan;
  plan.name = "crossing lines";
  const double W = cols * kW, H = rows * kD, over = 500;
  for (int r = 0; r <= rows; ++r) plan.lines.push_back({-over, r * kD, W + over, r * kD});
  for (int c = 0; c <= cols; ++c) plan.lines.push_back({c * kW, H + over, c * kW, -over});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) ClicksIn(plan, c * kW, r * kD, (c + 1) * kW, (r + 1) * kD, 0);
  return plan;
}

// Double-line walls of thickness t round two rooms side by side; the wall between them has a door
// of width door in both faces, with no end faces, and the outer faces are whole lines.
inline LinePlan DoubleLineDoorGaps(double t = 200, double door = 900) {
  LinePlan plan;
  plan.name = "double lines with door gaps";
  plan.wallThick = t;
  const double h = t / 2, W = 2 * kW, D = kD;
  // Outer faces.
  plan.lines.push_back({-h, -h, W + h, -h});
  plan.lines.push_back({W + h, -h, W + h, D + h});
  plan.lines.push_back({W + h, D + h, -h, D + h});
  plan.lines.push_back({-h, D + h, -h, -h});
  const double d0 = 1000, d1 = d0 + door;
  for (int c = 0; c < 2; ++c) {
    const double x0 = c * kW + h, x1 = (c + 1) * kW - h, y0 = h, y1 = D - h;
    plan.lines.push_back({x0, y0, x1, y0});
    plan.lines.push_back({x1, y1, x0, y1});
    // The face towards the other room is cut by the door.
    const double facing = c == 0 ? x1 : x0, other = c == 0 ? x0 : x1;
    plan.lines.push_back({facing, y0, facing, d0});
    plan.lines.push_back({facing, d1, facing, y1});
    plan.closures.push_back({facing, d0, facing, d1});
    plan.lines.push_back({other, y1, other, y0});
    ClicksIn(plan, x0, y0, x1, y1, 0);
  }
  return plan;
}

// The generated grid of the line-end trace (double lines, doors with end faces), its door gaps
// closed on both wall faces.
inline LinePlan HostStyleGrid(int cols = 2, int rows = 2) {
  GridPlan grid;
  grid.cols = cols;
  grid.rows = rows;
  LinePlan plan;
  plan.name = "host-style grid";
  plan.lines = grid.lines();
  plan.wallThick = grid.wallThick;
  plan.maxOpening = grid.doorWidth + grid.wallThick;
  const double h = grid.wallThick / 2;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      double x0, y0, x1, y1;
      grid.centreRect(c, r, x0, y0, x1, y1);
      const double mid = (x0 + x1) / 2, d0 = mid - grid.doorWidth / 2,
                   d1 = mid + grid.doorWidth / 2;
      if (grid.hasSouthDoor(r)) {
        plan.closures.push_back({d0, y0 + h, d1, y0 + h});
        plan.closures.push_back({d1, y0 - h, d0, y0 - h});
      }
      ClicksIn(plan, x0 + h, y0 + h, x1 - h, y1 - h, 0);
    }
  }
  return plan;
}

// Single-line rooms with obstacles: a free column in one room, a column joined to a wall by a
// line in another, a stub wall ending in the room in a third.
inline LinePlan ColumnsAndStubs() {
  LinePlan plan = SingleLineTJunctions(3, 1);
  plan.name = "columns and stubs";
  plan.clicks.clear();
  auto square = [&](double x, double y, double s) {
    plan.lines.push_back({x, y, x + s, y});
    plan.lines.push_back({x + s, y, x + s, y + s});
    plan.lines.push_back({x + s, y + s, x, y + s});
    plan.lines.push_back({x, y + s, x, y});
  };
  square(1800, 1300, 400);
  square(5800, 1300, 400);
  plan.lines.push_back({6200, 1500, kW * 2, 1500});  // joins the second column to the east wall
  plan.lines.push_back({kW * 2 + 1000, 0, kW * 2 + 1000, 1200});  // stub wall
  for (int c = 0; c < 3; ++c) {
    plan.clicks.push_back(Point{c * kW + 600, 700, 0});
    plan.clicks.push_back(Point{c * kW + 25, 2500, 0});
    plan.clicks.push_back(Point{c * kW + 3300, 2400, 0});
    plan.clicks.push_back(Point{c * kW + 2000, 1100, 0});
  }
  return plan;
}

// The plans above moved far from the origin.
inline LinePlan Moved(LinePlan plan, double dx, double dy) {
  plan.name += " far from the origin";
  for (GridLine& l : plan.lines) l = {l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy};
  for (GridLine& l : plan.closures) l = {l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy};
  for (Point& p : plan.clicks) p = Point{p.x + dx, p.y + dy, 0};
  return plan;
}

}  // namespace line_plans
}  // namespace arvena::testing
