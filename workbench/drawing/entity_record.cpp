/*
 * Turns the host's fixed-size entity record into the stored form and back. On the way in, counts
 * and lengths are clamped on a copy, and only the bytes the type uses are kept. On the way out,
 * the record is zeroed before it is filled, and a polyline's end addresses are taken from its
 * stored chain.
 */
#include "workbench/drawing/entity_record.h"

#include <algorithm>
#include <cstring>

#include "workbench/drawing/storage.h"

namespace arvena::wb {

void clampEntityBody(entity& e) {
  switch (e.enttype) {
    case enttxt:
      if (e.u.txt.font.len > sizeof(e.u.txt.font.s)) e.u.txt.font.len = sizeof(e.u.txt.font.s);
      break;
    case entbsp:
      e.u.bsp.npnt = std::clamp<int32_t>(e.u.bsp.npnt, 0, DCAL_MAX_SPLINE);
      break;
    case entply:
    case entslb:
      e.u.ply.npnt = std::clamp<int32_t>(e.u.ply.npnt, 0, DCAL_MAX_POLY);
      break;
    case entsym:
      if (e.u.sym.name.len > sizeof(e.u.sym.name.s)) e.u.sym.name.len = sizeof(e.u.sym.name.s);
      break;
    case entpln:
      e.u.pln.frstvert = lgl_addr{0, 0};
      e.u.pln.lastvert = lgl_addr{0, 0};
      break;
    default:
      break;
  }
}

EntityRecord recordFromEntity(const entity& src) {
  // The caller's record keeps its own counts and chain addresses, as only the copy is clamped.
  entity e = src;
  clampEntityBody(e);
  EntityRecord r;
  r.type = e.enttype;
  r.layer = layerId(e.lyr);
  r.color = e.color;
  r.ltype = e.ltype;
  r.width = e.width;
  r.knockout = e.knockout;
  r.spacing = e.spacing;
  const std::size_t n = entityBodySize(e.enttype);
  r.body.resize(n);
  if (n) std::memcpy(r.body.data(), &e.u, n);
  return r;
}

void entityFromRecord(const EntityRecord& r, Id id, const Storage& s, entity& e) {
  std::memset(&e, 0, sizeof e);
  e.enttype = r.type;
  e.addr = entityAddr(id);
  e.lyr = layerAddr(r.layer);
  e.color = r.color;
  e.ltype = r.ltype;
  e.width = r.width;
  e.knockout = r.knockout;
  e.spacing = r.spacing;
  // A stored body is only as long as its type needs, so the smaller size bounds the copy.
  std::memcpy(&e.u, r.body.data(), std::min(r.body.size(), sizeof(e.u)));
  if (r.type == entpln) {
    if (const ChainRecord* c = s.chain(r.chain)) {
      e.u.pln.frstvert = vertexAddr(c->first);
      e.u.pln.lastvert = vertexAddr(c->last);
    }
  }
}

}  // namespace arvena::wb
