#include "macro/geometry/plan_faces.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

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

double boundaryDistance(PlanXY q, const std::vector<PlanXY>& loop) {
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < loop.size(); ++i)
    d = std::min(d, segmentDistance(q, loop[i], loop[(i + 1) % loop.size()]));
  return d;
}

// Consecutive repeated points and corners where the loop runs straight on are dropped.
std::vector<PlanXY> cleanLoop(std::vector<PlanXY> loop, double eps) {
  bool changed = true;
  while (changed && loop.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < loop.size() && loop.size() >= 3; ++i) {
      const PlanXY prev = loop[(i + loop.size() - 1) % loop.size()];
      const PlanXY next = loop[(i + 1) % loop.size()];
      const PlanXY at = loop[i];
      const bool repeated = norm(sub(at, prev)) <= eps;
      const bool straight =
          segmentDistance(at, prev, next) <= eps && dot(sub(at, prev), sub(next, at)) > 0;
      if (repeated || straight) {
        loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
  return loop;
}

// The planar arrangement of a set of segments: vertices merged within the tolerance, segments split
// at every point where another one meets, crosses or overlaps them, and the faces as cycles of
// half-edges (face on the left; bounded faces run counter-clockwise).
class Arrangement {
 public:
  Arrangement(const std::vector<PlanSegment>& segments, double eps) : eps_(eps) {
    node(segments);
    prune();
  }

  std::optional<PlanFace> faceAround(PlanXY p) {
    const int outer = outerCycle(p);
    if (outer < 0) return std::nullopt;
    PlanFace face;
    face.outer = cleanLoop(cycleLoop(outer), eps_);
    if (face.outer.size() < 3) return std::nullopt;
    face.voids = islandsIn(outer, face.outer);
    return face;
  }

 private:
  struct Split {
    double t;
    PlanXY at;
  };

  int origin(int h) const { return edges_[h / 2][h % 2]; }
  int dest(int h) const { return edges_[h / 2][1 - h % 2]; }

  int vertexAt(PlanXY q) {
    const auto cell = [&](double v, double o) {
      return static_cast<std::int64_t>(std::floor((v - o) / eps_));
    };
    if (verts_.empty()) origin_ = q;
    const std::int64_t cx = cell(q.x, origin_.x), cy = cell(q.y, origin_.y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        auto it = grid_.find(key(cx + dx, cy + dy));
        if (it == grid_.end()) continue;
        for (int v : it->second)
          if (std::abs(verts_[v].x - q.x) <= eps_ && std::abs(verts_[v].y - q.y) <= eps_) return v;
      }
    }
    verts_.push_back(q);
    const int v = static_cast<int>(verts_.size()) - 1;
    grid_[key(cx, cy)].push_back(v);
    return v;
  }

  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(y);
  }

  // Splits every segment where others meet it and records the pieces as edges, each once.
  void node(const std::vector<PlanSegment>& all) {
    std::vector<PlanSegment> segs;
    for (const PlanSegment& s : all)
      if (finite(s.a) && finite(s.b) && norm(sub(s.b, s.a)) > eps_) segs.push_back(s);
    std::vector<std::vector<Split>> splits(segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) splits[i] = {{0, segs[i].a}, {1, segs[i].b}};
    std::vector<std::size_t> order(segs.size());
    std::iota(order.begin(), order.end(), 0);
    const auto lo = [&](std::size_t i, bool y) {
      return y ? std::min(segs[i].a.y, segs[i].b.y) : std::min(segs[i].a.x, segs[i].b.x);
    };
    const auto hi = [&](std::size_t i, bool y) {
      return y ? std::max(segs[i].a.y, segs[i].b.y) : std::max(segs[i].a.x, segs[i].b.x);
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return lo(a, false) < lo(b, false); });
    for (std::size_t ii = 0; ii < order.size(); ++ii) {
      const std::size_t i = order[ii];
      for (std::size_t jj = ii + 1; jj < order.size(); ++jj) {
        const std::size_t j = order[jj];
        if (lo(j, false) > hi(i, false) + eps_) break;
        if (lo(j, true) > hi(i, true) + eps_ || lo(i, true) > hi(j, true) + eps_) continue;
        meet(segs[i], segs[j], splits[i], splits[j]);
      }
    }
    std::unordered_set<std::uint64_t> seen;
    for (std::vector<Split>& s : splits) {
      std::sort(s.begin(), s.end(), [](const Split& a, const Split& b) { return a.t < b.t; });
      int prev = -1;
      for (const Split& at : s) {
        const int v = vertexAt(at.at);
        if (prev >= 0 && v != prev) {
          const auto a = static_cast<std::uint64_t>(std::min(v, prev));
          const auto b = static_cast<std::uint64_t>(std::max(v, prev));
          if (seen.insert((a << 32) | b).second) edges_.push_back({prev, v});
        }
        prev = v;
      }
    }
    alive_.assign(edges_.size(), true);
  }

  // Where two segments meet: an end of one on the other (T-junctions, touching and overlapping
  // lines), or a crossing inside both.
  void meet(const PlanSegment& a, const PlanSegment& b, std::vector<Split>& sa,
            std::vector<Split>& sb) const {
    for (PlanXY q : {b.a, b.b})
      if (segmentDistance(q, a.a, a.b) <= eps_) sa.push_back({projection(q, a.a, a.b), q});
    for (PlanXY q : {a.a, a.b})
      if (segmentDistance(q, b.a, b.b) <= eps_) sb.push_back({projection(q, b.a, b.b), q});
    const PlanXY r = sub(a.b, a.a), s = sub(b.b, b.a);
    const double lr = norm(r), ls = norm(s), d = cross(r, s);
    if (std::abs(d) <= 1e-12 * lr * ls) return;
    const PlanXY ab = sub(b.a, a.a);
    const double t = cross(ab, s) / d, u = cross(ab, r) / d;
    if (t * lr > eps_ && (1 - t) * lr > eps_ && u * ls > eps_ && (1 - u) * ls > eps_) {
      const PlanXY x = add(a.a, scale(r, t));
      sa.push_back({t, x});
      sb.push_back({u, x});
    }
  }

  // Each vertex's living half-edges sorted by direction, and where each half-edge stands there.
  void link() {
    out_.assign(verts_.size(), {});
    pos_.assign(edges_.size() * 2, -1);
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      if (!alive_[e]) continue;
      out_[edges_[e][0]].push_back(static_cast<int>(2 * e));
      out_[edges_[e][1]].push_back(static_cast<int>(2 * e + 1));
    }
    for (std::vector<int>& list : out_) {
      std::vector<std::pair<double, int>> byAngle;
      for (int h : list) {
        const PlanXY d = sub(verts_[dest(h)], verts_[origin(h)]);
        byAngle.push_back({std::atan2(d.y, d.x), h});
      }
      std::sort(byAngle.begin(), byAngle.end());
      for (std::size_t k = 0; k < list.size(); ++k) {
        list[k] = byAngle[k].second;
        pos_[list[k]] = static_cast<int>(k);
      }
    }
  }

  // The half-edge that follows h round the face on its left: at h's end, the next turn clockwise
  // from the way back.
  int next(int h) const {
    const std::vector<int>& list = out_[dest(h)];
    const int n = static_cast<int>(list.size());
    return list[(pos_[h ^ 1] + n - 1) % n];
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
        h = next(h);
      }
      cycleStart_.push_back(static_cast<int>(h0));
      cycleArea_.push_back(area / 2);
    }
  }

  // Dangling lines and lines with the same face on both sides (joining an island to what is round
  // it) bound no region: they go, until none is left.
  void prune() {
    for (;;) {
      std::vector<int> degree(verts_.size(), 0);
      for (std::size_t e = 0; e < edges_.size(); ++e)
        if (alive_[e]) ++degree[edges_[e][0]], ++degree[edges_[e][1]];
      std::vector<std::vector<int>> at(verts_.size());
      for (std::size_t e = 0; e < edges_.size(); ++e)
        if (alive_[e])
          at[edges_[e][0]].push_back(static_cast<int>(e)),
              at[edges_[e][1]].push_back(static_cast<int>(e));
      std::vector<int> ends;
      for (std::size_t v = 0; v < verts_.size(); ++v)
        if (degree[v] == 1) ends.push_back(static_cast<int>(v));
      while (!ends.empty()) {
        const int v = ends.back();
        ends.pop_back();
        for (int e : at[v]) {
          if (!alive_[e]) continue;
          alive_[e] = false;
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
          alive_[e] = false;
          cut = true;
        }
      }
      if (!cut) return;
    }
  }

  std::vector<PlanXY> cycleLoop(int c) const {
    std::vector<PlanXY> loop;
    int h = cycleStart_[c];
    do {
      loop.push_back(verts_[origin(h)]);
      h = next(h);
    } while (h != cycleStart_[c] && loop.size() <= cycle_.size());
    return loop;
  }

  // Casts a ray from p and takes the first region boundary it meets that runs round p
  // counter-clockwise. A ray through a vertex is ambiguous and is cast again in another direction.
  int outerCycle(PlanXY p) const {
    struct Hit {
      double s;
      int e;
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
      const double theta = 0.3718 + 0.7853 * attempt;
      const PlanXY d{std::cos(theta), std::sin(theta)};
      std::vector<Hit> hits;
      bool throughVertex = false;
      for (std::size_t e = 0; e < edges_.size(); ++e) {
        if (!alive_[e]) continue;
        const PlanXY a = verts_[edges_[e][0]], b = verts_[edges_[e][1]];
        const PlanXY w = sub(b, a);
        const double den = cross(d, w);
        if (std::abs(den) <= 1e-15 * norm(w)) continue;
        const PlanXY ap = sub(a, p);
        const double s = cross(ap, w) / den, t = cross(ap, d) / den;
        if (s <= 0 || t < -1e-9 || t > 1 + 1e-9) continue;
        if (t < 1e-9 || t > 1 - 1e-9) throughVertex = true;
        hits.push_back({s, static_cast<int>(e)});
      }
      if (throughVertex && attempt + 1 < 8) continue;
      std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.s < y.s; });
      for (const Hit& hit : hits) {
        const PlanXY a = verts_[edges_[hit.e][0]], b = verts_[edges_[hit.e][1]];
        const int h = cross(sub(b, a), sub(p, a)) > 0 ? 2 * hit.e : 2 * hit.e + 1;
        const int c = cycle_[h];
        if (cycleArea_[c] > 0 && insideLoop(p, cycleLoop(c))) return c;
      }
      return -1;
    }
    return -1;
  }

  // The islands standing in the region bounded by cycle outer: the outlines of the other connected
  // parts that lie inside it and not inside another such part.
  std::vector<std::vector<PlanXY>> islandsIn(int outer, const std::vector<PlanXY>& outerLoop) {
    std::vector<int> part(verts_.size());
    std::iota(part.begin(), part.end(), 0);
    const auto find = [&](int v) {
      while (part[v] != v) v = part[v] = part[part[v]];
      return v;
    };
    for (std::size_t e = 0; e < edges_.size(); ++e)
      if (alive_[e]) part[find(edges_[e][0])] = find(edges_[e][1]);
    const int outerPart = find(origin(cycleStart_[outer]));
    std::vector<int> candidates;
    for (std::size_t c = 0; c < cycleStart_.size(); ++c) {
      const int v = origin(cycleStart_[c]);
      if (cycleArea_[c] < 0 && find(v) != outerPart && insideLoop(verts_[v], outerLoop))
        candidates.push_back(static_cast<int>(c));
    }
    std::vector<std::vector<PlanXY>> loops;
    for (int c : candidates) loops.push_back(cycleLoop(c));
    std::vector<std::vector<PlanXY>> islands;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const PlanXY q = verts_[origin(cycleStart_[candidates[i]])];
      bool nested = false;
      for (std::size_t j = 0; j < candidates.size() && !nested; ++j)
        nested = j != i && insideLoop(q, loops[j]);
      if (nested) continue;
      std::vector<PlanXY> loop = cleanLoop(loops[i], eps_);
      if (loop.size() >= 3) islands.push_back(std::move(loop));
    }
    return islands;
  }

  double eps_;
  PlanXY origin_{};
  std::vector<PlanXY> verts_;
  std::unordered_map<std::uint64_t, std::vector<int>> grid_;
  std::vector<std::array<int, 2>> edges_;
  std::vector<bool> alive_;
  std::vector<std::vector<int>> out_;
  std::vector<int> pos_;
  std::vector<int> cycle_;
  std::vector<int> cycleStart_;
  std::vector<double> cycleArea_;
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
  const auto lo = [&](std::size_t i) { return std::min(loop[i].x, loop[(i + 1) % n].x); };
  const auto hi = [&](std::size_t i) { return std::max(loop[i].x, loop[(i + 1) % n].x); };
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
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const PlanXY c = loop[i], d = loop[(i + 1) % loop.size()];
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
    if (insideLoop(mid, loop) && boundaryDistance(mid, loop) > eps) return true;
  }
  return false;
}

}  // namespace

std::vector<PlanSegment> OpeningClosures(const std::vector<PlanSegment>& lines, double maxOpening) {
  std::vector<PlanSegment> out;
  if (!(maxOpening > 0) || lines.empty()) return out;
  const double eps = toleranceFor(lines, lines.front().a);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PlanSegment& line = lines[i];
    const double len = norm(sub(line.b, line.a));
    if (!(len > eps)) continue;
    for (bool atB : {false, true}) {
      const PlanXY end = atB ? line.b : line.a;
      const PlanXY u = scale(sub(end, atB ? line.a : line.b), 1 / len);
      double nearest = std::numeric_limits<double>::infinity();
      PlanXY to{};
      bool filled = false;
      for (std::size_t j = 0; j < lines.size() && !filled; ++j) {
        const PlanSegment& other = lines[j];
        if (j == i || !(norm(sub(other.b, other.a)) > eps)) continue;
        if (std::abs(cross(u, sub(other.a, end))) > eps ||
            std::abs(cross(u, sub(other.b, end))) > eps)
          continue;
        const double s1 = dot(sub(other.a, end), u), s2 = dot(sub(other.b, end), u);
        const double lo = std::min(s1, s2), hi = std::max(s1, s2);
        // A line on the same straight line that goes on from this end: no opening here.
        if (lo <= eps && hi > eps) filled = true;
        if (lo > eps && lo < nearest) {
          nearest = lo;
          to = s1 < s2 ? other.a : other.b;
        }
      }
      if (!filled && nearest <= maxOpening + eps) out.push_back({end, to});
    }
  }
  return out;
}

std::optional<PlanFace> FaceAround(const std::vector<PlanSegment>& lines, PlanXY p,
                                   double maxOpening) {
  if (!finite(p)) return std::nullopt;
  std::vector<PlanSegment> all;
  for (const PlanSegment& s : lines)
    if (finite(s.a) && finite(s.b)) all.push_back(s);
  if (all.empty()) return std::nullopt;
  for (const PlanSegment& s : OpeningClosures(all, maxOpening)) all.push_back(s);
  Arrangement arrangement(all, toleranceFor(all, p));
  return arrangement.faceAround(p);
}

bool SoundOutline(const std::vector<PlanXY>& outline, PlanXY p,
                  const std::vector<PlanSegment>& lines) {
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
  if (!insideLoop(p, loop) || boundaryDistance(p, loop) <= eps) return false;
  for (const PlanSegment& line : lines)
    if (entersInside(line, loop, eps)) return false;
  return true;
}

double FarthestFrom(const std::vector<PlanXY>& loop, PlanXY p) {
  double d = 0;
  for (PlanXY q : loop) d = std::max(d, norm(sub(q, p)));
  return d;
}

}  // namespace arvena::geometry
