#include "macro/geometry/outline_rings.h"

#include <cmath>
#include <numbers>

#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

// The side that starts at v: its first point and, for an arc, the points along it up to (not
// including) the next vertex.
void appendSide(Ring& ring, const pvrec& v) {
  ring.push_back(v.pnt);
  if (!IsArcVertex(v)) return;
  Point centre{};
  double radius = 0.0;
  double bang = 0.0;
  double eang = 0.0;
  dcal_bool ccw = 1;
  host().bulge_to_arc(&v.pnt, &v.nextpnt, v.bulge, &centre, &radius, &bang, &eang, &ccw);
  if (!(radius > 0.0) || !std::isfinite(radius)) return;
  constexpr double turn = 2 * std::numbers::pi;
  const double start = std::atan2(v.pnt.y - centre.y, v.pnt.x - centre.x);
  const double end = std::atan2(v.nextpnt.y - centre.y, v.nextpnt.x - centre.x);
  double sweep = std::fmod(std::fmod(end - start, turn) + turn, turn);
  if (!ccw) sweep -= turn;
  if (sweep == 0.0) return;
  const int chords = static_cast<int>(std::ceil(std::abs(sweep) / kArcChordTurn));
  for (int i = 1; i < chords; ++i) {
    const double a = start + sweep * i / chords;
    ring.push_back(
        Point{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), v.pnt.z});
  }
}

}  // namespace

std::vector<Ring> OutlineRings(const entity& polyline) {
  std::vector<Ring> rings;
  const std::vector<pvrec> chain = ReadChain(polyline);
  Ring ring;
  bool inVoid = false;  // between a connector and the vertex that closes its void
  std::size_t i = 0;
  for (; i < chain.size() && !StartsVoidPart(chain[i]); ++i) appendSide(ring, chain[i]);
  if (ring.size() >= 3) rings.push_back(std::move(ring));
  ring.clear();
  for (; i < chain.size(); ++i) {
    const pvrec& v = chain[i];
    const std::uint16_t marker = VertexMarker(v);
    if (marker & kVoidStartBit) {
      // The connector's own point is the outline's start; the void begins at the next vertex.
      if (ring.size() >= 3) rings.push_back(ring);
      ring.clear();
      inVoid = true;
      continue;
    }
    if (marker & kVoidCloseBit) {
      // Back at the void's first point: its side leads to the start along the connector.
      if (ring.size() >= 3) rings.push_back(ring);
      ring.clear();
      inVoid = false;
      continue;
    }
    if (inVoid) appendSide(ring, v);
  }
  if (ring.size() >= 3) rings.push_back(std::move(ring));
  return rings;
}

}  // namespace arvena::geometry
