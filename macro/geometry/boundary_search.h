// Finding a room by its boundary: the lines of one layer round a click, taken in a window that
// grows from the click until it holds a closed region around it, are split where they meet and
// cross, openings between wall faces that continue each other are closed, and the region around
// the click becomes the outline (plan_faces.h). Works on plans whose walls are single lines
// running past several rooms, with T-junctions and crossings, where the line-end trace does not.
#pragma once

#include <vector>

#include "contract/dcal.h"
#include "macro/geometry/plan_faces.h"

namespace arvena::geometry {

// The walls of one layer within a disk round a point (lines, arcs, and circles as two half
// circles), collected with the host's nearest-entity search and a widened pick radius. Each
// line found is marked so that it is found once; the marks and the pick radius are restored when
// the collection goes.
class NearLines {
 public:
  NearLines(const Point& p, lgl_addr onLayer);
  ~NearLines();
  NearLines(const NearLines&) = delete;
  NearLines& operator=(const NearLines&) = delete;

  // Collects every wall of the layer within radius of the point (and perhaps a little beyond);
  // the number of walls added. -1 when the radius cannot be set as a pick radius (no pixel size,
  // or a radius of more pixels than the setting holds).
  long reach(double radius);
  // The same round another point: every wall of the layer within radius of at.
  long reachAround(const Point& at, double radius);
  // Whether every wall of the layer is collected (counted once, when first asked).
  bool complete();
  const std::vector<PlanSegment>& lines() const { return lines_; }

 private:
  Point p_;
  lgl_addr layer_;
  mode_type mode_{};
  int savedRadius_ = 1;
  long layerLines_ = -1;
  std::vector<entity> marked_;
  std::vector<PlanSegment> lines_;
};

// Whether the traced outline is a sound room around p, checked against the lines of the layer
// that reach its inside (SoundOutline in plan_faces.h). An outline the lines cannot be gathered
// for (no pixel size) is taken as it is.
bool TracedOutlineSound(const Point& p, lgl_addr onLayer, const std::vector<PlanXY>& outline);

// Finds the closed region around p among the lines of the layer, with openings up to maxOpening
// closed, and adds it to the drawing in outline: a closed polyline, counter-clockwise, its islands
// appended as voids. False when there is no closed region around p; nothing is added then and
// outline's address is nil. No message is shown.
//
// The window starts at the pick radius, or at fromRadius when that is one of its doublings and
// larger: a caller that has seen no line within half of fromRadius (NearestLineLayer) spares the
// rounds that would find none. Walls come in order of distance either way, so the region is the
// same.
bool BoundarySearch(const Point& p, lgl_addr onLayer, double maxOpening, entity& outline,
                    double fromRadius = 0);

// The sides a wall entity adds to a plan: a line, an arc with its bulge, a circle as two half
// circles.
void WallSides(const entity& e, std::vector<PlanSegment>& out);
// Restricts a scan to the entities that can be walls: lines, arcs and circles.
void WallEntityTypes(mode_type& m);

// Adds the region to the drawing in outline: a closed polyline, its islands appended as voids
// (their sides shown). False, with nothing added and outline's address nil, when the host
// refuses the polyline.
bool AddPlanFace(const PlanFace& face, entity& outline);

// The layer of the line nearest p however far it is; false when the drawing holds no line.
// reached is the window (the pick radius doubled as often as needed) that first held a line.
bool NearestLineLayer(const Point& p, lgl_addr& onLayer, double& reached);

}  // namespace arvena::geometry
