#include "macro/geometry/plan_faces.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <numeric>
#include <set>
#include <span>
#include <tuple>
#include <unordered_map>

namespace arvena::geometry {

namespace {

PlanXY sub(PlanXY a, PlanXY b) {
  return {a.x - b.x, a.y - b.y};
}
PlanXY add(PlanXY a, PlanXY b) {
  return {a.x + b.x, a.y + b.y};
}
PlanXY scale(PlanXY a, double k) {
  return {a.x * k, a.y * k};
}
double cross(PlanXY a, PlanXY b) {
  return a.x * b.y - a.y * b.x;
}
double dot(PlanXY a, PlanXY b) {
  return a.x * b.x + a.y * b.y;
}
double norm(PlanXY a) {
  return std::hypot(a.x, a.y);
}
bool finite(PlanXY a) {
  return std::isfinite(a.x) && std::isfinite(a.y);
}

// The parameter of q's projection on the segment a-b, kept within [0, 1].
double projection(PlanXY q, PlanXY a, PlanXY b) {
  const PlanXY w = sub(b, a);
  const double ww = dot(w, w);
  if (!(ww > 0)) return 0;
  return std::clamp(dot(sub(q, a), w) / ww, 0.0, 1.0);
}

double segmentDistance(PlanXY q, PlanXY a, PlanXY b) {
  return norm(sub(q, add(a, scale(sub(b, a), projection(q, a, b)))));
}

bool isArc(double bulge) {
  return std::abs(bulge) > 1e-12;
}

// The circle an arc side lies on, the direction of its start from the centre and its signed
// sweep (positive counter-clockwise).
struct Arc {
  PlanXY c;
  double r = 0, a0 = 0, sweep = 0;
};

Arc arcOf(PlanXY a, PlanXY b, double bulge) {
  const PlanXY chord = sub(b, a);
  const double d = norm(chord);
  const PlanXY left{-chord.y / d, chord.x / d};
  Arc arc;
  arc.c = add(scale(add(a, b), 0.5), scale(left, d / 2 * (1 - bulge * bulge) / (2 * bulge)));
  arc.r = d * (1 + bulge * bulge) / (4 * std::abs(bulge));
  arc.a0 = std::atan2(a.y - arc.c.y, a.x - arc.c.x);
  arc.sweep = 4 * std::atan(bulge);
  return arc;
}

PlanXY arcPoint(const Arc& arc, double t) {
  const double ang = arc.a0 + t * arc.sweep;
  return {arc.c.x + arc.r * std::cos(ang), arc.c.y + arc.r * std::sin(ang)};
}

// The direction of travel along the arc at t.
PlanXY arcTangent(const Arc& arc, double t) {
  const double ang = arc.a0 + t * arc.sweep;
  return arc.sweep > 0 ? PlanXY{-std::sin(ang), std::cos(ang)}
                       : PlanXY{std::sin(ang), -std::cos(ang)};
}

// Where q's direction from the centre lies along the arc: 0 at its start, 1 at its end, more than
// 1 off the arc.
double arcParam(const Arc& arc, PlanXY q) {
  const double ang = std::atan2(q.y - arc.c.y, q.x - arc.c.x);
  double delta = std::fmod(arc.sweep > 0 ? ang - arc.a0 : arc.a0 - ang, 2 * std::numbers::pi);
  if (delta < 0) delta += 2 * std::numbers::pi;
  return delta / std::abs(arc.sweep);
}

// The parameter of the point of the side nearest q (0 to 1).
double paramOn(const PlanSegment& s, PlanXY q) {
  if (!isArc(s.bulge)) return projection(q, s.a, s.b);
  const double t = arcParam(arcOf(s.a, s.b, s.bulge), q);
  if (t <= 1) return t;
  return norm(sub(q, s.a)) < norm(sub(q, s.b)) ? 0 : 1;
}

double distanceTo(const PlanSegment& s, PlanXY q) {
  if (!isArc(s.bulge)) return segmentDistance(q, s.a, s.b);
  const Arc arc = arcOf(s.a, s.b, s.bulge);
  if (arcParam(arc, q) <= 1) return std::abs(norm(sub(q, arc.c)) - arc.r);
  return std::min(norm(sub(q, s.a)), norm(sub(q, s.b)));
}

// A loop of sides: side i runs from point i to the next with bulge i.
struct Loop {
  std::vector<PlanXY> pts;
  std::vector<double> bulges;
};

// The loop with each arc replaced by short chords, for deciding what lies inside it; into out,
// whose buffer is reused.
void flattenInto(const Loop& loop, std::vector<PlanXY>& out) {
  out.clear();
  for (std::size_t i = 0; i < loop.pts.size(); ++i) {
    out.push_back(loop.pts[i]);
    if (!isArc(loop.bulges[i])) continue;
    const Arc arc = arcOf(loop.pts[i], loop.pts[(i + 1) % loop.pts.size()], loop.bulges[i]);
    const int n =
        std::clamp(static_cast<int>(std::abs(arc.sweep) * 1024 / std::numbers::pi), 2, 4096);
    for (int k = 1; k < n; ++k) out.push_back(arcPoint(arc, static_cast<double>(k) / n));
  }
}

std::vector<PlanXY> flatten(const Loop& loop) {
  std::vector<PlanXY> out;
  flattenInto(loop, out);
  return out;
}

// Arcs as chords, for the checks that take straight lines only.
std::vector<PlanSegment> straightened(const std::vector<PlanSegment>& lines) {
  std::vector<PlanSegment> out;
  for (const PlanSegment& s : lines) {
    if (!isArc(s.bulge) || !(norm(sub(s.b, s.a)) > 0)) {
      out.push_back({s.a, s.b});
      continue;
    }
    const Arc arc = arcOf(s.a, s.b, s.bulge);
    const int n = std::clamp(static_cast<int>(std::abs(arc.sweep) * 64 / std::numbers::pi), 2, 256);
    PlanXY prev = s.a;
    for (int k = 1; k <= n; ++k) {
      const PlanXY q = k == n ? s.b : arcPoint(arc, static_cast<double>(k) / n);
      out.push_back({prev, q});
      prev = q;
    }
  }
  return out;
}

// How far apart two points may be and still be one point. Relative to the extent of the lines, so
// that plans in any unit behave alike, and never below what the coordinates' magnitude can resolve.
double toleranceFor(const std::vector<PlanSegment>& lines, PlanXY p) {
  double lx = p.x, hx = p.x, ly = p.y, hy = p.y, big = std::max(std::abs(p.x), std::abs(p.y));
  for (const PlanSegment& s : lines) {
    for (PlanXY q : {s.a, s.b}) {
      lx = std::min(lx, q.x);
      hx = std::max(hx, q.x);
      ly = std::min(ly, q.y);
      hy = std::max(hy, q.y);
      big = std::max({big, std::abs(q.x), std::abs(q.y)});
    }
  }
  return std::max({1e-9 * std::max(hx - lx, hy - ly), 64 * DBL_EPSILON * big, 1e-12});
}

// Crossing-number test; points on the boundary may fall either way.
bool insideLoop(PlanXY q, const std::vector<PlanXY>& loop) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const PlanXY& a = loop[i];
    const PlanXY& b = loop[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Whether q lies within eps of a side of the loop. A side whose box lies clear of q by more than
// the tolerance and the rounding of a distance (twice the tolerance) is passed over unmeasured.
bool nearLoop(PlanXY q, const std::vector<PlanXY>& loop, double eps) {
  const double margin = 2 * eps;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const PlanXY c = loop[i], d = loop[(i + 1) % loop.size()];
    if (q.x < std::min(c.x, d.x) - margin || q.x > std::max(c.x, d.x) + margin ||
        q.y < std::min(c.y, d.y) - margin || q.y > std::max(c.y, d.y) + margin)
      continue;
    if (segmentDistance(q, c, d) <= eps) return true;
  }
  return false;
}

// Consecutive repeated points and corners where two straight sides run straight on are dropped.
Loop cleanLoop(Loop loop, double eps) {
  bool changed = true;
  while (changed && loop.pts.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < loop.pts.size() && loop.pts.size() >= 3; ++i) {
      const std::size_t n = loop.pts.size(), before = (i + n - 1) % n;
      const PlanXY prev = loop.pts[before];
      const PlanXY next = loop.pts[(i + 1) % n];
      const PlanXY at = loop.pts[i];
      const bool repeated = norm(sub(at, prev)) <= eps && !isArc(loop.bulges[before]);
      const bool straight = !isArc(loop.bulges[before]) && !isArc(loop.bulges[i]) &&
                            segmentDistance(at, prev, next) <= eps &&
                            dot(sub(at, prev), sub(next, at)) > 0;
      if (repeated || straight) {
        loop.bulges[before] = loop.bulges[i];
        loop.pts.erase(loop.pts.begin() + static_cast<std::ptrdiff_t>(i));
        loop.bulges.erase(loop.bulges.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
  return loop;
}

// Three corners, or two with an arc between them.
bool enclosesArea(const Loop& loop) {
  if (loop.pts.size() >= 3) return true;
  return loop.pts.size() == 2 && (isArc(loop.bulges[0]) || isArc(loop.bulges[1]));
}

// The planar arrangement of a set of segments: vertices merged within the tolerance, segments split
// at every point where another one meets, crosses or overlaps them, and the faces as cycles of
// half-edges (face on the left; bounded faces run counter-clockwise).
class Arrangement {
 public:
  // Builds the arrangement of the segments afresh. The buffers of the last build are kept and
  // reused, so that the small arrangements of one click after another allocate little.
  // Line work standing free inside a region, with more to it than one plain loop and no larger
  // than furnitureSize across (furniture, a flight of stairs), is dropped; 0 keeps it all.
  void build(const std::vector<PlanSegment>& segments, double eps, double furnitureSize = 0) {
    eps_ = eps;
    origin_ = {};
    verts_.clear();
    // A grid made for a large window would make every later clear pass over its buckets.
    if (!grid_.empty()) grid_ = {};
    cells_.clear();
    edges_.clear();
    bulges_.clear();
    node(segments);
    prune();
    if (furnitureSize > 0 && dropFurniture(furnitureSize)) prune();
  }

  // Every region of the arrangement: each counter-clockwise cycle with the outer loops of the
  // parts standing inside it (and in nothing smaller) as its islands. Left out: regions whose
  // inside is no wider than thinWidth (twice the net area over the whole perimeter: a wall's body
  // between its faces), and the inside of a plain loop standing free in a region that is a room
  // (a column, a shaft: a void of that room). A plain loop standing free in a wall's body is a
  // room drawn with double-line walls whose faces meet nowhere.
  std::vector<PlanFace> allFaces(double thinWidth) {
    const std::vector<int> parent = partParents();
    std::vector<std::vector<int>> islandsOf(cycleStart_.size());
    for (std::size_t k = 0; k < partOuter_.size(); ++k)
      if (parent[k] >= 0 && partOuter_[k] >= 0) islandsOf[parent[k]].push_back(partOuter_[k]);
    std::vector<char> plain(partOuter_.size(), 1);
    {
      std::vector<int> sides(verts_.size(), 0);
      for (std::size_t e = 0; e < edges_.size(); ++e)
        if (alive_[e]) ++sides[edges_[e][0]], ++sides[edges_[e][1]];
      for (std::size_t v = 0; v < verts_.size(); ++v)
        if (partOf_[v] >= 0 && sides[v] > 2) plain[partOf_[v]] = 0;
    }
    std::vector<std::optional<PlanFace>> faces(cycleStart_.size());
    std::vector<char> thin(cycleStart_.size(), 0);
    for (std::size_t c = 0; c < cycleStart_.size(); ++c) {
      if (!(cycleArea_[c] > 0)) continue;
      Loop loop = cleanLoop(cycleLoop(static_cast<int>(c)), eps_);
      if (!enclosesArea(loop)) continue;
      PlanFace face;
      double area = cycleArea_[c], perimeter = loopLength(loop);
      for (int island : islandsOf[c]) {
        Loop v = cleanLoop(cycleLoop(island), eps_);
        if (!enclosesArea(v)) continue;
        area += cycleArea_[island];
        perimeter += loopLength(v);
        face.voids.push_back(std::move(v.pts));
        face.voidBulges.push_back(std::move(v.bulges));
      }
      thin[c] = thinWidth > 0 && !(2 * area > thinWidth * perimeter);
      face.outer = std::move(loop.pts);
      face.outerBulges = std::move(loop.bulges);
      faces[c] = std::move(face);
    }
    std::vector<PlanFace> rooms;
    for (std::size_t c = 0; c < cycleStart_.size(); ++c) {
      if (!faces[c] || thin[c]) continue;
      const int k = partOf_[origin(cycleStart_[c])];
      if (plain[k] && parent[k] >= 0 && !thin[parent[k]]) continue;
      rooms.push_back(std::move(*faces[c]));
    }
    return rooms;
  }

  std::optional<PlanFace> faceAround(PlanXY p) {
    const int outer = outerCycle(p);
    if (outer < 0) return std::nullopt;
    // The ray left the outer cycle's loop in hitLoop_.
    Loop loop = cleanLoop(std::move(hitLoop_), eps_);
    if (!enclosesArea(loop)) return std::nullopt;
    flattenInto(loop, flat_);
    std::vector<Loop> islands = islandsIn(outer, flat_);
    PlanFace face;
    face.outer = std::move(loop.pts);
    face.outerBulges = std::move(loop.bulges);
    for (Loop& island : islands) {
      face.voids.push_back(std::move(island.pts));
      face.voidBulges.push_back(std::move(island.bulges));
    }
    return face;
  }

 private:
  struct Split {
    double t;
    PlanXY at;
  };
  struct Piece {
    std::tuple<int, int, long long> key;
    std::array<int, 2> ends;
    double bulge;
  };

  int origin(int h) const { return edges_[h / 2][h % 2]; }
  int dest(int h) const { return edges_[h / 2][1 - h % 2]; }
  double bulge(int h) const { return h % 2 == 0 ? bulges_[h / 2] : -bulges_[h / 2]; }

  int vertexAt(PlanXY q) {
    const auto cell = [&](double v, double o) {
      return static_cast<std::int64_t>(std::floor((v - o) / eps_));
    };
    if (verts_.empty()) origin_ = q;
    const std::int64_t cx = cell(q.x, origin_.x), cy = cell(q.y, origin_.y);
    if (grid_.empty() && verts_.size() < kFewVertices) {
      // Few vertices: a look at each is cheaper than the grid, and picks the same vertex (the
      // first in the order the grid's neighbouring cells are visited, then the earliest made).
      int found = -1, foundRank = 9;
      for (std::size_t v = 0; v < verts_.size(); ++v) {
        const std::int64_t dx = cells_[v][0] - cx, dy = cells_[v][1] - cy;
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1) continue;
        if (!(std::abs(verts_[v].x - q.x) <= eps_ && std::abs(verts_[v].y - q.y) <= eps_)) continue;
        const int rank = static_cast<int>((dx + 1) * 3 + (dy + 1));
        if (rank < foundRank) found = static_cast<int>(v), foundRank = rank;
      }
      if (found >= 0) return found;
      verts_.push_back(q);
      cells_.push_back({cx, cy});
      return static_cast<int>(verts_.size()) - 1;
    }
    if (grid_.empty())
      for (std::size_t v = 0; v < verts_.size(); ++v)
        grid_[key(cells_[v][0], cells_[v][1])].push_back(static_cast<int>(v));
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        auto it = grid_.find(key(cx + dx, cy + dy));
        if (it == grid_.end()) continue;
        for (int v : it->second)
          if (std::abs(verts_[v].x - q.x) <= eps_ && std::abs(verts_[v].y - q.y) <= eps_) return v;
      }
    }
    verts_.push_back(q);
    cells_.push_back({cx, cy});
    const int v = static_cast<int>(verts_.size()) - 1;
    grid_[key(cx, cy)].push_back(v);
    return v;
  }

  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(y);
  }

  // Splits every segment where others meet it and records the pieces as edges, each once.
  void node(const std::vector<PlanSegment>& all) {
    std::vector<PlanSegment>& segs = segs_;
    segs.clear();
    for (const PlanSegment& s : all)
      if (finite(s.a) && finite(s.b) && std::isfinite(s.bulge) && norm(sub(s.b, s.a)) > eps_)
        segs.push_back(s);
    found_.clear();
    for (std::size_t i = 0; i < segs.size(); ++i) {
      found_.push_back({static_cast<int>(i), {0, segs[i].a}});
      found_.push_back({static_cast<int>(i), {1, segs[i].b}});
    }
    std::vector<std::size_t>& order = order_;
    order.resize(segs.size());
    std::iota(order.begin(), order.end(), 0);
    // Boxes round each side; an arc's is its whole circle's.
    std::vector<std::array<double, 4>>& box = box_;
    box.resize(segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
      const PlanSegment& g = segs[i];
      if (isArc(g.bulge)) {
        const Arc arc = arcOf(g.a, g.b, g.bulge);
        box[i] = {arc.c.x - arc.r, arc.c.y - arc.r, arc.c.x + arc.r, arc.c.y + arc.r};
      } else {
        box[i] = {std::min(g.a.x, g.b.x), std::min(g.a.y, g.b.y), std::max(g.a.x, g.b.x),
                  std::max(g.a.y, g.b.y)};
      }
    }
    const auto lo = [&](std::size_t i, bool y) { return box[i][y ? 1 : 0]; };
    const auto hi = [&](std::size_t i, bool y) { return box[i][y ? 3 : 2]; };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lo(a, false) < lo(b, false); });
    for (std::size_t ii = 0; ii < order.size(); ++ii) {
      const std::size_t i = order[ii];
      for (std::size_t jj = ii + 1; jj < order.size(); ++jj) {
        const std::size_t j = order[jj];
        if (lo(j, false) > hi(i, false) + eps_) break;
        if (lo(j, true) > hi(i, true) + eps_ || lo(i, true) > hi(j, true) + eps_) continue;
        meet(static_cast<int>(i), static_cast<int>(j));
      }
    }
    // Each segment's split points together, in the order they were found.
    splitFirst_.assign(segs.size() + 1, 0);
    for (const auto& f : found_) ++splitFirst_[f.first + 1];
    for (std::size_t i = 0; i < segs.size(); ++i) splitFirst_[i + 1] += splitFirst_[i];
    splits_.resize(found_.size());
    fill_.assign(splitFirst_.begin(), splitFirst_.end() - 1);
    for (const auto& f : found_) splits_[fill_[f.first]++] = f.second;
    // Each piece once: between the same two vertices a straight piece and arcs of different
    // bulge are different pieces.
    std::vector<Piece>& pieces = pieces_;
    pieces.clear();
    for (std::size_t i = 0; i < segs.size(); ++i) {
      const auto sp0 = splits_.begin() + splitFirst_[i], sp1 = splits_.begin() + splitFirst_[i + 1];
      std::sort(sp0, sp1, [](const Split& a, const Split& b) { return a.t < b.t; });
      const double sweep = isArc(segs[i].bulge) ? 4 * std::atan(segs[i].bulge) : 0;
      int prev = -1;
      double prevT = 0;
      for (auto it = sp0; it != sp1; ++it) {
        const Split& at = *it;
        const int v = vertexAt(at.at);
        if (prev >= 0 && v != prev) {
          const double b = sweep != 0 ? std::tan((at.t - prevT) * sweep / 4) : 0;
          const double forward = prev < v ? b : -b;
          const auto q = static_cast<long long>(std::llround(std::clamp(forward, -1e6, 1e6) * 1e9));
          pieces.push_back({{std::min(v, prev), std::max(v, prev), q}, {prev, v}, b});
        }
        if (v != prev) prevT = at.t;
        prev = v;
      }
    }
    // The first piece of each kind is kept, in the order the pieces were made. Pieces of a kind
    // share their lower vertex: each vertex's pieces, in the order made, are compared among
    // themselves (sorted by kind when there are many).
    std::vector<int>& groupFirst = groupFirst_;
    groupFirst.assign(verts_.size() + 1, 0);
    for (const Piece& piece : pieces) ++groupFirst[std::get<0>(piece.key) + 1];
    for (std::size_t v = 0; v < verts_.size(); ++v) groupFirst[v + 1] += groupFirst[v];
    std::vector<std::size_t>& byGroup = order_;
    byGroup.resize(pieces.size());
    fill_.assign(groupFirst.begin(), groupFirst.end() - 1);
    for (std::size_t k = 0; k < pieces.size(); ++k)
      byGroup[fill_[std::get<0>(pieces[k].key)]++] = k;
    std::vector<char>& keep = keep_;
    keep.assign(pieces.size(), 1);
    for (std::size_t v = 0; v < verts_.size(); ++v) {
      const auto g0 = byGroup.begin() + groupFirst[v], g1 = byGroup.begin() + groupFirst[v + 1];
      if (g1 - g0 > static_cast<std::ptrdiff_t>(kFewSides)) {
        std::stable_sort(
            g0, g1, [&](std::size_t a, std::size_t b) { return pieces[a].key < pieces[b].key; });
        for (auto it = g0 + 1; it < g1; ++it) keep[*it] = pieces[*(it - 1)].key < pieces[*it].key;
        continue;
      }
      for (auto it = g0 + 1; it < g1; ++it)
        for (auto earlier = g0; earlier < it && keep[*it]; ++earlier)
          if (keep[*earlier] && pieces[*earlier].key == pieces[*it].key) keep[*it] = 0;
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (!keep[k]) continue;
      edges_.push_back(pieces[k].ends);
      bulges_.push_back(pieces[k].bulge);
    }
    alive_.assign(edges_.size(), 1);
  }

  // Where two sides meet: an end of one on the other (T-junctions, touching and overlapping
  // sides), or a crossing inside both.
  void meet(int ia, int ib) {
    const PlanSegment& a = segs_[ia];
    const PlanSegment& b = segs_[ib];
    const auto sa = [&](Split at) { found_.push_back({ia, at}); };
    const auto sb = [&](Split at) { found_.push_back({ib, at}); };
    // A point beyond a side's box by twice the tolerance is farther than the tolerance from it
    // whatever the rounding: it is not measured.
    const auto nearBox = [&](int i, PlanXY q) {
      const std::array<double, 4>& bx = box_[i];
      return q.x >= bx[0] - 2 * eps_ && q.y >= bx[1] - 2 * eps_ && q.x <= bx[2] + 2 * eps_ &&
             q.y <= bx[3] + 2 * eps_;
    };
    for (PlanXY q : {b.a, b.b})
      if (nearBox(ia, q) && distanceTo(a, q) <= eps_) sa({paramOn(a, q), q});
    for (PlanXY q : {a.a, a.b})
      if (nearBox(ib, q) && distanceTo(b, q) <= eps_) sb({paramOn(b, q), q});
    if (!isArc(a.bulge) && !isArc(b.bulge)) {
      const PlanXY r = sub(a.b, a.a), s = sub(b.b, b.a);
      const double lr = norm(r), ls = norm(s), d = cross(r, s);
      if (std::abs(d) <= 1e-12 * lr * ls) return;
      const PlanXY ab = sub(b.a, a.a);
      const double t = cross(ab, s) / d, u = cross(ab, r) / d;
      if (t * lr > eps_ && (1 - t) * lr > eps_ && u * ls > eps_ && (1 - u) * ls > eps_) {
        const PlanXY x = add(a.a, scale(r, t));
        sa({t, x});
        sb({u, x});
      }
      return;
    }
    for (PlanXY x : curveCrossings(a, b)) {
      if (distanceTo(a, x) > eps_ || distanceTo(b, x) > eps_) continue;
      bool atEnd = false;
      for (PlanXY q : {a.a, a.b, b.a, b.b}) atEnd = atEnd || norm(sub(x, q)) <= eps_;
      if (atEnd) continue;
      sa({paramOn(a, x), x});
      sb({paramOn(b, x), x});
    }
  }

  // The points where the line or circle under a meets the one under b, at least one a circle.
  static std::vector<PlanXY> curveCrossings(const PlanSegment& a, const PlanSegment& b) {
    if (!isArc(a.bulge)) return lineCircle(a.a, a.b, arcOf(b.a, b.b, b.bulge));
    if (!isArc(b.bulge)) return lineCircle(b.a, b.b, arcOf(a.a, a.b, a.bulge));
    const Arc c1 = arcOf(a.a, a.b, a.bulge), c2 = arcOf(b.a, b.b, b.bulge);
    const PlanXY dc = sub(c2.c, c1.c);
    const double d = norm(dc);
    if (!(d > 0)) return {};
    if (d > c1.r + c2.r || d < std::abs(c1.r - c2.r)) {
      // Circles that just miss or touch: the points nearest each other on the line of centres,
      // kept by the caller only when they lie on both arcs.
      const PlanXY u = scale(dc, 1 / d);
      return {add(c1.c, scale(u, c1.r)), sub(c1.c, scale(u, c1.r))};
    }
    const double along = (c1.r * c1.r - c2.r * c2.r + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, c1.r * c1.r - along * along));
    const PlanXY m = add(c1.c, scale(dc, along / d));
    const PlanXY perp{-dc.y / d, dc.x / d};
    return {add(m, scale(perp, h)), sub(m, scale(perp, h))};
  }

  static std::vector<PlanXY> lineCircle(PlanXY p, PlanXY q, const Arc& arc) {
    const PlanXY r = sub(q, p), f = sub(p, arc.c);
    const double A = dot(r, r), B = 2 * dot(f, r), C = dot(f, f) - arc.r * arc.r;
    const double disc = B * B - 4 * A * C;
    if (!(A > 0)) return {};
    if (disc < 0) {
      // A line that just touches the circle.
      const double t = -B / (2 * A);
      return {add(p, scale(r, t))};
    }
    const double root = std::sqrt(disc);
    return {add(p, scale(r, (-B - root) / (2 * A))), add(p, scale(r, (-B + root) / (2 * A)))};
  }

  // Each vertex's living half-edges sorted by direction, and where each half-edge stands there.
  // Those of vertex v stand in out_ from outFirst_[v] to outFirst_[v + 1].
  void link() {
    outFirst_.assign(verts_.size() + 1, 0);
    pos_.assign(edges_.size() * 2, -1);
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (alive_[e]) ++outFirst_[edges_[e][0] + 1], ++outFirst_[edges_[e][1] + 1];
    for (std::size_t v = 0; v < verts_.size(); ++v) outFirst_[v + 1] += outFirst_[v];
    out_.resize(static_cast<std::size_t>(outFirst_.back()));
    outFill_.assign(outFirst_.begin(), outFirst_.end() - 1);
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      if (!alive_[e]) continue;
      out_[outFill_[edges_[e][0]]++] = static_cast<int>(2 * e);
      out_[outFill_[edges_[e][1]]++] = static_cast<int>(2 * e + 1);
    }
    std::vector<std::pair<std::pair<double, double>, int>>& byAngle = byAngle_;
    for (std::size_t v = 0; v < verts_.size(); ++v) {
      const std::span<int> list(out_.data() + outFirst_[v], out_.data() + outFirst_[v + 1]);
      // By the direction each side leaves in; sides leaving alike are told apart by how they
      // bend (the one bending left comes later, counter-clockwise).
      byAngle.clear();
      for (int h : list) {
        const PlanXY o = verts_[origin(h)], d = verts_[dest(h)];
        if (!isArc(bulge(h))) {
          byAngle.push_back({{std::atan2(d.y - o.y, d.x - o.x), 0.0}, h});
          continue;
        }
        const Arc arc = arcOf(o, d, bulge(h));
        const PlanXY t = arcTangent(arc, 0);
        byAngle.push_back({{std::atan2(t.y, t.x), (arc.sweep > 0 ? 1 : -1) / arc.r}, h});
      }
      // A vertex has few sides, most often two to four: those are sorted by insertion. The keys
      // are distinct (each holds its half-edge), so the order is the one any sort gives.
      if (byAngle.size() > kFewSides) {
        std::sort(byAngle.begin(), byAngle.end());
      } else {
        for (std::size_t k = 1; k < byAngle.size(); ++k)
          for (std::size_t j = k; j > 0 && byAngle[j] < byAngle[j - 1]; --j)
            std::swap(byAngle[j], byAngle[j - 1]);
      }
      for (std::size_t k = 0; k < list.size(); ++k) {
        list[k] = byAngle[k].second;
        pos_[list[k]] = static_cast<int>(k);
      }
    }
  }

  // The half-edge that follows h round the face on its left: at h's end, the next turn clockwise
  // from the way back.
  int next(int h) const {
    const int v = dest(h);
    const int n = outFirst_[v + 1] - outFirst_[v];
    return out_[outFirst_[v] + (pos_[h ^ 1] + n - 1) % n];
  }

  void walkCycles() {
    cycle_.assign(edges_.size() * 2, -1);
    cycleStart_.clear();
    cycleArea_.clear();
    for (std::size_t h0 = 0; h0 < cycle_.size(); ++h0) {
      if (!alive_[h0 / 2] || cycle_[h0] >= 0) continue;
      const int id = static_cast<int>(cycleStart_.size());
      double area = 0;
      int h = static_cast<int>(h0);
      // A cycle never holds more half-edges than there are; the bound only guards the walk.
      for (std::size_t steps = 0; cycle_[h] < 0 && steps < cycle_.size(); ++steps) {
        cycle_[h] = id;
        // Relative to one vertex of the plan, so that coordinates far from the origin keep
        // their precision.
        area += cross(sub(verts_[origin(h)], origin_), sub(verts_[dest(h)], origin_));
        if (isArc(bulge(h))) {
          // The circular segment between the arc and its chord.
          const Arc arc = arcOf(verts_[origin(h)], verts_[dest(h)], bulge(h));
          const double turn = std::abs(arc.sweep);
          area += (arc.sweep > 0 ? 1 : -1) * arc.r * arc.r * (turn - std::sin(turn));
        }
        h = next(h);
      }
      cycleStart_.push_back(static_cast<int>(h0));
      cycleArea_.push_back(area / 2);
    }
  }

  // Dangling lines and lines with the same face on both sides (joining an island to what is round
  // it) bound no region: they go, until none is left.
  void prune() {
    std::vector<int>& degree = degree_;
    std::vector<int>& first = first_;
    std::vector<int>& at = at_;
    std::vector<int>& fill = fill_;
    std::vector<int>& ends = ends_;
    for (;;) {
      degree.assign(verts_.size(), 0);
      for (std::size_t e = 0; e < edges_.size(); ++e)
        if (alive_[e]) ++degree[edges_[e][0]], ++degree[edges_[e][1]];
      // The living edges at each vertex, in the order of the edges: those of vertex v stand in
      // at from first[v] to first[v + 1].
      first.assign(verts_.size() + 1, 0);
      for (std::size_t v = 0; v < verts_.size(); ++v) first[v + 1] = first[v] + degree[v];
      at.resize(static_cast<std::size_t>(first.back()));
      fill.assign(first.begin(), first.end() - 1);
      for (std::size_t e = 0; e < edges_.size(); ++e)
        if (alive_[e])
          at[fill[edges_[e][0]]++] = static_cast<int>(e),
          at[fill[edges_[e][1]]++] = static_cast<int>(e);
      ends.clear();
      for (std::size_t v = 0; v < verts_.size(); ++v)
        if (degree[v] == 1) ends.push_back(static_cast<int>(v));
      while (!ends.empty()) {
        const int v = ends.back();
        ends.pop_back();
        for (int k = first[v]; k < first[v + 1]; ++k) {
          const int e = at[k];
          if (!alive_[e]) continue;
          alive_[e] = 0;
          const int other = edges_[e][0] == v ? edges_[e][1] : edges_[e][0];
          --degree[v];
          if (--degree[other] == 1) ends.push_back(other);
        }
      }
      link();
      walkCycles();
      bool cut = false;
      for (std::size_t e = 0; e < edges_.size(); ++e) {
        if (alive_[e] && cycle_[2 * e] == cycle_[2 * e + 1]) {
          alive_[e] = 0;
          cut = true;
        }
      }
      if (!cut) return;
    }
  }

  Loop cycleLoop(int c) const {
    Loop loop;
    cycleLoopInto(c, loop);
    return loop;
  }

  void cycleLoopInto(int c, Loop& loop) const {
    loop.pts.clear();
    loop.bulges.clear();
    int h = cycleStart_[c];
    do {
      loop.pts.push_back(verts_[origin(h)]);
      loop.bulges.push_back(bulge(h));
      h = next(h);
    } while (h != cycleStart_[c] && loop.pts.size() <= cycle_.size());
  }

  // Casts a ray from p and takes the first region boundary it meets that runs round p
  // counter-clockwise; its loop is left in hitLoop_. A ray through a vertex, or touching an arc,
  // is ambiguous and is cast again in another direction.
  int outerCycle(PlanXY p) {
    std::vector<Hit>& hits = hits_;
    for (int attempt = 0; attempt < 8; ++attempt) {
      const double theta = 0.3718 + 0.7853 * attempt;
      const PlanXY d{std::cos(theta), std::sin(theta)};
      hits.clear();
      bool ambiguous = false;
      for (std::size_t e = 0; e < edges_.size(); ++e) {
        if (!alive_[e]) continue;
        const PlanXY a = verts_[edges_[e][0]], b = verts_[edges_[e][1]];
        const int forward = static_cast<int>(2 * e);
        if (isArc(bulges_[e])) {
          const Arc arc = arcOf(a, b, bulges_[e]);
          const PlanXY f = sub(p, arc.c);
          const double B = 2 * dot(f, d), C = dot(f, f) - arc.r * arc.r, disc = B * B - 4 * C;
          if (disc < 0) continue;
          if (disc <= 1e-12 * arc.r * arc.r) ambiguous = true;
          for (double s : {(-B - std::sqrt(disc)) / 2, (-B + std::sqrt(disc)) / 2}) {
            if (s <= 0) continue;
            const PlanXY x = add(p, scale(d, s));
            const double t = arcParam(arc, x);
            if (t > 1 + 1e-9 && t < 2 * std::numbers::pi / std::abs(arc.sweep) - 1e-9) continue;
            if (t < 1e-9 || t > 1 - 1e-9) ambiguous = true;
            const bool left = cross(arcTangent(arc, std::min(t, 1.0)), sub(p, x)) > 0;
            hits.push_back({s, left ? forward : forward + 1});
          }
          continue;
        }
        const PlanXY w = sub(b, a);
        const double den = cross(d, w);
        if (std::abs(den) <= 1e-15 * norm(w)) continue;
        const PlanXY ap = sub(a, p);
        const double s = cross(ap, w) / den, t = cross(ap, d) / den;
        if (s <= 0 || t < -1e-9 || t > 1 + 1e-9) continue;
        if (t < 1e-9 || t > 1 - 1e-9) ambiguous = true;
        hits.push_back({s, cross(w, sub(p, a)) > 0 ? forward : forward + 1});
      }
      if (ambiguous && attempt + 1 < 8) continue;
      std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.s < y.s; });
      for (const Hit& hit : hits) {
        const int c = cycle_[hit.h];
        if (!(cycleArea_[c] > 0)) continue;
        cycleLoopInto(c, hitLoop_);
        flattenInto(hitLoop_, flat_);
        if (insideLoop(p, flat_)) return c;
      }
      return -1;
    }
    return -1;
  }

  // The islands standing in the region bounded by cycle outer: the outlines of the other connected
  // parts that lie inside it and not inside another such part.
  std::vector<Loop> islandsIn(int outer, const std::vector<PlanXY>& outerLoop) {
    std::vector<int>& part = part_;
    part.resize(verts_.size());
    std::iota(part.begin(), part.end(), 0);
    const auto find = [&](int v) {
      while (part[v] != v) v = part[v] = part[part[v]];
      return v;
    };
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (alive_[e]) part[find(edges_[e][0])] = find(edges_[e][1]);
    const int outerPart = find(origin(cycleStart_[outer]));
    std::vector<int>& candidates = candidates_;
    candidates.clear();
    for (std::size_t c = 0; c < cycleStart_.size(); ++c) {
      const int v = origin(cycleStart_[c]);
      if (cycleArea_[c] < 0 && find(v) != outerPart && insideLoop(verts_[v], outerLoop))
        candidates.push_back(static_cast<int>(c));
    }
    std::vector<Loop> islands;
    if (candidates.empty()) return islands;
    std::vector<std::vector<PlanXY>> loops;
    for (int c : candidates) loops.push_back(flatten(cycleLoop(c)));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const PlanXY q = verts_[origin(cycleStart_[candidates[i]])];
      bool nested = false;
      for (std::size_t j = 0; j < candidates.size() && !nested; ++j)
        nested = j != i && insideLoop(q, loops[j]);
      if (nested) continue;
      Loop loop = cleanLoop(cycleLoop(candidates[i]), eps_);
      if (enclosesArea(loop)) islands.push_back(std::move(loop));
    }
    return islands;
  }

  static double loopLength(const Loop& loop) {
    double length = 0;
    for (std::size_t i = 0; i < loop.pts.size(); ++i) {
      const PlanXY a = loop.pts[i], b = loop.pts[(i + 1) % loop.pts.size()];
      const double chord = norm(sub(b, a));
      if (!isArc(loop.bulges[i])) {
        length += chord;
        continue;
      }
      const Arc arc = arcOf(a, b, loop.bulges[i]);
      length += arc.r * std::abs(arc.sweep);
    }
    return length;
  }

  // The connected parts of the living edges: partOf_ for each vertex, and for each part the
  // clockwise cycle round its outside (partOuter_, -1 for a part without one).
  void findParts() {
    std::vector<int>& part = part_;
    part.resize(verts_.size());
    std::iota(part.begin(), part.end(), 0);
    const auto find = [&](int v) {
      while (part[v] != v) v = part[v] = part[part[v]];
      return v;
    };
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (alive_[e]) part[find(edges_[e][0])] = find(edges_[e][1]);
    partOf_.assign(verts_.size(), -1);
    partOuter_.clear();
    std::vector<int> index(verts_.size(), -1);
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      if (!alive_[e]) continue;
      for (int v : edges_[e]) {
        const int root = find(v);
        if (index[root] < 0) {
          index[root] = static_cast<int>(partOuter_.size());
          partOuter_.push_back(-1);
        }
        partOf_[v] = index[root];
      }
    }
    for (std::size_t c = 0; c < cycleStart_.size(); ++c) {
      if (!(cycleArea_[c] < 0)) continue;
      const int k = partOf_[origin(cycleStart_[c])];
      // A part has one outside; of two (rounding), the larger one.
      if (partOuter_[k] < 0 || cycleArea_[c] < cycleArea_[partOuter_[k]])
        partOuter_[k] = static_cast<int>(c);
    }
  }

  // For each part, the smallest counter-clockwise cycle of another part that holds it (the region
  // it stands in), or -1.
  std::vector<int> partParents() {
    findParts();
    std::vector<int> parent(partOuter_.size(), -1);
    if (partOuter_.size() < 2) return parent;
    std::vector<int> regions;
    for (std::size_t c = 0; c < cycleStart_.size(); ++c)
      if (cycleArea_[c] > 0) regions.push_back(static_cast<int>(c));
    std::sort(regions.begin(), regions.end(),
              [&](int a, int b) { return cycleArea_[a] < cycleArea_[b]; });
    std::vector<std::array<double, 4>> boxes(regions.size());
    std::vector<std::vector<PlanXY>> flats(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) {
      cycleLoopInto(regions[i], hitLoop_);
      flattenInto(hitLoop_, flats[i]);
      std::array<double, 4>& b = boxes[i];
      b = {flats[i][0].x, flats[i][0].y, flats[i][0].x, flats[i][0].y};
      for (const PlanXY& q : flats[i])
        b = {std::min(b[0], q.x), std::min(b[1], q.y), std::max(b[2], q.x), std::max(b[3], q.y)};
    }
    for (std::size_t k = 0; k < partOuter_.size(); ++k) {
      if (partOuter_[k] < 0) continue;
      const PlanXY q = verts_[origin(cycleStart_[partOuter_[k]])];
      for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::array<double, 4>& b = boxes[i];
        if (q.x < b[0] || q.x > b[2] || q.y < b[1] || q.y > b[3]) continue;
        if (partOf_[origin(cycleStart_[regions[i]])] == static_cast<int>(k)) continue;
        if (!insideLoop(q, flats[i])) continue;
        parent[k] = regions[i];
        break;
      }
    }
    return parent;
  }

  // Drops the parts that stand inside a region of another part, are more than one plain loop
  // (a vertex with more than two sides) and fit in a square of the given size. True when any went.
  bool dropFurniture(double size) {
    const std::vector<int> parent = partParents();
    const std::size_t parts = partOuter_.size();
    std::vector<int> sides(verts_.size(), 0);
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (alive_[e]) ++sides[edges_[e][0]], ++sides[edges_[e][1]];
    std::vector<char> plain(parts, 1);
    std::vector<std::array<double, 4>> box(parts, {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX});
    for (std::size_t v = 0; v < verts_.size(); ++v) {
      const int k = partOf_[v];
      if (k < 0) continue;
      if (sides[v] > 2) plain[k] = 0;
      std::array<double, 4>& b = box[k];
      b = {std::min(b[0], verts_[v].x), std::min(b[1], verts_[v].y), std::max(b[2], verts_[v].x),
           std::max(b[3], verts_[v].y)};
    }
    std::vector<char> drop(parts, 0);
    bool any = false;
    for (std::size_t k = 0; k < parts; ++k) {
      if (parent[k] < 0 || plain[k]) continue;
      if (box[k][2] - box[k][0] > size || box[k][3] - box[k][1] > size) continue;
      drop[k] = 1;
      any = true;
    }
    if (!any) return false;
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (alive_[e] && drop[partOf_[edges_[e][0]]]) alive_[e] = 0;
    return true;
  }

  double eps_;
  PlanXY origin_{};
  std::vector<int> partOf_, partOuter_;
  std::vector<PlanXY> verts_;
  // Vertices are looked for in a grid of cells the size of the tolerance, made once there are
  // more than a few; each vertex's cell is kept.
  static constexpr std::size_t kFewVertices = 48;
  // The most sides at a vertex that are sorted by insertion.
  static constexpr std::size_t kFewSides = 12;
  std::unordered_map<std::uint64_t, std::vector<int>> grid_;
  std::vector<std::array<std::int64_t, 2>> cells_;
  std::vector<std::array<int, 2>> edges_;
  std::vector<double> bulges_;  // of each edge, from its first vertex to its second
  std::vector<char> alive_;     // a byte an edge: read in every pass, cheaper than packed bits
  std::vector<int> outFirst_, outFill_, out_;
  std::vector<int> pos_;
  // Buffers of the build, kept between builds.
  std::vector<PlanSegment> segs_;
  std::vector<std::pair<int, Split>> found_;  // split points as found: segment, point
  std::vector<int> splitFirst_;
  std::vector<Split> splits_;  // by segment: those of segment i from splitFirst_[i]
  std::vector<std::size_t> order_;
  std::vector<std::array<double, 4>> box_;
  std::vector<Piece> pieces_;
  std::vector<char> keep_;
  std::vector<int> degree_, first_, at_, fill_, ends_;
  std::vector<std::pair<std::pair<double, double>, int>> byAngle_;
  std::vector<int> cycle_;
  std::vector<int> cycleStart_;
  std::vector<double> cycleArea_;
  // Buffers of the search for the region round a point.
  struct Hit {
    double s;
    int h;  // the half-edge with p on its left
  };
  std::vector<Hit> hits_;
  std::vector<int> part_, candidates_;  // of the search for islands
  std::vector<int> groupFirst_;         // of the pieces by their lower vertex
  Loop hitLoop_;
  std::vector<PlanXY> flat_;
};

// Whether two sides cross each other at a point inside both, clear of their ends. Sides that only
// touch or run over each other (a spur traced out and back) do not cross.
bool sidesCross(PlanXY a, PlanXY b, PlanXY c, PlanXY d, double eps) {
  const double d1 = cross(sub(b, a), sub(c, a)), d2 = cross(sub(b, a), sub(d, a));
  const double d3 = cross(sub(d, c), sub(a, c)), d4 = cross(sub(d, c), sub(b, c));
  if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0))) return false;
  if (!((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return false;
  const PlanXY x = add(a, scale(sub(b, a), d3 / (d3 - d4)));
  for (PlanXY q : {a, b, c, d})
    if (norm(sub(x, q)) <= eps) return false;
  return true;
}

bool crossesItself(const std::vector<PlanXY>& loop, double eps) {
  const std::size_t n = loop.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Sides are swept along the loop's longer extent, where fewer of them overlap: a loop long and
  // narrow along y would otherwise have every side overlap every other in x.
  double lx = loop.front().x, hx = lx, ly = loop.front().y, hy = ly;
  for (const PlanXY& q : loop) {
    lx = std::min(lx, q.x);
    hx = std::max(hx, q.x);
    ly = std::min(ly, q.y);
    hy = std::max(hy, q.y);
  }
  const bool alongY = hy - ly > hx - lx;
  const auto at = [&](std::size_t i) { return alongY ? loop[i].y : loop[i].x; };
  const auto lo = [&](std::size_t i) { return std::min(at(i), at((i + 1) % n)); };
  const auto hi = [&](std::size_t i) { return std::max(at(i), at((i + 1) % n)); };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return lo(a) < lo(b); });
  for (std::size_t ii = 0; ii < n; ++ii) {
    const std::size_t i = order[ii];
    for (std::size_t jj = ii + 1; jj < n; ++jj) {
      const std::size_t j = order[jj];
      if (lo(j) > hi(i) + eps) break;
      if (sidesCross(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n], eps)) return true;
    }
  }
  return false;
}

// Whether the line reaches into the loop's inside from its outline or from outside.
bool entersInside(const PlanSegment& line, const std::vector<PlanXY>& loop, double eps) {
  const PlanXY r = sub(line.b, line.a);
  const double lr = norm(r);
  if (!(lr > eps)) return false;
  std::vector<double> cuts = {0, 1};
  bool contact = false;
  // A side whose box lies clear of the line's box, widened by more than the tolerance and the
  // rounding of a distance, neither touches the line nor crosses it: it is passed over unmeasured.
  const double margin = 2 * eps;
  const double lx = std::min(line.a.x, line.b.x) - margin,
               hx = std::max(line.a.x, line.b.x) + margin;
  const double ly = std::min(line.a.y, line.b.y) - margin,
               hy = std::max(line.a.y, line.b.y) + margin;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const PlanXY c = loop[i], d = loop[(i + 1) % loop.size()];
    if (std::max(c.x, d.x) < lx || std::min(c.x, d.x) > hx || std::max(c.y, d.y) < ly ||
        std::min(c.y, d.y) > hy)
      continue;
    for (PlanXY q : {line.a, line.b})
      if (segmentDistance(q, c, d) <= eps) contact = true;
    for (PlanXY q : {c, d}) {
      if (segmentDistance(q, line.a, line.b) <= eps) {
        cuts.push_back(projection(q, line.a, line.b));
        contact = true;
      }
    }
    const PlanXY s = sub(d, c);
    const double den = cross(r, s);
    if (std::abs(den) <= 1e-12 * lr * norm(s)) continue;
    const PlanXY ca = sub(c, line.a);
    const double t = cross(ca, s) / den, u = cross(ca, r) / den;
    if (t > 0 && t < 1 && u > 0 && u < 1) {
      cuts.push_back(t);
      contact = true;
    }
  }
  if (!contact) return false;
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    if ((cuts[k + 1] - cuts[k]) * lr <= 2 * eps) continue;
    const PlanXY mid = add(line.a, scale(r, (cuts[k] + cuts[k + 1]) / 2));
    if (!nearLoop(mid, loop, eps) && insideLoop(mid, loop)) return true;
  }
  return false;
}

// Door swings: an arc no wider than the largest opening, turning less than a half turn about the
// end of a straight line (the hinge) whose other end is an end of the arc (the leaf, opened). They
// go, so that a leaf and its swing do not close off a part of the room; the leaf then dangles and
// goes with the other loose ends.
std::vector<PlanSegment> withoutDoorSwings(const std::vector<PlanSegment>& lines, double maxOpening,
                                           double eps) {
  // Each straight line's ends, with the other end, by x.
  struct End {
    PlanXY at, other;
  };
  std::vector<End> ends;
  bool anyArc = false;
  for (const PlanSegment& s : lines) {
    if (isArc(s.bulge)) {
      anyArc = true;
      continue;
    }
    ends.push_back({s.a, s.b});
    ends.push_back({s.b, s.a});
  }
  if (!anyArc || !(maxOpening > 0)) return lines;
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.at.x < b.at.x; });
  const auto same = [](PlanXY a, PlanXY b, double tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
  };
  const auto leafFrom = [&](PlanXY hinge, const PlanSegment& arc, double tol) {
    auto it = std::lower_bound(ends.begin(), ends.end(), hinge.x - tol,
                               [](const End& e, double x) { return e.at.x < x; });
    for (; it != ends.end() && it->at.x <= hinge.x + tol; ++it)
      if (same(it->at, hinge, tol) && (same(it->other, arc.a, tol) || same(it->other, arc.b, tol)))
        return true;
    return false;
  };
  std::vector<PlanSegment> kept;
  kept.reserve(lines.size());
  for (const PlanSegment& s : lines) {
    if (isArc(s.bulge) && norm(sub(s.b, s.a)) > eps) {
      const Arc arc = arcOf(s.a, s.b, s.bulge);
      if (arc.r <= maxOpening + eps && std::abs(arc.sweep) < std::numbers::pi &&
          leafFrom(arc.c, s, eps + 1e-6 * arc.r))
        continue;
    }
    kept.push_back(s);
  }
  return kept;
}

// Free-standing line work up to this many largest openings across is furniture when it is more
// than a plain loop.
constexpr double kFurnitureOpenings = 4;

// A region whose inside is no wider than this many wall thicknesses is a wall's body or a
// column's inside, not a room.
constexpr double kThinWalls = 1.25;

// The lines a search takes: finite, door swings left out, openings closed.
void wallNetwork(const std::vector<PlanSegment>& lines, double maxOpening, PlanXY p,
                 std::vector<PlanSegment>& all) {
  all.clear();
  for (const PlanSegment& s : lines)
    if (finite(s.a) && finite(s.b)) all.push_back(s);
  if (all.empty()) return;
  all = withoutDoorSwings(all, maxOpening, toleranceFor(all, p));
  for (const PlanSegment& s : OpeningClosures(all, maxOpening)) all.push_back(s);
}

}  // namespace

std::vector<PlanSegment> CollinearGaps(const std::vector<PlanSegment>& lines) {
  std::vector<PlanSegment> out;
  if (lines.empty()) return out;
  const double eps = toleranceFor(lines, lines.front().a);
  // The straight lines longer than the tolerance, by direction (reduced to a half turn) and then
  // by their distance from the origin's parallel: lines on one straight line come together.
  struct Axis {
    std::size_t line;
    double angle, offset;
  };
  std::vector<Axis> axes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PlanSegment& l = lines[i];
    const double len = norm(sub(l.b, l.a));
    if (!(len > eps) || isArc(l.bulge) || !finite(l.a) || !finite(l.b)) continue;
    PlanXY u = scale(sub(l.b, l.a), 1 / len);
    if (u.y < 0 || (u.y == 0 && u.x < 0)) u = scale(u, -1);
    axes.push_back({i, std::atan2(u.y, u.x), cross(u, l.a)});
  }
  std::sort(axes.begin(), axes.end(),
            [](const Axis& a, const Axis& b) { return a.angle < b.angle; });
  // Along one straight line: each line's interval and whether it runs forwards.
  struct Span {
    double lo, hi;
    PlanXY atLo, atHi;
  };
  std::vector<Span> spans;
  std::vector<Axis> run;
  std::vector<std::size_t> atReach;
  const auto gapsOnRun = [&]() {
    // The run's first line gives the straight line; the others must lie on it within the
    // tolerance at both ends.
    const PlanSegment& first = lines[run.front().line];
    PlanXY u = scale(sub(first.b, first.a), 1 / norm(sub(first.b, first.a)));
    spans.clear();
    for (const Axis& ax : run) {
      const PlanSegment& l = lines[ax.line];
      if (std::abs(cross(u, sub(l.a, first.a))) > eps ||
          std::abs(cross(u, sub(l.b, first.a))) > eps)
        continue;
      const double sa = dot(sub(l.a, first.a), u), sb = dot(sub(l.b, first.a), u);
      spans.push_back(sa < sb ? Span{sa, sb, l.a, l.b} : Span{sb, sa, l.b, l.a});
    }
    if (spans.size() < 2) return;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    // Forwards: an upper end with no line going on past it (beyond the tolerance) is joined to
    // the next lower end beyond it. Backwards the same from the other side.
    double reach = -std::numeric_limits<double>::infinity();
    atReach.clear();
    for (std::size_t k = 0; k + 1 < spans.size(); ++k) {
      if (spans[k].hi > reach + eps) {
        reach = spans[k].hi;
        atReach.assign(1, k);
      } else if (spans[k].hi >= reach - eps) {
        atReach.push_back(k);
      }
      const Span& next = spans[k + 1];
      if (!(next.lo > reach + eps)) continue;
      // The ends at reach face the next start across an empty stretch, and the starts there face
      // back to the end at reach.
      for (std::size_t j : atReach) out.push_back({spans[j].atHi, next.atLo});
      for (std::size_t j = k + 1; j < spans.size() && spans[j].lo <= next.lo + eps; ++j)
        out.push_back({spans[j].atLo, spans[atReach.front()].atHi});
    }
  };
  std::vector<Axis> sameAngle;
  for (std::size_t i = 0; i < axes.size();) {
    std::size_t j = i + 1;
    while (j < axes.size() && axes[j].angle - axes[j - 1].angle <= 1e-12) ++j;
    sameAngle.assign(axes.begin() + static_cast<std::ptrdiff_t>(i),
                     axes.begin() + static_cast<std::ptrdiff_t>(j));
    std::sort(sameAngle.begin(), sameAngle.end(),
              [](const Axis& a, const Axis& b) { return a.offset < b.offset; });
    for (std::size_t k = 0; k < sameAngle.size();) {
      std::size_t m = k + 1;
      while (m < sameAngle.size() && sameAngle[m].offset - sameAngle[m - 1].offset <= eps) ++m;
      if (m - k >= 2) {
        run.assign(sameAngle.begin() + static_cast<std::ptrdiff_t>(k),
                   sameAngle.begin() + static_cast<std::ptrdiff_t>(m));
        gapsOnRun();
      }
      k = m;
    }
    i = j;
  }
  return out;
}

std::vector<PlanSegment> OpeningClosures(const std::vector<PlanSegment>& lines, double maxOpening) {
  std::vector<PlanSegment> out;
  if (!(maxOpening > 0) || lines.empty()) return out;
  const double eps = toleranceFor(lines, lines.front().a);
  for (const PlanSegment& gap : CollinearGaps(lines))
    if (norm(sub(gap.b, gap.a)) <= maxOpening + eps) out.push_back(gap);
  return out;
}

std::optional<PlanFace> FaceAround(const std::vector<PlanSegment>& lines, PlanXY p,
                                   double maxOpening) {
  if (!finite(p)) return std::nullopt;
  // The lines and the arrangement are kept for the thread's next search, with their buffers.
  thread_local std::vector<PlanSegment> all;
  thread_local Arrangement arrangement;
  wallNetwork(lines, maxOpening, p, all);
  if (all.empty()) return std::nullopt;
  arrangement.build(all, toleranceFor(all, p), kFurnitureOpenings * std::max(0.0, maxOpening));
  return arrangement.faceAround(p);
}

std::vector<PlanFace> AllFaces(const std::vector<PlanSegment>& lines, double maxOpening,
                               double wallThick) {
  std::vector<PlanSegment> all;
  if (lines.empty()) return {};
  wallNetwork(lines, maxOpening, lines.front().a, all);
  if (all.empty()) return {};
  Arrangement arrangement;
  arrangement.build(all, toleranceFor(all, all.front().a),
                    kFurnitureOpenings * std::max(0.0, maxOpening));
  return arrangement.allFaces(kThinWalls * std::max(0.0, wallThick));
}

bool SoundOutline(const std::vector<PlanXY>& outline, PlanXY p,
                  const std::vector<PlanSegment>& curves) {
  const std::vector<PlanSegment> lines = straightened(curves);
  std::vector<PlanSegment> all = lines;
  for (std::size_t i = 0; i < outline.size(); ++i)
    all.push_back({outline[i], outline[(i + 1) % outline.size()]});
  if (!finite(p)) return false;
  for (const PlanSegment& s : all)
    if (!finite(s.a) || !finite(s.b)) return false;
  const double eps = toleranceFor(all, p);
  std::vector<PlanXY> loop;
  for (PlanXY q : outline)
    if (loop.empty() || norm(sub(q, loop.back())) > eps) loop.push_back(q);
  while (loop.size() > 1 && norm(sub(loop.front(), loop.back())) <= eps) loop.pop_back();
  if (loop.size() < 3 || crossesItself(loop, eps)) return false;
  if (!insideLoop(p, loop) || nearLoop(p, loop, eps)) return false;
  for (const PlanSegment& line : lines)
    if (entersInside(line, loop, eps)) return false;
  // An outline traced along straight lines that an arc meets has passed a curved wall by.
  for (const PlanSegment& curve : curves) {
    if (!isArc(curve.bulge)) continue;
    for (PlanXY q : {curve.a, curve.b})
      if (nearLoop(q, loop, eps)) return false;
  }
  return true;
}

double LeastFarthest(const std::vector<PlanSegment>& lines, PlanXY p) {
  if (!finite(p)) return std::numeric_limits<double>::infinity();
  const auto usable = [](const PlanSegment& s) { return finite(s.a) && finite(s.b); };
  if (!std::all_of(lines.begin(), lines.end(), usable)) {
    // The lines FaceAround takes.
    std::vector<PlanSegment> kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), usable);
    return LeastFarthest(kept, p);
  }
  double nearest = std::numeric_limits<double>::infinity();
  for (const PlanSegment& s : lines) nearest = std::min(nearest, distanceTo(s, p));
  if (!std::isfinite(nearest)) return nearest;
  // A corner is a point of a line, or stands for one within the tolerance in each coordinate.
  return std::max(0.0, nearest - 4 * toleranceFor(lines, p));
}

double FarthestFrom(const std::vector<PlanXY>& loop, PlanXY p) {
  double d = 0;
  for (PlanXY q : loop) d = std::max(d, norm(sub(q, p)));
  return d;
}

double FarthestFrom(const std::vector<PlanXY>& loop, const std::vector<double>& bulges, PlanXY p) {
  double d = FarthestFrom(loop, p);
  for (std::size_t i = 0; i < loop.size() && i < bulges.size(); ++i) {
    if (!isArc(bulges[i])) continue;
    const Arc arc = arcOf(loop[i], loop[(i + 1) % loop.size()], bulges[i]);
    d = std::max(d, norm(sub(arc.c, p)) + arc.r);
  }
  return d;
}

}  // namespace arvena::geometry
