/*
 * Grows bounding boxes point by point, and maps entity types and attribute kinds to the byte sizes
 * of their stored values, giving 0 for those not stored.
 */
#include "workbench/drawing/records.h"

#include <algorithm>
#include <cmath>

namespace arvena::wb {

void Extent::add(const Point& p) {
  // One bad coordinate rejects the whole point: (5, NaN, 0) sets nonFinite and leaves lo, hi and
  // empty alone. A NaN reaching std::min would make the box depend on the order of the points.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
    nonFinite = true;
    return;
  }
  if (empty) {
    lo = hi = p;
    empty = false;
    return;
  }
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

void Extent::add(const Extent& e) {
  nonFinite = nonFinite || e.nonFinite;
  if (e.empty) return;
  // Two opposite corners span a box, so adding both gives the union: 0..2 with 5..9 becomes 0..9
  // on that axis.
  add(e.lo);
  add(e.hi);
}

// A type added here needs a case in entityBodySize too, which otherwise gives 0 for it.
bool isKnownEntityType(int32_t type) {
  switch (type) {
    case entlin:
    case entarc:
    case entcrc:
    case enttxt:
    case entdim:
    case entbsp:
    case entply:
    case entsym:
    case entslb:
    case entpln:
      return true;
    default:
      return false;
  }
}

std::size_t entityBodySize(int32_t type) {
  switch (type) {
    case entlin:
      return sizeof(ent_line);
    case entarc:
    case entcrc:
      return sizeof(ent_arc);
    case enttxt:
      return sizeof(ent_text);
    case entdim:
      return sizeof(ent_dimension);
    case entbsp:
      return sizeof(ent_spline);
    case entply:
    case entslb:
      return sizeof(ent_polygon);
    case entsym:
      return sizeof(ent_symbol);
    case entpln:
      return sizeof(ent_polyline);
    default:
      return 0;
  }
}

bool isKnownAttributeKind(int32_t kind) {
  return attributeValueSize(kind) != 0;
}

std::size_t attributeValueSize(int32_t kind) {
  switch (kind) {
    case atr_int:
      return sizeof(int32_t);
    case atr_rl:
    case atr_dis:
    case atr_ang:
      return sizeof(double);
    case atr_str:
      return sizeof(str80);
    case atr_pnt:
      return sizeof(Point);
    case atr_str255:
      return 256;
    default:
      return 0;
  }
}

std::string attributeName(const str12& name) {
  const std::size_t n = std::min<std::size_t>(name.len, sizeof(name.s));
  return std::string(name.s, n);
}

}  // namespace arvena::wb
