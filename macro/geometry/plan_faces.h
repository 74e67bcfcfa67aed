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

struct PlanSegment {
  PlanXY a, b;
};

// A closed region of the plan: its outer loop counter-clockwise, each island inside it (a column,
// a shaft) as a clockwise loop. Loops are open: the first point is not repeated.
struct PlanFace {
  std::vector<PlanXY> outer;
  std::vector<std::vector<PlanXY>> voids;
};

// The segments that close the openings of the plan: between an end of one line and the nearest
// line continuing it on the same straight line, when the gap between them is at most maxOpening
// and nothing on that line fills it already.
std::vector<PlanSegment> OpeningClosures(const std::vector<PlanSegment>& lines, double maxOpening);

// The smallest closed region of the arrangement of lines (with openings up to maxOpening closed)
// that contains p, found along a ray from p. Dangling lines and lines that join an island to its
// surroundings bound no region and are left out. Nothing when p lies in no closed region or the
// coordinates are not finite.
std::optional<PlanFace> FaceAround(const std::vector<PlanSegment>& lines, PlanXY p,
                                   double maxOpening);

// Whether a traced outline is a sound room around p: at least three corners, no side crossing
// another (sides may touch or run back over each other), p strictly inside, and none of the lines
// entering its inside from its outline or from outside (a line wholly inside, an island, is
// allowed). lines must hold every line near enough to reach the outline's inside.
bool SoundOutline(const std::vector<PlanXY>& outline, PlanXY p,
                  const std::vector<PlanSegment>& lines);

// The largest distance from p to a point of the loop.
double FarthestFrom(const std::vector<PlanXY>& loop, PlanXY p);

}  // namespace arvena::geometry
