// The faces of a plan's wall lines: the lines are split where they meet, cross or overlap, openings
// between wall faces that continue each other are closed, and the region around a point is read
// off the resulting arrangement. Pure geometry on plain coordinates; no host calls.
#pragma once

#include <optional>
#include <vector>

namespace arvena::geometry {

struct PlanXY {
  double x = 0, y = 0;
};

// A straight line from a to b, or an arc when bulge is not 0: the tangent of a quarter of its
// sweep, positive when it runs counter-clockwise from a to b.
struct PlanSegment {
  PlanXY a, b;
  double bulge = 0;
};

// A closed region of the plan: its outer loop counter-clockwise, each island inside it (a column,
// a shaft) as a clockwise loop. Loops are open: the first point is not repeated. Each loop's
// bulges give the shape of the side from each point to the next (0 straight).
struct PlanFace {
  std::vector<PlanXY> outer;
  std::vector<double> outerBulges;
  std::vector<std::vector<PlanXY>> voids;
  std::vector<std::vector<double>> voidBulges;
};

// The gaps between straight lines on one straight line: from an end that no line on that straight
// line goes on past to the nearest end beyond it, each gap found from both its ends.
std::vector<PlanSegment> CollinearGaps(const std::vector<PlanSegment>& lines);

// The segments that close the openings of the plan (straight lines only): between an end of one
// line and the nearest line continuing it on the same straight line, when the gap between them is
// at most maxOpening and nothing on that line fills it already.
std::vector<PlanSegment> OpeningClosures(const std::vector<PlanSegment>& lines, double maxOpening);

// The smallest closed region of the arrangement of lines (with openings up to maxOpening closed)
// that contains p, found along a ray from p. Dangling lines and lines that join an island to its
// surroundings bound no region and are left out, and so are door swings and furniture as
// AllFaces leaves them out. Nothing when p lies in no closed region or the
// coordinates are not finite.
std::optional<PlanFace> FaceAround(const std::vector<PlanSegment>& lines, PlanXY p,
                                   double maxOpening);

// Every closed room among the lines, each as FaceAround finds it around a point inside it: the
// same openings closed, door swings (arcs up to maxOpening turning about a line's end) and loose
// line work left out, free-standing line work with more than one loop up to four largest
// openings across (furniture, stairs) dropped, plain loops standing free as islands. No rooms:
// regions no wider inside than 1.25 wall thicknesses (twice the net area over the perimeter: the
// body of a double-line wall) and the inside of a plain loop standing free in a room (a column or
// a shaft, which is that room's void). In the order of the arrangement's cycles.
std::vector<PlanFace> AllFaces(const std::vector<PlanSegment>& lines, double maxOpening,
                               double wallThick);

// Whether a traced outline is a sound room around p: at least three corners, no side crossing
// another (sides may touch or run back over each other), p strictly inside, and none of the lines
// entering its inside from its outline or from outside (a line wholly inside, an island, is
// allowed), and no arc ending on it (the outline, straight sides only, went past a curved wall).
// lines must hold every line and arc near enough to reach the outline's inside.
bool SoundOutline(const std::vector<PlanXY>& outline, PlanXY p,
                  const std::vector<PlanSegment>& lines);

// A distance that the outer loop of any region FaceAround finds among the lines around p reaches
// at least (FarthestFrom of it is not less): every corner of such a loop lies on a line, so no
// nearer than the nearest line, less the tolerance. Infinity when no line is usable.
double LeastFarthest(const std::vector<PlanSegment>& lines, PlanXY p);

// The largest distance from p to a point of the loop; with bulges, a bound that takes in its arcs.
double FarthestFrom(const std::vector<PlanXY>& loop, PlanXY p);
double FarthestFrom(const std::vector<PlanXY>& loop, const std::vector<double>& bulges, PlanXY p);

}  // namespace arvena::geometry
