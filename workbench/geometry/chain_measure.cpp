#include "workbench/geometry/chain_measure.h"

#include <cmath>
#include <cstddef>

#include "workbench/geometry/arcs.h"

namespace arvena::wb::geometry {

namespace {

bool isStraight(const pvrec& v) {
  return v.shape != 1;
}

uint16_t markerOf(const pvrec& v) {
  return isStraight(v) ? dcal_vert_marker(&v) : 0;
}

bool isVoidStart(const pvrec& v) {
  return (markerOf(v) & kVoidStartMarker) != 0;
}
bool isVoidClose(const pvrec& v) {
  return !isVoidStart(v) && (markerOf(v) & kVoidCloseMarker) != 0;
}

// The bulge of a vertex's side: straight vertices carry their marker word in the bulge field.
double sideBulge(const pvrec& v) {
  return isStraight(v) ? 0.0 : v.bulge;
}

// Area and first moments of one loop, relative to a reference point so that drawings far from the
// origin keep their precision.
struct LoopMoments {
  double area = 0;
  double mx = 0;  // integral of (x - ref.x) over the loop's area
  double my = 0;
  bool any = false;
};

class LoopAccumulator {
 public:
  explicit LoopAccumulator(const Point& ref) : ref_(ref) {}

  // Adds the side from p to q, with the bulge of an arc side.
  void addSide(const Point& p, const Point& q, double bulge) {
    if (!m_.any) {
      first_ = p;
      m_.any = true;
    }
    last_ = q;
    addChord(p, q);
    const CircularSegment s = bulgeSegment(p, q, bulge);
    if (s.area != 0) {
      m_.area += s.area;
      m_.mx += s.area * (s.centroid.x - ref_.x);
      m_.my += s.area * (s.centroid.y - ref_.y);
    }
  }

  // The loop's measures, closed by a chord when its last side does not return to its start.
  LoopMoments finish() {
    if (m_.any) addChord(last_, first_);
    return m_;
  }

 private:
  // The triangle (ref, p, q): signed area and its centroid (ref + p + q) / 3.
  void addChord(const Point& p, const Point& q) {
    const double px = p.x - ref_.x, py = p.y - ref_.y;
    const double qx = q.x - ref_.x, qy = q.y - ref_.y;
    const double t = (px * qy - qx * py) / 2;
    m_.area += t;
    m_.mx += t * (px + qx) / 3;
    m_.my += t * (py + qy) / 3;
  }

  Point ref_;
  Point first_{};
  Point last_{};
  LoopMoments m_;
};

struct ChainLoops {
  LoopMoments outer;
  double voidArea = 0;  // sum of the voids' absolute areas
  double voidMx = 0;    // sum of the voids' moments, each as if its loop ran counter-clockwise
  double voidMy = 0;
  Point outerMean{};  // mean of the outer loop's vertices (or of all when it has none)
};

void addVoid(ChainLoops& loops, const LoopMoments& v) {
  const double s = v.area < 0 ? -1.0 : 1.0;
  loops.voidArea += s * v.area;
  loops.voidMx += s * v.mx;
  loops.voidMy += s * v.my;
}

// Splits the chain into its outer loop and voids by the marker bits and measures each loop.
ChainLoops measureLoops(std::span<const pvrec> chain, const Point& ref) {
  ChainLoops loops;
  const std::size_t n = chain.size();
  auto endOfSide = [&](std::size_t i) -> const Point& {
    return i + 1 < n ? chain[i + 1].pnt : chain[0].pnt;
  };
  std::size_t i = 0;
  LoopAccumulator outer(ref);
  double sx = 0, sy = 0;
  for (; i < n && !isVoidStart(chain[i]); ++i) {
    outer.addSide(chain[i].pnt, endOfSide(i), sideBulge(chain[i]));
    sx += chain[i].pnt.x;
    sy += chain[i].pnt.y;
  }
  loops.outer = outer.finish();
  const std::size_t counted = i > 0 ? i : n;
  if (i == 0) {
    for (const pvrec& v : chain) {
      sx += v.pnt.x;
      sy += v.pnt.y;
    }
  }
  if (counted > 0) loops.outerMean = Point{sx / double(counted), sy / double(counted), 0};

  // Past the outer loop: each start connector opens a void that runs to the next closing vertex
  // or start connector; sides outside a void are connectors.
  bool inVoid = false;
  LoopAccumulator current(ref);
  for (; i < n; ++i) {
    const pvrec& v = chain[i];
    if (isVoidStart(v) || isVoidClose(v)) {
      if (inVoid) addVoid(loops, current.finish());
      inVoid = isVoidStart(v);
      current = LoopAccumulator(ref);
      continue;
    }
    // The chain's closing side runs back to the outer loop's start: in a void left open at the
    // chain's end it is the connector back, not a side of the void.
    if (inVoid && i + 1 < n) current.addSide(v.pnt, endOfSide(i), sideBulge(v));
  }
  if (inVoid) addVoid(loops, current.finish());
  return loops;
}

// The region's signed area: the outer loop's direction gives the sign.
double netArea(const ChainLoops& loops) {
  const double s = loops.outer.area < 0 ? -1.0 : 1.0;
  return s * (s * loops.outer.area - loops.voidArea);
}

}  // namespace

double chainArea(std::span<const pvrec> chain) {
  if (chain.size() < 2) return 0;
  return netArea(measureLoops(chain, chain[0].pnt));
}

double chainPerimeter(std::span<const pvrec> chain, bool closed) {
  const std::size_t n = chain.size();
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 1 == n && !closed) break;
    const Point& q = i + 1 < n ? chain[i + 1].pnt : chain[0].pnt;
    total += bulgeSideLength(chain[i].pnt, q, sideBulge(chain[i]));
  }
  return total;
}

ChainCentroid chainCentroid(std::span<const pvrec> chain) {
  ChainCentroid r{};
  if (chain.empty()) return r;
  const Point ref = chain[0].pnt;
  const ChainLoops loops = measureLoops(chain, ref);
  r.area = chain.size() < 2 ? 0.0 : netArea(loops);
  const double s = loops.outer.area < 0 ? -1.0 : 1.0;
  const double a = s * loops.outer.area - loops.voidArea;
  const double mx = s * loops.outer.mx - loops.voidMx;
  const double my = s * loops.outer.my - loops.voidMy;
  // A region whose area vanishes against its own size has no meaningful centroid.
  const double scale = std::abs(loops.outer.area) + loops.voidArea;
  if (a > 1e-12 * scale && a > 0) {
    r.centroid = Point{ref.x + mx / a, ref.y + my / a, 0};
  } else {
    r.centroid = loops.outerMean;
  }
  return r;
}

}  // namespace arvena::wb::geometry
