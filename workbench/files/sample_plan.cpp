#include "workbench/files/sample_plan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace arvena::wb::files {

namespace {

constexpr double in(double inches) {
  return inches * kUnitsPerInch;
}

PlanPoint at(double xInches, double yInches) {
  return {in(xInches), in(yInches)};
}

// A room whose walls run round a rectangle of centre lines.
PlanRoom box(std::string name, double x0, double y0, double x1, double y1) {
  return {std::move(name), {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}, std::nullopt};
}

PlanDoor door(double x, double y, bool alongX) {
  return {at(x, y), alongX, in(36)};
}

// The office: 60 by 40 feet on the wall centre lines, a corridor across the middle from the
// entrance in the west wall, four rooms to the south and five to the north, one of them L-shaped
// round a copy room. Dimensions in inches.
SamplePlan makePlan() {
  SamplePlan p;
  p.wallThickness = in(6);
  p.title = "Office floor plan";
  p.footprint = {at(0, 0), at(720, 0), at(720, 480), at(0, 480)};

  p.rooms.push_back(box("Office 1", 0, 0, 200, 204));
  p.rooms.push_back(box("Office 2", 200, 0, 360, 204));
  PlanRoom meeting = box("Meeting room", 360, 0, 600, 204);
  meeting.column = PlanColumn{at(480, 102), in(18)};
  p.rooms.push_back(std::move(meeting));
  p.rooms.push_back(box("Storage", 600, 0, 720, 204));
  p.rooms.push_back(box("Corridor", 0, 204, 720, 276));
  p.rooms.push_back(
      {"Open office",
       {at(0, 276), at(300, 276), at(300, 480), at(150, 480), at(150, 380), at(0, 380)},
       std::nullopt});
  p.rooms.push_back(box("Copy room", 0, 380, 150, 480));
  p.rooms.push_back(box("Kitchen", 300, 276, 440, 480));
  p.rooms.push_back(box("Washroom", 440, 276, 540, 480));
  p.rooms.push_back(box("Office 3", 540, 276, 720, 480));

  // South rooms to the corridor.
  p.doors.push_back(door(120, 204, true));
  p.doors.push_back(door(300, 204, true));
  p.doors.push_back(door(420, 204, true));
  p.doors.push_back(door(660, 204, true));
  // North rooms to the corridor.
  p.doors.push_back(door(220, 276, true));
  p.doors.push_back(door(390, 276, true));
  p.doors.push_back(door(490, 276, true));
  p.doors.push_back(door(660, 276, true));
  // Copy room to the open office, and the entrance.
  p.doors.push_back(door(75, 380, true));
  p.doors.push_back(door(0, 240, false));
  return p;
}

PlanPoint unit(PlanPoint from, PlanPoint to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double len = std::hypot(dx, dy);
  if (len == 0) throw std::logic_error("plan polygon with a repeated point");
  return {dx / len, dy / len};
}

void appendPolygonSides(const std::vector<PlanPoint>& polygon, std::vector<PlanLine>& lines) {
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    lines.push_back({polygon[i], polygon[(i + 1) % polygon.size()]});
  }
}

constexpr double kEps = 1e-6;

// Cuts the opening [lo, hi] out of the line that lies on the wall face at the given coordinate
// (y for a wall along x, x for a wall along y) and covers the whole opening.
void cutOpening(std::vector<PlanLine>& lines, bool alongX, double face, double lo, double hi) {
  // Coordinates of a point along the wall and across it.
  const auto along = [alongX](PlanPoint p) { return alongX ? p.x : p.y; };
  const auto across = [alongX](PlanPoint p) { return alongX ? p.y : p.x; };
  const auto make = [alongX, face](double u) {
    return alongX ? PlanPoint{u, face} : PlanPoint{face, u};
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PlanLine l = lines[i];
    if (std::abs(across(l.a) - face) > kEps || std::abs(across(l.b) - face) > kEps) continue;
    const double u0 = along(l.a);
    const double u1 = along(l.b);
    if (std::min(u0, u1) > lo + kEps || std::max(u0, u1) < hi - kEps) continue;
    // Keep the line's direction in both remaining pieces.
    std::vector<PlanLine> pieces;
    if (u0 < u1) {
      pieces = {{l.a, make(lo)}, {make(hi), l.b}};
    } else {
      pieces = {{l.a, make(hi)}, {make(lo), l.b}};
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    for (const PlanLine& piece : pieces) {
      if (std::abs(along(piece.a) - along(piece.b)) > kEps) lines.push_back(piece);
    }
    return;
  }
  throw std::logic_error("door opening outside every wall face");
}

}  // namespace

const SamplePlan& samplePlan() {
  static const SamplePlan plan = makePlan();
  return plan;
}

std::vector<PlanPoint> offsetPolygon(const std::vector<PlanPoint>& ccw, double distance) {
  const std::size_t n = ccw.size();
  std::vector<PlanPoint> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const PlanPoint prev = ccw[(i + n - 1) % n];
    const PlanPoint cur = ccw[i];
    const PlanPoint next = ccw[(i + 1) % n];
    const PlanPoint d1 = unit(prev, cur);
    const PlanPoint d2 = unit(cur, next);
    // Left normals point into a counter-clockwise polygon; the corner moves along their sum,
    // lengthened so that it keeps the given distance from both sides.
    const PlanPoint n1{-d1.y, d1.x};
    const PlanPoint n2{-d2.y, d2.x};
    const double k = 1.0 + n1.x * n2.x + n1.y * n2.y;
    if (k < kEps) throw std::logic_error("plan polygon turns back on itself");
    out.push_back({cur.x + distance * (n1.x + n2.x) / k, cur.y + distance * (n1.y + n2.y) / k});
  }
  return out;
}

std::vector<PlanPoint> insideOutline(const PlanRoom& room, double wallThickness) {
  return offsetPolygon(room.centreline, wallThickness / 2);
}

double polygonArea(const std::vector<PlanPoint>& polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const PlanPoint& a = polygon[i];
    const PlanPoint& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

double insideArea(const PlanRoom& room, double wallThickness) {
  double area = polygonArea(insideOutline(room, wallThickness));
  if (room.column) area -= room.column->side * room.column->side;
  return area;
}

std::vector<PlanLine> columnLines(const PlanColumn& column) {
  const double h = column.side / 2;
  const PlanPoint c = column.centre;
  const std::vector<PlanPoint> corners{
      {c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
  std::vector<PlanLine> lines;
  appendPolygonSides(corners, lines);
  return lines;
}

std::vector<PlanLine> wallLines(const SamplePlan& plan) {
  const double t = plan.wallThickness;
  std::vector<PlanLine> lines;
  for (const PlanRoom& room : plan.rooms) appendPolygonSides(insideOutline(room, t), lines);
  appendPolygonSides(offsetPolygon(plan.footprint, -t / 2), lines);

  for (const PlanDoor& d : plan.doors) {
    const double centreAcross = d.alongX ? d.centre.y : d.centre.x;
    const double centreAlong = d.alongX ? d.centre.x : d.centre.y;
    const double lo = centreAlong - d.width / 2;
    const double hi = centreAlong + d.width / 2;
    cutOpening(lines, d.alongX, centreAcross - t / 2, lo, hi);
    cutOpening(lines, d.alongX, centreAcross + t / 2, lo, hi);
    // The end faces close the wall on both sides of the opening.
    for (const double u : {lo, hi}) {
      if (d.alongX) {
        lines.push_back({{u, centreAcross - t / 2}, {u, centreAcross + t / 2}});
      } else {
        lines.push_back({{centreAcross - t / 2, u}, {centreAcross + t / 2, u}});
      }
    }
  }

  for (const PlanRoom& room : plan.rooms) {
    if (room.column) {
      for (const PlanLine& l : columnLines(*room.column)) lines.push_back(l);
    }
  }
  return lines;
}

}  // namespace arvena::wb::files
