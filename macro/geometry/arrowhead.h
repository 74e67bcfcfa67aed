// The arrowhead at the tip of a leader line: its outline in the drawing plane and the point where
// the leader should end so that its line does not run through a closed or filled head.
#pragma once

#include <cstdint>
#include <vector>

#include "contract/dcal.h"

namespace arvena::geometry {

// Arrowhead styles.
namespace arrowhead_style {
inline constexpr std::int32_t Open = 0;        // two strokes meeting at the tip
inline constexpr std::int32_t Triangle = 1;    // the open head closed into a triangle
inline constexpr std::int32_t HalfCircle = 2;  // a half circle across the tip
inline constexpr std::int32_t Circle = 3;      // a full circle around the tip
inline constexpr std::int32_t Stroke = 4;      // a short stroke along the leader from the tip
}  // namespace arrowhead_style

struct ArrowheadVertex {
  Point pnt;
  double bulge;  // 0 for a straight side to the next vertex; 1 for a half-circle arc
};

struct Arrowhead {
  std::vector<ArrowheadVertex> vertices;
  bool closed;
  Point end;  // where the leader ends: its last point moves here from the tip
};

// The arrowhead of the given style at tip, pointing away from `from` (the leader's point before
// the tip). u is the head's size: the width of the open head and the triangle, whose length is
// u * aspect / 2, the diameter of the circles and the length of the stroke. Every vertex lies at
// elevation z. A style outside 0 to 4 (a setting from a damaged drawing) is drawn as the open head.
Arrowhead BuildArrowhead(const Point& tip, const Point& from, std::int32_t style, double u,
                         double aspect, double z);

}  // namespace arvena::geometry
