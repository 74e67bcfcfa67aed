// Layers: the ordinary layers in their order, and the scratch layers that operations make for
// temporary geometry and discard again.
#include <algorithm>
#include <cstring>
#include <string>

#include "contract/short_string.hpp"
#include "workbench/drawing/document.h"
#include "workbench/drawing/name_compare.h"

namespace arvena::wb {

// Keeps layers as records plus one order list in the drawing's meta data, so creating or removing
// a layer has to change both. Scratch layers stand in the same list, but firstLayer, nextLayer and
// findLayer pass over them, and clearing and removing work on them alone. An address that names no
// layer gives a nil address, false, an empty name or no action. Here it counts as scratch, so that
// walks over the order pass it by as well.
LayerRole Document::layerRole(Id layer) const {
  const LayerRecord* r = storage_->layer(layer);
  return r ? r->role : LayerRole::scratch;
}

bool Document::getLayer(lgl_addr addr, layer& l) const {
  const Id id = layerId(addr);
  const LayerRecord* r = storage_->layer(id);
  if (!r) return false;
  std::memset(&l, 0, sizeof l);
  l.addr = addr;
  dcal::assign(l.name, r->name);
  l.on = r->on ? 1 : 0;
  l.locked = r->locked ? 1 : 0;
  l.lyrkind = r->lyrkind;
  l.color = r->color;
  l.refpnt = r->refpnt;
  l.spacex = r->spacex;
  l.spacey = r->spacey;
  l.ang = r->ang;
  return true;
}

bool Document::putLayer(const layer& l) {
  const Id id = layerId(l.addr);
  const LayerRecord* old = storage_->layer(id);
  if (!old) return false;
  // Starting from the old record keeps what the caller's structure does not carry, such as the
  // role.
  LayerRecord r = *old;
  const std::string name(dcal::view(l.name));
  // An empty name means that the old one stays.
  if (!name.empty() && name != r.name) {
    if (r.role == LayerRole::ordinary) {
      const Id other = layerId(findLayer(name));
      // findLayer ignores case, so a layer may find itself: changing Walls to WALLS is allowed,
      // while taking the name of another ordinary layer is refused before anything is stored.
      if (other && other != id) return false;
    }
    r.name = name;
  }
  r.on = l.on != 0;
  r.locked = l.locked != 0;
  r.lyrkind = l.lyrkind;
  r.color = l.color;
  r.refpnt = l.refpnt;
  r.spacex = l.spacex;
  r.spacey = l.spacey;
  r.ang = l.ang;
  write().putLayer(id, std::move(r));
  return true;
}

lgl_addr Document::firstLayer() const {
  for (Id id : storage_->meta().layerOrder)
    if (layerRole(id) == LayerRole::ordinary) return layerAddr(id);
  return lgl_addr{0, 0};
}

// The given layer may be of any role, since only its position counts. With ordinary 2, scratch 5
// and ordinary 6 in order, the layer after 2 is 6, and so is the one after 5.
lgl_addr Document::nextLayer(lgl_addr addr) const {
  const Id id = layerId(addr);
  const std::vector<Id>& order = storage_->meta().layerOrder;
  auto it = std::find(order.begin(), order.end(), id);
  if (!id || it == order.end()) return lgl_addr{0, 0};
  for (++it; it != order.end(); ++it)
    if (layerRole(*it) == LayerRole::ordinary) return layerAddr(*it);
  return lgl_addr{0, 0};
}

lgl_addr Document::findLayer(std::string_view name) const {
  if (name.empty()) return lgl_addr{0, 0};
  const std::string wanted = foldCase(name);
  for (Id id : storage_->meta().layerOrder) {
    const LayerRecord* r = storage_->layer(id);
    // The plain comparison comes first and spares folding the stored name when both are equal. The
    // first match in layer order wins, even if a later layer has the exact spelling.
    if (r && r->role == LayerRole::ordinary && (r->name == name || foldCase(r->name) == wanted))
      return layerAddr(id);
  }
  return lgl_addr{0, 0};
}

lgl_addr Document::createLayer(std::string_view name) {
  // Cut to at most 255 bytes before the search, so that a longer name given twice finds the layer
  // made the first time.
  const std::string cut(name.substr(0, dcal::utf8CutLength(name, 255)));
  if (cut.empty()) return lgl_addr{0, 0};
  if (lgl_addr found = findLayer(cut); !dcal::isNil(found)) return found;
  if (!roomFor(AddrKind::layer, 1)) return lgl_addr{0, 0};
  Storage& s = write();
  const Id id = s.newId(AddrKind::layer);
  LayerRecord r;
  r.name = cut;
  s.putLayer(id, std::move(r));
  DrawingMeta m = s.meta();
  m.layerOrder.push_back(id);
  s.setMeta(std::move(m));
  return layerAddr(id);
}

bool Document::setCurrentLayer(lgl_addr addr) {
  const Id id = layerId(addr);
  const LayerRecord* r = storage_->layer(id);
  // A scratch layer may become the current one, a symbol's layer may not.
  if (!r || r->role == LayerRole::symbol) return false;
  // Choosing the current layer again succeeds without calling write(), so it does not count as a
  // change.
  if (storage_->meta().currentLayer == id) return true;
  Storage& s = write();
  DrawingMeta m = s.meta();
  m.currentLayer = id;
  s.setMeta(std::move(m));
  return true;
}

bool Document::layerOn(lgl_addr addr) const {
  const LayerRecord* r = storage_->layer(layerId(addr));
  return r && r->on;
}

void Document::setLayerOn(lgl_addr addr, bool on) {
  const Id id = layerId(addr);
  const LayerRecord* r = storage_->layer(id);
  if (!r || r->on == on) return;
  LayerRecord copy = *r;
  copy.on = on;
  write().putLayer(id, std::move(copy));
}

std::string Document::layerName(lgl_addr addr) const {
  const LayerRecord* r = storage_->layer(layerId(addr));
  return r ? r->name : std::string();
}

lgl_addr Document::createScratchLayer() {
  if (!roomFor(AddrKind::layer, 1)) return lgl_addr{0, 0};
  Storage& s = write();
  const Id id = s.newId(AddrKind::layer);
  LayerRecord r;
  // The identifier makes the name distinct: layer 12 becomes $scratch12.
  r.name = "$scratch" + std::to_string(id);
  r.role = LayerRole::scratch;
  s.putLayer(id, std::move(r));
  DrawingMeta m = s.meta();
  m.layerOrder.push_back(id);
  s.setMeta(std::move(m));
  return layerAddr(id);
}

void Document::clearScratchLayer(lgl_addr addr) {
  const Id id = layerId(addr);
  const LayerRecord* r = storage_->layer(id);
  if (!r || r->role != LayerRole::scratch) return;
  if (const IdList* ids = storage_->entitiesOnLayer(id)) {
    // Copied, because deleteEntity changes the index that ids points to.
    const std::vector<Id> doomed(ids->begin(), ids->end());
    for (Id e : doomed) deleteEntity(entityAddr(e));
  }
}

void Document::removeScratchLayer(lgl_addr addr) {
  const Id id = layerId(addr);
  const LayerRecord* r = storage_->layer(id);
  if (!r || r->role != LayerRole::scratch) return;
  // Must come while the layer's record still exists, since clearing checks the role and does
  // nothing for an unknown layer.
  clearScratchLayer(addr);
  Storage& s = write();
  s.eraseLayer(id);
  DrawingMeta m = s.meta();
  std::erase(m.layerOrder, id);
  // The stored order still lists the erased layer at this point, but firstLayer passes over it
  // because its record is gone.
  if (m.currentLayer == id) m.currentLayer = layerId(firstLayer());
  s.setMeta(std::move(m));
}

}  // namespace arvena::wb
