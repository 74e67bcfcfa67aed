/*
 * Reads wall segments from the drawing through filtered host scans, turns them into rooms, and
 * answers questions about a room's shape. WallLayerIn picks a layer, WallsNear gathers its
 * segments, and RoomsInWindow passes them to AllFaces and drops the faces that leave the window.
 * RoomInWindow, InsideRoom and PointInside need no host: they work on the polygon that flat makes
 * of a loop. In each scan the mode must be filled in before ent_first, and the same mode is handed
 * on to ent_next.
 */
#include "macro/geometry/rooms_in_window.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "contract/short_string.hpp"
#include "macro/geometry/boundary_search.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// Makes a polygon of a loop by putting points along each arc side. The side's end is left to the
// next turn of the loop, so no point is doubled, and a missing bulge counts as straight.
std::vector<PlanXY> flat(const std::vector<PlanXY>& pts, const std::vector<double>& bulges) {
  std::vector<PlanXY> out;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    out.push_back(pts[i]);
    const double b = i < bulges.size() ? bulges[i] : 0;
    if (std::abs(b) <= 1e-12) continue;
    const PlanXY a = pts[i], e = pts[(i + 1) % pts.size()];
    const double dx = e.x - a.x, dy = e.y - a.y, d = std::hypot(dx, dy);
    if (!(d > 0)) continue;
    // With b = 1 and a chord d = 2 the sweep is pi and the radius 2 * 2 / 4 = 1, a half circle.
    const double sweep = 4 * std::atan(b), r = d * (1 + b * b) / (4 * std::abs(b));
    // The centre lies on the chord's perpendicular bisector, to the left of a to b for a bulge
    // between 0 and 1. At b = 1 the offset is 0; a quarter circle (b about 0.414) puts it d / 2
    // away. A negative bulge changes the side.
    const double cx = (a.x + e.x) / 2 - dy / d * d / 2 * (1 - b * b) / (2 * b);
    const double cy = (a.y + e.y) / 2 + dx / d * d / 2 * (1 - b * b) / (2 * b);
    const double a0 = std::atan2(a.y - cy, a.x - cx);
    // A half turn gets 1024 chords. The lower limit of 2 gives even the flattest arc a point
    // between its ends.
    const int n = std::clamp(static_cast<int>(std::abs(sweep) * 1024 / std::numbers::pi), 2, 4096);
    for (int k = 1; k < n; ++k) {
      const double ang = a0 + sweep * k / n;
      out.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
  }
  return out;
}

bool inside(PlanXY q, const std::vector<PlanXY>& loop) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const PlanXY& a = loop[i];
    const PlanXY& b = loop[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

PlanWindow PlanWindow::Of(const Point& a, const Point& b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

std::optional<lgl_addr> WallLayerIn(const PlanWindow& window) {
  mode_type m{};
  host().mode_init(&m);
  host().mode_lyr(&m, lyr_on);
  WallEntityTypes(m);
  const Point c1{window.lo.x, window.lo.y, 0}, c2{window.hi.x, window.hi.y, 0};
  host().mode_box(&m, &c1, &c2);
  std::map<std::pair<std::int64_t, std::int64_t>, std::pair<long, lgl_addr>> counts;
  entity e{};
  for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
    if (!host().ent_get(&e, a)) continue;
    auto& slot = counts[{e.lyr.page, e.lyr.ofs}];
    ++slot.first;
    slot.second = e.lyr;
  }
  std::optional<lgl_addr> best;
  long most = 0;
  // The strict comparison leaves a tie with the layer met first in the map, the one with the lower
  // page, then the lower ofs. With no entity counted, best stays empty.
  for (const auto& [key, c] : counts)
    if (c.first > most) most = c.first, best = c.second;
  return best;
}

std::vector<PlanSegment> WallsNear(lgl_addr layer, const PlanWindow& window, double margin) {
  mode_type m{};
  host().mode_init1(&m);
  host().mode_1lyr(&m, layer);
  WallEntityTypes(m);
  const Point c1{window.lo.x - margin, window.lo.y - margin, 0},
      c2{window.hi.x + margin, window.hi.y + margin, 0};
  host().mode_box(&m, &c1, &c2);
  std::vector<PlanSegment> out;
  entity e{};
  for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m))
    if (host().ent_get(&e, a)) WallSides(e, out);
  return out;
}

// Testing the arc points matters: a side from (0,0) to (2,0) with bulge 1 dips to (1,-1), so it
// can leave a window that holds both its ends. An empty loop would pass the test, hence the last
// check.
bool RoomInWindow(const PlanFace& room, const PlanWindow& window) {
  for (const PlanXY& q : flat(room.outer, room.outerBulges))
    if (!window.Holds(q)) return false;
  return !room.outer.empty();
}

std::vector<PlanFace> RoomsInWindow(lgl_addr layer, const PlanWindow& window, double maxOpening,
                                    double wallThick) {
  // An infinite, NaN or negative opening becomes 0. The same value widens the scan and limits the
  // closures: a window from 0 to 10 with reach 2 takes in walls from -2 to 12.
  const double reach = std::isfinite(maxOpening) ? std::max(0.0, maxOpening) : 0.0;
  std::vector<PlanFace> rooms =
      AllFaces(WallsNear(layer, window, reach), reach, std::isfinite(wallThick) ? wallThick : 0);
  // The widened scan can also close rooms that lie partly or wholly beyond the window; those go
  // here.
  std::erase_if(rooms, [&](const PlanFace& f) { return !RoomInWindow(f, window); });
  return rooms;
}

std::optional<PlanWindow> ViewWindowAround(const Point& p) {
  // At a pixel size of 0.5 half is 500, a window 1000 across. The negated test below also refuses
  // NaN.
  const double half = host().pixsize() * kViewPixels / 2;
  if (!(half > 0) || !std::isfinite(half) || !std::isfinite(p.x) || !std::isfinite(p.y))
    return std::nullopt;
  return PlanWindow{{p.x - half, p.y - half}, {p.x + half, p.y + half}};
}

WallSettings MeasureWallsIn(const PlanWindow& window) {
  const std::optional<lgl_addr> layer = WallLayerIn(window);
  if (!layer) return {};
  return MeasureWallSettings(WallsNear(*layer, window, 0));
}

bool InsideRoom(const PlanFace& room, PlanXY q) {
  // Two points are enough for a loop, since two arc sides can enclose a circle.
  if (room.outer.size() < 2 || !inside(q, flat(room.outer, room.outerBulges))) return false;
  for (std::size_t i = 0; i < room.voids.size(); ++i)
    if (room.voids[i].size() >= 2 &&
        inside(q, flat(room.voids[i],
                       i < room.voidBulges.size() ? room.voidBulges[i] : std::vector<double>())))
      return false;
  return true;
}

std::optional<PlanXY> PointInside(const PlanFace& room) {
  if (room.outer.size() < 2) return std::nullopt;
  std::vector<std::vector<PlanXY>> loops = {flat(room.outer, room.outerBulges)};
  for (std::size_t i = 0; i < room.voids.size(); ++i)
    loops.push_back(flat(room.voids[i],
                         i < room.voidBulges.size() ? room.voidBulges[i] : std::vector<double>()));
  double lo = loops[0][0].y, hi = lo;
  for (const PlanXY& q : loops[0]) lo = std::min(lo, q.y), hi = std::max(hi, q.y);
  // A few heights, clear of the corners' heights: the widest run found wins.
  std::optional<PlanXY> best;
  double widest = 0;
  for (double f : {0.5, 0.31, 0.69, 0.13, 0.87, 0.43, 0.57}) {
    const double y = lo + (hi - lo) * f;
    std::vector<double> xs;
    for (const auto& loop : loops) {
      for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const PlanXY& a = loop[i];
        const PlanXY& b = loop[j];
        // Each closed loop changes sides of the height an even number of times, so the crossings
        // pair up. Level sides are passed over, which avoids dividing by zero.
        if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings alternate between entering and leaving the region. An outer loop from 0 to
    // 10 with a void from 4 to 5 gives 0, 4, 5, 10: the runs are 4 and 5 wide, and x = 7.5 wins.
    // Runs of no width are never taken, so a flat room yields nothing.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      if (xs[k + 1] - xs[k] > widest) {
        widest = xs[k + 1] - xs[k];
        best = PlanXY{(xs[k] + xs[k + 1]) / 2, y};
      }
    }
  }
  return best;
}

}  // namespace arvena::geometry
