// Editing a space outline in place: finding the vertex or the side under a picked point, the
// neighbours of a vertex within its own loop, stepping a corner, moving a vertex or a side,
// deleting a vertex or a whole void, and the drag preview of a side.
//
// The outline is one chain (vertex_chain.h): the outer loop, then per void a connector at the
// outline's start point, the void's vertices and a closing vertex back at the void's first point.
// Connector and closing vertices sit on visible corners, so every edit that moves a corner moves
// every vertex standing on it.
#pragma once

#include <cstdint>
#include <vector>

#include "contract/dcal.h"

namespace arvena::geometry {

// The pick tolerance in drawing units: the host's pick aperture (pixels) times the size of a
// pixel. Read afresh at each call, as the view may have changed.
double PickTolerance();

// The distance from p to the side that starts at v (a straight segment or an arc).
double SideDistance(const pvrec& v, const Point& p);

// The vertex nearest p, connector vertices included, within tolerance. With strict, a pick nearer
// the middle of a short side than a third of the side's length away from the vertex is taken as
// the side, not its vertex. vertex is written whenever a vertex lies within tolerance + 1, also
// when the result is false.
bool FindVertexAt(const entity& polyline, const Point& p, bool strict, double tolerance,
                  pvrec& vertex);

// The first side in chain order (connector sides skipped) within tolerance of p; vertex is its
// start vertex.
bool FindSideAt(const entity& polyline, const Point& p, double tolerance, pvrec& vertex);

// The neighbours of v within its own loop: the last vertex of a loop comes before its first, and
// the first after its last.
pvrec PrevVertex(const entity& polyline, const pvrec& v);
pvrec NextVertex(const entity& polyline, const pvrec& v);

// Why an outline edit did not happen.
enum class EditResult {
  Done,
  NoVertex,     // nothing found where the edit was asked for, or a vertex that cannot be read
  OffTheSides,  // a corner step whose new point does not lie along both sides of the corner
  NotAVoid,     // a side given to DeleteVoid is not a side of a void
  TooFewVertices,
  SelfCrossing,  // the changed outline would cross itself
  VoidOutside,   // a void would no longer lie inside the outline, or would meet another void
};

// Cuts a rectangular step into the corner at corner: the corner moves to p, and two new vertices
// keep the directions of both sides. found receives the corner's exact point.
EditResult StepCorner(entity& polyline, const Point& corner, const Point& p, double tolerance,
                      Point* found = nullptr);

// Moves the vertex at address, and every vertex on the same point, to p.
EditResult MoveVertex(entity& polyline, lgl_addr address, const Point& p);

// Moves the side that starts at the vertex at address by to - from. With connected, the vertices
// at both ends move and the neighbouring sides stretch; otherwise the side moves alone and two
// new straight sides join it to its old ends.
EditResult MoveSide(entity& polyline, lgl_addr address, const Point& from, const Point& to,
                    bool connected);

// Deletes the vertex; any vertex standing on its point moves on to the point that followed it.
EditResult DeleteVertex(entity& polyline, const pvrec& v);

// Deletes the whole void to which the side starting at v belongs: its vertices and both
// connectors. A side of the outer loop, or a connector side, changes nothing.
EditResult DeleteVoid(entity& polyline, const pvrec& v);

// Inserts a straight vertex at p after the vertex at address.
EditResult InsertVertex(entity& polyline, lgl_addr address, const Point& p);

// The points that show the side starting at v while it is dragged: its two ends, or 36 points
// along an arc side.
std::vector<Point> SidePreviewPoints(const pvrec& v);

// Drags the side starting at the vertex at address from reference, in colour. Nothing when the
// vertex cannot be read.
void SidePreview(const entity& polyline, lgl_addr address, const Point& reference,
                 std::int32_t colour);

// A rectangle read from an outline: its corners in vertex order, the lengths of its first two
// sides and the direction of the first.
struct RectangleInfo {
  Point corners[4];
  double width = 0, height = 0, angle = 0;
};

// Whether the outline is a rectangle: exactly four straight vertices, the second side square to
// the first, opposite sides equally long.
bool ReadRectangle(const entity& polyline, RectangleInfo& rect);

// The corners of the rectangle resized to width along its first side and height along its
// second, the corner numbered fixed (1 to 4, in vertex order) staying where it is.
void ResizeRectangle(Point (&corners)[4], int fixed, double width, double height);

// Writes the four corners into the outline's first four vertices and saves it.
bool WriteRectangle(entity& polyline, const Point (&corners)[4]);

}  // namespace arvena::geometry
