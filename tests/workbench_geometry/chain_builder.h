// Building polyline vertex chains for tests, laid out as the plug-in lays out a space outline with
// voids, and sampling bulge sides densely for the GEOS oracle.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "contract/dcal.h"
#include "geos_oracle.h"

namespace arvena::testing {

struct LoopVertex {
  double x, y;
  double bulge = 0;  // 0: straight side to the next vertex of the loop
};
using Loop = std::vector<LoopVertex>;

inline pvrec makeVertex(double x, double y, double bulge = 0, double z = 0) {
  pvrec v{};
  v.pnt = Point{x, y, z};
  v.shape = bulge != 0 ? 1 : 0;
  v.bulge = bulge;
  return v;
}

inline pvrec makeMarked(double x, double y, uint16_t marker) {
  pvrec v = makeVertex(x, y);
  dcal_vert_set_marker(&v, marker);
  v.hidden = 1;
  return v;
}

// The outer loop, then per void: a start connector at the outer loop's first point (marker bit 0),
// the void's vertices with z alternating +12600001 / -12600001, and a closing vertex at the void's
// first point (marker bit 1). nextpnt is filled as the host fills it.
inline std::vector<pvrec> spaceChain(const Loop& outer, const std::vector<Loop>& voids) {
  std::vector<pvrec> chain;
  for (const LoopVertex& v : outer) chain.push_back(makeVertex(v.x, v.y, v.bulge));
  for (const Loop& w : voids) {
    chain.push_back(makeMarked(outer[0].x, outer[0].y, 1));
    double z = 12600001.0;
    for (const LoopVertex& v : w) {
      chain.push_back(makeVertex(v.x, v.y, v.bulge, z));
      z = -z;
    }
    chain.push_back(makeMarked(w[0].x, w[0].y, 2));
  }
  for (std::size_t i = 0; i < chain.size(); ++i) {
    chain[i].nextpnt = chain[(i + 1) % chain.size()].pnt;
    chain[i].last = i + 1 == chain.size();
  }
  return chain;
}

// Points along the arc of a bulge side from a to b, a included, b excluded.
inline std::vector<Xy> sampleSide(const Xy& a, const Xy& b, double bulge, int steps) {
  if (bulge == 0) return {a};
  const double theta = 4 * std::atan(bulge);
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double chord = std::hypot(dx, dy);
  const double r = chord / (2 * std::sin(std::abs(theta) / 2));
  // Centre: on the perpendicular bisector, to the left for a counter-clockwise arc.
  const double h = (chord / 2) / std::tan(theta / 2);
  const double cx = (a[0] + b[0]) / 2 - dy / chord * h;
  const double cy = (a[1] + b[1]) / 2 + dx / chord * h;
  const double a0 = std::atan2(a[1] - cy, a[0] - cx);
  std::vector<Xy> pts;
  for (int k = 0; k < steps; ++k) {
    const double t = a0 + theta * k / steps;
    pts.push_back(Xy{cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return pts;
}

// The loop as a ring for GEOS, arcs sampled.
inline Ring sampledRing(const Loop& loop, int stepsPerArc = 4000) {
  Ring ring;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const LoopVertex& a = loop[i];
    const LoopVertex& b = loop[(i + 1) % loop.size()];
    for (const Xy& p : sampleSide({a.x, a.y}, {b.x, b.y}, a.bulge, stepsPerArc)) ring.push_back(p);
  }
  return ring;
}

inline Loop reversedLoop(const Loop& loop) {
  // Each side keeps its shape: the side from i to i+1 becomes the side from i+1 to i, bulge
  // negated.
  Loop r;
  const std::size_t n = loop.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (n - k) % n;         // vertex taken
    const std::size_t side = (i + n - 1) % n;  // the side that ended at it
    r.push_back(LoopVertex{loop[i].x, loop[i].y, -loop[side].bulge});
  }
  return r;
}

}  // namespace arvena::testing
