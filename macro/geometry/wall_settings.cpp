#include "macro/geometry/wall_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arvena::geometry {

namespace {

// Lines that join at a wall end lie within this of each other; values within this part of each
// other are one value.
constexpr double kSameValue = 1e-6;

// How far a face must run beside its other face, in thicknesses.
constexpr double kFaceOverlap = 4;
constexpr std::size_t kLeastFaces = 4;
constexpr double kLeastShare = 0.25;
constexpr std::size_t kLeastGaps = 2;
// Wider openings count when found this often against the usual one, up to this many times wider.
constexpr double kWideShare = 0.5;
constexpr double kWidest = 3;

struct Straight {
  PlanXY a, b;
  double angle = 0;       // reduced to a half turn
  double offset = 0;      // across the direction, from the origin
  double lo = 0, hi = 0;  // along the direction
};

// The values in clusters of values within kSameValue of their neighbours: each cluster's middle
// value and how many it holds, sorted by value.
std::vector<std::pair<double, std::size_t>> clusters(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::vector<std::pair<double, std::size_t>> out;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t j = i + 1;
    while (j < values.size() && values[j] - values[j - 1] <= kSameValue * values[j]) ++j;
    out.push_back({values[i + (j - i) / 2], j - i});
    i = j;
  }
  return out;
}

std::vector<Straight> straights(const std::vector<PlanSegment>& lines) {
  std::vector<Straight> out;
  for (const PlanSegment& s : lines) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len = std::hypot(dx, dy);
    if (std::abs(s.bulge) > 1e-12 || !(len > 0) || !std::isfinite(len)) continue;
    double ux = dx / len, uy = dy / len;
    if (uy < 0 || (uy == 0 && ux < 0)) ux = -ux, uy = -uy;
    Straight st{s.a, s.b, std::atan2(uy, ux), ux * s.a.y - uy * s.a.x, 0, 0};
    const double ta = ux * s.a.x + uy * s.a.y, tb = ux * s.b.x + uy * s.b.y;
    st.lo = std::min(ta, tb);
    st.hi = std::max(ta, tb);
    out.push_back(st);
  }
  return out;
}

std::optional<double> thickness(std::vector<Straight> lines) {
  std::sort(lines.begin(), lines.end(), [](const Straight& a, const Straight& b) {
    return a.angle != b.angle ? a.angle < b.angle : a.offset < b.offset;
  });
  std::vector<double> distances;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i + 1;
    while (j < lines.size() && lines[j].angle - lines[j - 1].angle <= 1e-9) ++j;
    // Lines i..j are parallel, by offset. Each looks outwards on both sides for the nearest one
    // running beside it far enough.
    for (std::size_t k = i; k < j; ++k) {
      double best = std::numeric_limits<double>::infinity();
      for (int dir : {-1, 1}) {
        for (std::ptrdiff_t m = static_cast<std::ptrdiff_t>(k) + dir;
             m >= static_cast<std::ptrdiff_t>(i) && m < static_cast<std::ptrdiff_t>(j); m += dir) {
          const Straight& o = lines[static_cast<std::size_t>(m)];
          const double d = std::abs(o.offset - lines[k].offset);
          if (d >= best) break;
          if (!(d > kSameValue * (lines[k].hi - lines[k].lo))) continue;
          const double overlap = std::min(o.hi, lines[k].hi) - std::max(o.lo, lines[k].lo);
          if (overlap >= kFaceOverlap * d) best = d;
        }
      }
      if (std::isfinite(best)) distances.push_back(best);
    }
    i = j;
  }
  const auto cl = clusters(distances);
  if (cl.empty()) return std::nullopt;
  const auto top = std::max_element(
      cl.begin(), cl.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (top->second < kLeastFaces || top->second < kLeastShare * distances.size())
    return std::nullopt;
  return top->first;
}

bool crosses(PlanXY a, PlanXY b, PlanXY c, PlanXY d) {
  const auto side = [](PlanXY p, PlanXY q, PlanXY r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// How far a line runs beside the gap, parallel and no farther than the wall thickness: the
// length along the gap, signed by the side (0 for a line that does not).
double besideGap(const PlanSegment& gap, const PlanSegment& line, double wall) {
  const double gx = gap.b.x - gap.a.x, gy = gap.b.y - gap.a.y, g = std::hypot(gx, gy);
  const double lx = line.b.x - line.a.x, ly = line.b.y - line.a.y, l = std::hypot(lx, ly);
  if (!(g > 0) || !(l > 0)) return 0;
  const double ux = gx / g, uy = gy / g;
  if (std::abs(ux * ly - uy * lx) > 1e-9 * l) return 0;
  const double across = ux * (line.a.y - gap.a.y) - uy * (line.a.x - gap.a.x);
  if (!(std::abs(across) > kSameValue * wall) || std::abs(across) > wall * (1 + kSameValue))
    return 0;
  const double s1 = ux * (line.a.x - gap.a.x) + uy * (line.a.y - gap.a.y);
  const double s2 = ux * (line.b.x - gap.a.x) + uy * (line.b.y - gap.a.y);
  const double overlap = std::min(g, std::max(s1, s2)) - std::max(0.0, std::min(s1, s2));
  if (!(overlap > 0)) return 0;
  return across > 0 ? overlap : -overlap;
}

std::optional<double> opening(const std::vector<PlanSegment>& lines, std::optional<double> wall) {
  // Each gap once, by the end it is found from first; lines in x order for the crossing test.
  std::vector<PlanSegment> byX;
  for (const PlanSegment& s : lines)
    if (std::abs(s.bulge) <= 1e-12) byX.push_back(s);
  const auto left = [](const PlanSegment& s) { return std::min(s.a.x, s.b.x); };
  std::sort(byX.begin(), byX.end(),
            [&](const PlanSegment& a, const PlanSegment& b) { return left(a) < left(b); });
  double widest = 0;
  for (const PlanSegment& s : byX) widest = std::max(widest, std::abs(s.b.x - s.a.x));
  std::vector<double> widths;
  for (const PlanSegment& gap : CollinearGaps(lines)) {
    if (gap.a.x > gap.b.x || (gap.a.x == gap.b.x && gap.a.y > gap.b.y)) continue;
    const double w = std::hypot(gap.b.x - gap.a.x, gap.b.y - gap.a.y);
    if (wall && !(w > *wall * (1 + kSameValue))) continue;
    const double lx = std::min(gap.a.x, gap.b.x), hx = std::max(gap.a.x, gap.b.x);
    auto it = std::lower_bound(byX.begin(), byX.end(), lx - widest,
                               [&](const PlanSegment& s, double x) { return left(s) < x; });
    // A gap with a line beside it on both sides runs inside a wall's body (between the faces of
    // the wall, along a row of sill lines), not across an opening.
    bool crossed = false;
    double onLeft = 0, onRight = 0;
    for (; it != byX.end() && left(*it) <= hx && !crossed; ++it) {
      crossed = crosses(gap.a, gap.b, it->a, it->b);
      const double beside = wall ? besideGap(gap, *it, *wall) : 0;
      (beside > 0 ? onLeft : onRight) += std::abs(beside);
    }
    if (!crossed && !(onLeft > w / 2 && onRight > w / 2)) widths.push_back(w);
  }
  const auto cl = clusters(widths);
  if (cl.empty()) return std::nullopt;
  const auto top = std::max_element(
      cl.begin(), cl.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (top->second < kLeastGaps) return std::nullopt;
  double usual = top->first;
  for (const auto& [w, n] : cl)
    if (w > usual && w <= kWidest * top->first && n >= kWideShare * top->second && n >= kLeastGaps)
      usual = w;
  return usual;
}

}  // namespace

WallSettings MeasureWallSettings(const std::vector<PlanSegment>& lines) {
  WallSettings out;
  out.thickness = thickness(straights(lines));
  out.opening = opening(lines, out.thickness);
  return out;
}

}  // namespace arvena::geometry
