// Symbols: a symbol definition is a layer of its own (never listed, never scanned with the
// drawing's layers, saved with the drawing) holding the symbol's entities around its origin. An
// instance is an entity of type 21 that names the definition and places it.
#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/drawing/document.h"
#include "workbench/drawing/entity_geometry.h"
#include "workbench/drawing/entity_record.h"

namespace arvena::wb {

lgl_addr Document::findSymbol(std::string_view name) const {
  for (Id id : storage_->meta().layerOrder) {
    const LayerRecord* r = storage_->layer(id);
    if (r && r->role == LayerRole::symbol && r->name == name) return layerAddr(id);
  }
  return lgl_addr{0, 0};
}

lgl_addr Document::importSymbol(std::string_view name, Document& source) {
  source.refreshExtents();
  // Everything the definition needs is counted first, so that a drawing whose addresses are used
  // up refuses the symbol instead of taking part of it.
  std::int64_t entities = 0, vertices = 0, attributes = 0;
  for (Id id : source.storage().allEntities()) {
    const EntityRecord& from = *source.storage().entity(id);
    if (source.layerRole(from.layer) != LayerRole::ordinary) continue;
    ++entities;
    attributes += static_cast<std::int64_t>(from.attributes.size());
    if (const ChainRecord* c = source.storage().chain(from.chain)) vertices += c->count + 1;
  }
  if (!roomFor(AddrKind::layer, 1) || !roomFor(AddrKind::entity, entities) ||
      !roomFor(AddrKind::vertex, vertices) || !roomFor(AddrKind::attribute, attributes) ||
      nextGroup_ > kMaxId)
    return lgl_addr{0, 0};
  Storage& s = write();
  const Id lyr = s.newId(AddrKind::layer);
  LayerRecord l;
  l.name = std::string(name.substr(0, dcal::utf8CutLength(name, 255)));
  l.role = LayerRole::symbol;
  s.putLayer(lyr, std::move(l));
  DrawingMeta m = s.meta();
  m.layerOrder.push_back(lyr);
  s.setMeta(std::move(m));

  const Id group = newGroup();
  const Storage& src = source.storage();
  for (Id id : src.allEntities()) {
    const EntityRecord& from = *src.entity(id);
    if (source.layerRole(from.layer) != LayerRole::ordinary) continue;
    entity e;
    entityFromRecord(from, id, src, e);
    const Id nid = s.newId(AddrKind::entity);
    EntityRecord r = recordFromEntity(e);
    r.layer = lyr;
    r.group = group;
    if (from.chain) {
      // Vertices of the source drawing are rebuilt here in order.
      lgl_addr frst{0, 0}, last{0, 0};
      for (const pvrec& v : source.chainOf(e.u.pln.frstvert)) {
        pvrec copy = v;
        addVertex(copy, frst, last);
      }
      if (!dcal::isNil(frst)) {
        const Id chain = s.vertex(vertexId(frst))->chain;
        ChainRecord c = *s.chain(chain);
        c.owner = nid;
        s.putChain(chain, c);
        r.chain = chain;
      }
    }
    for (Id a : from.attributes) {
      AttributeRecord ar = *src.attribute(a);
      ar.owner = nid;
      const Id na = s.newId(AddrKind::attribute);
      s.putAttribute(na, std::move(ar));
      r.attributes.push_back(na);
    }
    entity out;
    entityFromRecord(r, nid, s, out);
    r.extent = entityExtent(out, s);
    s.putEntity(nid, std::move(r));
  }
  return layerAddr(lyr);
}

bool Document::insertSymbol(lgl_addr symbol, const Point& at, double scale, double ang,
                            entity& instance) {
  const LayerRecord* r = storage_->layer(layerId(symbol));
  if (!r || r->role != LayerRole::symbol) return false;
  entity e;
  initEntity(e, entsym);
  e.u.sym.symaddr = symbol;
  e.u.sym.inspt = at;
  e.u.sym.xscale = scale;
  e.u.sym.yscale = scale;
  e.u.sym.ang = ang;
  dcal::assign(e.u.sym.name, r->name);
  if (!addEntity(e)) return false;
  instance = e;
  return true;
}

}  // namespace arvena::wb
