// Entities: the records, adding, updating, deleting, copying, moving and turning them.
#include <cmath>
#include <cstring>
#include <numbers>

#include "contract/short_string.hpp"
#include "workbench/drawing/document.h"
#include "workbench/drawing/entity_geometry.h"
#include "workbench/drawing/entity_record.h"

namespace arvena::wb {

// Carries entities between the caller's structure and the stored EntityRecord, together with the
// vertex chains of polylines and the attributes. Adding, updating and copying check their input
// and the room for new identifiers before the first write, then build the record, settle its
// chain, read it back as an entity to measure the extent, and store it. A chain has one owner, so
// these operations may have to duplicate vertices. Moving and turning change the caller's
// structure and, for a polyline, the stored vertices at once; the structure itself is stored
// through updateEntity.
void Document::initEntity(entity& e, int32_t type) const {
  std::memset(&e, 0, sizeof e);
  e.enttype = type;
  e.lyr = currentLayer();
  e.color = savevar_.color;
  e.ltype = 1;
  e.width = 1;
  e.knockout = knock_none;
  e.spacing = 1.0;
  switch (type) {
    case entarc:
    case entcrc:
      e.u.arc.eang = 2 * std::numbers::pi;
      e.u.arc.base = zbase_;
      e.u.arc.hite = zhite_;
      break;
    case enttxt:
      e.u.txt.pnt.z = zbase_;
      e.u.txt.size = savevar_.txtsize;
      e.u.txt.aspect = savevar_.txtaspect;
      e.u.txt.slant = savevar_.txtslant;
      e.u.txt.weight = 1;
      e.u.txt.just = just_left;
      e.u.txt.font = savevar_.font;
      break;
    case entsym:
      e.u.sym.xscale = 1.0;
      e.u.sym.yscale = 1.0;
      break;
    case entpln:
      e.u.pln.base = zbase_;
      e.u.pln.hite = zhite_;
      break;
    // Types without a case of their own get the common values above and keep zeros in the rest.
    default:
      break;
  }
}

bool Document::getEntity(lgl_addr addr, entity& e) const {
  const Id id = entityId(addr);
  const EntityRecord* r = storage_->entity(id);
  if (!r) return false;
  entityFromRecord(*r, id, *storage_, e);
  return true;
}

bool Document::entityExists(lgl_addr addr) const {
  return storage_->entity(entityId(addr)) != nullptr;
}

// Returns 0 when the address names no vertex; callers treat 0 as no chain.
Id Document::chainOfVertex(lgl_addr addr) const {
  const VertexRecord* v = storage_->vertex(vertexId(addr));
  return v ? v->chain : 0;
}

// The chain a polyline record names (by its first vertex) becomes the entity's: a chain that
// belongs to no entity yet is taken over, one that belongs to another entity is copied, so that
// two polylines never share vertices. Returns 0 for no chain and -1 for an address that names no
// vertex.
Id Document::takeChain(Id owner, lgl_addr frst) {
  if (dcal::isNil(frst)) return 0;
  const Id chain = chainOfVertex(frst);
  const ChainRecord* c = storage_->chain(chain);
  if (!c) return -1;
  // The second condition is the entity handing back its own chain, as in an update that leaves the
  // vertices alone: it is kept without a copy.
  if (c->owner == 0 || c->owner == owner) {
    ChainRecord copy = *c;
    copy.owner = owner;
    write().putChain(chain, copy);
    return chain;
  }
  return copyChain(chain, owner);
}

Id Document::copyChain(Id chain, Id owner) {
  const ChainRecord* c = storage_->chain(chain);
  if (!c) return 0;
  Storage& s = write();
  // The chain's identifier is drawn from the same supply as those of vertices, so copying a chain
  // of 4 vertices uses 5 of them.
  const Id newChain = s.newId(AddrKind::vertex);
  ChainRecord out{0, 0, owner, 0};
  Id prev = 0;
  for (Id v = c->first; v;) {
    VertexRecord r = *s.vertex(v);
    // Taken before r.next is cleared, since the walk goes on along the source chain while r
    // becomes the copy.
    const Id next = r.next;
    const Id id = s.newId(AddrKind::vertex);
    r.chain = newChain;
    r.prev = prev;
    r.next = 0;
    // The forward link of the previous copy can be set only now that the new identifier is known,
    // so that vertex is stored a second time.
    if (prev) {
      VertexRecord p = *s.vertex(prev);
      p.next = id;
      s.putVertex(prev, p);
    } else {
      out.first = id;
    }
    s.putVertex(id, r);
    out.last = id;
    ++out.count;
    prev = id;
    v = next;
  }
  s.putChain(newChain, out);
  return newChain;
}

void Document::deleteChain(Id chain) {
  const ChainRecord* c = storage_->chain(chain);
  if (!c) return;
  Storage& s = write();
  for (Id v = c->first; v;) {
    const VertexRecord* r = s.vertex(v);
    // Read before the vertex is erased, because r points at its record. A vertex without a record
    // ends the walk.
    const Id next = r ? r->next : 0;
    s.eraseVertex(v);
    v = next;
  }
  s.eraseChain(chain);
}

// Erases the records and leaves the owner's list as it is, so it suits an owner that is itself
// about to be erased.
void Document::deleteAttributesOf(const std::vector<Id>& attrs) {
  Storage& s = write();
  for (Id a : attrs) s.eraseAttribute(a);
}

// The number of vertex identifiers to reserve for takeChain: 0 for a chain without an owner, which
// is taken over as it stands, otherwise one per vertex and one for the chain.
std::int64_t Document::chainCopyIds(lgl_addr frst) const {
  const ChainRecord* c = storage_->chain(chainOfVertex(frst));
  return c && c->owner != 0 ? std::int64_t{c->count} + 1 : 0;
}

bool Document::addEntity(entity& e) {
  if (!isKnownEntityType(e.enttype) || !storage_->layer(layerId(e.lyr))) return false;
  // A polyline may come without vertices, but an address that is not nil must name one; this keeps
  // an unknown vertex from reaching takeChain, which would answer -1.
  if (e.enttype == entpln && !dcal::isNil(e.u.pln.frstvert) && !chainOfVertex(e.u.pln.frstvert))
    return false;
  // A coordinate that is NaN or infinite could be neither indexed nor drawn.
  if (entityExtent(e, *storage_).nonFinite) return false;
  const std::int64_t vertices = e.enttype == entpln ? chainCopyIds(e.u.pln.frstvert) : 0;
  if (!roomFor(AddrKind::entity, 1) || !roomFor(AddrKind::vertex, vertices) || !roomForGroup())
    return false;
  Storage& s = write();
  const Id id = s.newId(AddrKind::entity);
  EntityRecord r = recordFromEntity(e);
  // The entity's identifier has to exist by now, because the chain records it as its owner.
  if (e.enttype == entpln) r.chain = takeChain(id, e.u.pln.frstvert);
  // Entities added or copied while a group is open share it; the first of them opens it.
  if (!openGroup_) openGroup_ = newGroup();
  r.group = openGroup_;
  entity out;
  // Reading the record back gives the caller the new address and, if the chain was copied, the
  // first vertex of the copy. The extent is measured on that same entity.
  entityFromRecord(r, id, s, out);
  r.extent = entityExtent(out, s);
  s.putEntity(id, std::move(r));
  e = out;
  return true;
}

// The type of a stored entity is fixed: an update with another type is refused.
bool Document::updateEntity(entity& e) {
  const Id id = entityId(e.addr);
  const EntityRecord* old = storage_->entity(id);
  if (!old || old->type != e.enttype || !storage_->layer(layerId(e.lyr))) return false;
  if (e.enttype == entpln && !dcal::isNil(e.u.pln.frstvert) && !chainOfVertex(e.u.pln.frstvert))
    return false;
  if (entityExtent(e, *storage_).nonFinite) return false;
  if (e.enttype == entpln && !roomFor(AddrKind::vertex, chainCopyIds(e.u.pln.frstvert)))
    return false;
  EntityRecord r = recordFromEntity(e);
  // Group and attribute list are carried over from the old record, so what the caller's structure
  // says cannot alter them.
  r.group = old->group;
  r.attributes = old->attributes;
  // Noted before takeChain writes to the storage that old points into.
  const Id oldChain = old->chain;
  if (e.enttype == entpln) {
    r.chain = takeChain(id, e.u.pln.frstvert);
    // The chain the entity held before is left by it: nobody else can reach it.
    if (oldChain && oldChain != r.chain) deleteChain(oldChain);
  }
  Storage& s = write();
  entity out;
  entityFromRecord(r, id, s, out);
  r.extent = entityExtent(out, s);
  s.putEntity(id, std::move(r));
  e = out;
  return true;
}

bool Document::deleteEntity(lgl_addr addr) {
  const Id id = entityId(addr);
  const EntityRecord* r = storage_->entity(id);
  if (!r) return false;
  // List and chain are copied out first, because the erasing below changes the storage that r
  // points into.
  const std::vector<Id> attrs = r->attributes;
  const Id chain = r->chain;
  deleteAttributesOf(attrs);
  if (chain) deleteChain(chain);
  write().eraseEntity(id);
  // The unused marks, the selection sets and the display hold the identifier outside the storage,
  // so each has to drop it too.
  unused_.erase(id);
  for (auto& [n, members] : sets_) members.erase(id);
  display_.forget(id);
  return true;
}

// The source need not be stored: its attributes are copied only if its address names a stored
// entity. The result is written last, so src and dst may be the same structure.
bool Document::copyEntity(const entity& src, entity& dst, bool toCurrentLayer,
                          bool withAttributes) {
  if (!isKnownEntityType(src.enttype)) return false;
  const lgl_addr lyr = toCurrentLayer ? currentLayer() : src.lyr;
  if (!storage_->layer(layerId(lyr))) return false;
  const Id srcChain = src.enttype == entpln ? chainOfVertex(src.u.pln.frstvert) : 0;
  if (src.enttype == entpln && !dcal::isNil(src.u.pln.frstvert) && !srcChain) return false;
  const EntityRecord* stored = storage_->entity(entityId(src.addr));
  const std::vector<Id> srcAttrs =
      withAttributes && stored ? stored->attributes : std::vector<Id>{};
  if (entityExtent(src, *storage_).nonFinite) return false;
  const ChainRecord* chainToCopy = storage_->chain(srcChain);
  const std::int64_t vertices = chainToCopy ? std::int64_t{chainToCopy->count} + 1 : 0;
  // A polyline of 3 vertices with 2 attributes needs 1 entity, 4 vertex and 2 attribute
  // identifiers. All are asked for together, so a copy is never left half made for want of room.
  if (!roomFor(AddrKind::entity, 1) || !roomFor(AddrKind::vertex, vertices) ||
      !roomFor(AddrKind::attribute, static_cast<std::int64_t>(srcAttrs.size())) || !roomForGroup())
    return false;

  Storage& s = write();
  const Id id = s.newId(AddrKind::entity);
  EntityRecord r = recordFromEntity(src);
  r.layer = layerId(lyr);
  // Unlike addEntity, this duplicates even a chain without an owner, so the source keeps its
  // vertices.
  if (srcChain) r.chain = copyChain(srcChain, id);
  if (!openGroup_) openGroup_ = newGroup();
  r.group = openGroup_;
  for (Id a : srcAttrs) {
    AttributeRecord ar = *s.attribute(a);
    // The copied record must name the new entity, since deleteAttribute and nextAttribute go by
    // the owner it holds.
    ar.owner = id;
    const Id na = s.newId(AddrKind::attribute);
    s.putAttribute(na, std::move(ar));
    r.attributes.push_back(na);
  }
  entity out;
  entityFromRecord(r, id, s, out);
  r.extent = entityExtent(out, s);
  s.putEntity(id, std::move(r));
  dst = out;
  return true;
}

// Stored vertices take dx and dy only; dz is passed to translateEntity alone.
void Document::moveEntity(entity& e, double dx, double dy, double dz) {
  translateEntity(e, dx, dy, dz);
  if (e.enttype != entpln) return;
  const ChainRecord* c = storage_->chain(chainOfVertex(e.u.pln.frstvert));
  if (!c) return;
  Storage& s = write();
  for (Id v = c->first; v;) {
    VertexRecord r = *s.vertex(v);
    r.pnt.x += dx;
    r.pnt.y += dy;
    s.putVertex(v, r);
    v = r.next;
  }
}

void Document::rotateEntity(entity& e, const Point& centre, double ang) {
  // The qualifier reaches the free function; the bare name would find this member instead.
  wb::rotateEntity(e, centre, ang);
  if (e.enttype != entpln) return;
  const ChainRecord* c = storage_->chain(chainOfVertex(e.u.pln.frstvert));
  if (!c) return;
  Storage& s = write();
  for (Id v = c->first; v;) {
    VertexRecord r = *s.vertex(v);
    r.pnt = rotatePoint(r.pnt, centre, ang);
    s.putVertex(v, r);
    v = r.next;
  }
}

// Not const, because the extents are brought up to date before measuring.
Extent Document::extentOf(const entity& e) {
  refreshExtents();
  return entityExtent(e, *storage_);
}

double Document::distanceTo(const entity& e, double x, double y) {
  refreshExtents();
  return entityDistance(e, *storage_, x, y);
}

}  // namespace arvena::wb
