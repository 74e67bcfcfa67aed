// The built-in sample drawing as data: a small office floor plan with double-line walls of one
// thickness. Rooms are described by the centre lines of the walls around them; the wall faces, the
// outer face of the building, the door openings with their end faces and the free-standing column
// are all derived from that description, so that anyone can tell each room's inside area from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace arvena::wb::files {

// A point of the plan, in drawing units (32 to the inch).
struct PlanPoint {
  double x = 0;
  double y = 0;
};

// One straight line of the plan, drawn from a to b.
struct PlanLine {
  PlanPoint a;
  PlanPoint b;
};

// A free-standing square column inside a room, drawn as four lines.
struct PlanColumn {
  PlanPoint centre;
  double side = 0;
};

struct PlanRoom {
  std::string name;
  // The centre lines of the walls around the room, counter-clockwise, without repeating the first
  // point. Neighbouring rooms share centre lines, so the rooms tile the building's footprint.
  std::vector<PlanPoint> centreline;
  std::optional<PlanColumn> column;
};

// An opening in a wall: its middle point lies on a wall centre line.
struct PlanDoor {
  PlanPoint centre;
  bool alongX = true;  // the wall runs along the x axis (else along y)
  double width = 0;
};

struct SamplePlan {
  double wallThickness = 0;
  std::vector<PlanPoint> footprint;  // centre line of the outer walls, counter-clockwise
  std::vector<PlanRoom> rooms;
  std::vector<PlanDoor> doors;
  std::string title;
};

// Drawing units per inch.
inline constexpr double kUnitsPerInch = 32.0;

// The sample office plan.
const SamplePlan& samplePlan();

// A polygon moved inwards (positive distance) or outwards (negative) by the given distance; the
// polygon runs counter-clockwise. Every corner moves along its bisector so that each side keeps its
// direction and lies exactly that far from the original side.
std::vector<PlanPoint> offsetPolygon(const std::vector<PlanPoint>& ccw, double distance);

// The room's inside outline: the faces of the walls around it.
std::vector<PlanPoint> insideOutline(const PlanRoom& room, double wallThickness);

// Area of a simple polygon, positive when it runs counter-clockwise.
double polygonArea(const std::vector<PlanPoint>& polygon);

// The floor area inside the room's walls, less the column.
double insideArea(const PlanRoom& room, double wallThickness);

// The four sides of a column, counter-clockwise from its lower-left corner.
std::vector<PlanLine> columnLines(const PlanColumn& column);

// Every line the sample draws on its wall layer: the faces of every room, the outer face of the
// building, cut at each door, with an end face across the wall at both sides of each opening, and
// the columns. Throws std::logic_error when a door does not lie inside a wall face on both sides.
std::vector<PlanLine> wallLines(const SamplePlan& plan);

}  // namespace arvena::wb::files
