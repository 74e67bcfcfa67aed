// Addresses in the drawing. The host API hands out `lgl_addr` values; here the page says what kind
// of object an address names and the offset is the object's identifier. Identifiers are never
// reused, so an address kept after its object was deleted stays invalid instead of silently naming
// a newer object.
#pragma once

#include <cstdint>

#include "contract/dcal.h"

namespace arvena::wb {

using Id = int32_t;

// The highest identifier handed out. Identifiers and the counter of the next one are saved as
// 32-bit signed numbers, so the counter after the last identifier must still fit.
constexpr Id kMaxId = INT32_MAX - 1;

enum class AddrKind : int32_t { entity = 1, vertex = 2, attribute = 3, layer = 4 };

constexpr lgl_addr makeAddr(AddrKind kind, Id id) {
  return id > 0 ? lgl_addr{static_cast<int32_t>(kind), id} : lgl_addr{0, 0};
}

// The identifier an address names when it is of the given kind, else 0.
constexpr Id idOf(lgl_addr a, AddrKind kind) {
  return a.page == static_cast<int32_t>(kind) && a.ofs > 0 ? a.ofs : 0;
}

constexpr lgl_addr entityAddr(Id id) {
  return makeAddr(AddrKind::entity, id);
}
constexpr lgl_addr vertexAddr(Id id) {
  return makeAddr(AddrKind::vertex, id);
}
constexpr lgl_addr attributeAddr(Id id) {
  return makeAddr(AddrKind::attribute, id);
}
constexpr lgl_addr layerAddr(Id id) {
  return makeAddr(AddrKind::layer, id);
}

constexpr Id entityId(lgl_addr a) {
  return idOf(a, AddrKind::entity);
}
constexpr Id vertexId(lgl_addr a) {
  return idOf(a, AddrKind::vertex);
}
constexpr Id attributeId(lgl_addr a) {
  return idOf(a, AddrKind::attribute);
}
constexpr Id layerId(lgl_addr a) {
  return idOf(a, AddrKind::layer);
}

}  // namespace arvena::wb
