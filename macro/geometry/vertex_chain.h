// Reading a polyline's vertex chain, and the marker bits that structure a space outline.
//
// A space outline is one closed polyline: the outer loop from its start point S, then per void a
// hidden connector vertex at S (marker bit 0), the void's own vertices, and a hidden vertex back at
// the void's first point (marker bit 1) whose side leads back to S. The marker word lives in the
// first 16 bits of a straight vertex's bulge field; arc vertices carry a real bulge there.
#pragma once

#include <cstdint>
#include <vector>

#include "contract/dcal.h"

namespace arvena::geometry {

inline constexpr std::uint16_t kVoidStartBit = 1u << 0;  // connector from S to a void
inline constexpr std::uint16_t kVoidCloseBit = 1u << 1;  // closes a void; its side leads back

// The z values written into a void's vertices, alternating from the first.
inline constexpr double kVoidZ = 12600001.0;

inline bool IsArcVertex(const pvrec& v) {
  return v.shape == 1;
}

// The vertex's marker word; arc vertices carry none.
inline std::uint16_t VertexMarker(const pvrec& v) {
  return IsArcVertex(v) ? 0 : dcal_vert_marker(&v);
}

// A straight vertex with either marker bit: the outer loop ends before it.
inline bool StartsVoidPart(const pvrec& v) {
  return (VertexMarker(v) & (kVoidStartBit | kVoidCloseBit)) != 0;
}

// A straight vertex with the connector bit: the side from S to a void starts here.
inline bool IsVoidConnector(const pvrec& v) {
  return (VertexMarker(v) & kVoidStartBit) != 0;
}

inline bool IsPolyline(const entity& e) {
  return e.enttype == entpln;
}

// Every vertex of the polyline's chain, in order. A chain the host cannot read gives what was read
// up to the failure (nothing when the first vertex cannot be read).
std::vector<pvrec> ReadChain(const entity& polyline);

// The vertices of the outer loop: the chain up to the first vertex that starts the void part.
std::vector<pvrec> ReadOuterLoop(const entity& polyline);

// A fresh host vertex (host defaults) carrying the given point, shape, bulge and hidden flag. A
// straight vertex gets the marker word instead of a bulge.
pvrec MakeVertex(const Point& p, int32_t shape, double bulge, bool hidden,
                 std::uint16_t marker = 0);

}  // namespace arvena::geometry
