// Attributes of entities, layers and the drawing itself: a name of at most 12 bytes, a kind, and
// the value's bytes kept exactly as given.
#include <algorithm>
#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/drawing/document.h"

namespace arvena::wb {

namespace {

// Carries attributes between the caller's attrib structure and the stored AttributeRecord, and
// keeps an ordered list of attribute identifiers with the owner. An attribute is reached in two
// ways, by address through its record and by owner through the list that attributeList finds, so
// adding and deleting have to change both. Requests are checked in full before write() is called.
// A successful add or update then refills the caller's structure from the stored record, which is
// how the caller learns a new address.
void fillAttribute(const AttributeRecord& r, Id id, attrib& a) {
  std::memset(&a, 0, sizeof a);
  a.addr = attributeAddr(id);
  a.name.len = static_cast<uint8_t>(r.name.size());
  std::memcpy(a.name.s, r.name.data(), r.name.size());
  a.atrtype = r.kind;
  // A value shorter than a.v leaves the rest at the zeros set above, and a longer one is cut, so
  // the copy stays inside the structure.
  std::memcpy(&a.v, r.value.data(), std::min(r.value.size(), sizeof a.v));
}

std::vector<uint8_t> valueBytes(const attrib& a) {
  // The byte count follows from the kind alone, so callers test isKnownAttributeKind before they
  // come here.
  const std::size_t n = attributeValueSize(a.atrtype);
  const auto* p = reinterpret_cast<const uint8_t*>(&a.v);
  return std::vector<uint8_t>(p, p + n);
}

}  // namespace

void Document::initAttribute(attrib& a, int32_t kind) const {
  std::memset(&a, 0, sizeof a);
  a.atrtype = kind;
}

// Null means that the owner does not exist, while an owner without attributes gives an empty list.
// The pointer leads into the storage, so callers that change the list work on a copy.
const std::vector<Id>* Document::attributeList(OwnerKind kind, Id owner) const {
  switch (kind) {
    case OwnerKind::entity: {
      const EntityRecord* r = storage_->entity(owner);
      return r ? &r->attributes : nullptr;
    }
    case OwnerKind::layer: {
      const LayerRecord* r = storage_->layer(owner);
      return r ? &r->attributes : nullptr;
    }
    case OwnerKind::system:
      return owner == 0 ? &storage_->meta().systemAttributes : nullptr;
  }
  return nullptr;
}

// Records are replaced whole: copied, given the new list and put back. The owner must exist,
// because its record is dereferenced without a test; callers make sure by getting a list from
// attributeList first.
bool Document::setAttributeList(OwnerKind kind, Id owner, std::vector<Id> list) {
  Storage& s = write();
  switch (kind) {
    case OwnerKind::entity: {
      EntityRecord r = *s.entity(owner);
      r.attributes = std::move(list);
      s.putEntity(owner, std::move(r));
      return true;
    }
    case OwnerKind::layer: {
      LayerRecord r = *s.layer(owner);
      r.attributes = std::move(list);
      s.putLayer(owner, std::move(r));
      return true;
    }
    case OwnerKind::system: {
      DrawingMeta m = s.meta();
      m.systemAttributes = std::move(list);
      s.setMeta(std::move(m));
      return true;
    }
  }
  return false;
}

bool Document::addAttribute(OwnerKind kind, Id owner, attrib& a) {
  const std::vector<Id>* list = attributeList(kind, owner);
  const std::string name = attributeName(a.name);
  if (!list || name.empty() || !isKnownAttributeKind(a.atrtype)) return false;
  // Asked before the first change, so a refusal leaves the drawing as it was.
  if (!roomFor(AddrKind::attribute, 1)) return false;
  std::vector<Id> next = *list;
  Storage& s = write();
  const Id id = s.newId(AddrKind::attribute);
  AttributeRecord r{kind, owner, name, a.atrtype, valueBytes(a)};
  s.putAttribute(id, std::move(r));
  next.push_back(id);
  setAttributeList(kind, owner, std::move(next));
  fillAttribute(*s.attribute(id), id, a);
  return true;
}

// Returns the first match in list order; addAttribute accepts a name already in use, so of two
// alike the earlier is found.
bool Document::findAttribute(OwnerKind kind, Id owner, const str12& name, attrib& a) const {
  const std::vector<Id>* list = attributeList(kind, owner);
  if (!list) return false;
  const std::string wanted = attributeName(name);
  for (Id id : *list) {
    const AttributeRecord* r = storage_->attribute(id);
    if (r && r->name == wanted) {
      fillAttribute(*r, id, a);
      return true;
    }
  }
  return false;
}

bool Document::getAttribute(lgl_addr addr, attrib& a) const {
  const Id id = attributeId(addr);
  const AttributeRecord* r = storage_->attribute(id);
  if (!r) return false;
  fillAttribute(*r, id, a);
  return true;
}

bool Document::updateAttribute(attrib& a) {
  const Id id = attributeId(a.addr);
  const AttributeRecord* old = storage_->attribute(id);
  const std::string name = attributeName(a.name);
  if (!old || name.empty() || !isKnownAttributeKind(a.atrtype)) return false;
  // Kind of owner and owner come from the old record, so an update cannot hand an attribute to
  // somebody else.
  AttributeRecord r{old->ownerKind, old->owner, name, a.atrtype, valueBytes(a)};
  Storage& s = write();
  s.putAttribute(id, std::move(r));
  fillAttribute(*s.attribute(id), id, a);
  return true;
}

bool Document::deleteAttribute(OwnerKind kind, Id owner, lgl_addr addr) {
  const Id id = attributeId(addr);
  const AttributeRecord* r = storage_->attribute(id);
  // Without this test the record could vanish while its real owner's list still named it.
  if (!r || r->ownerKind != kind || r->owner != owner) return false;
  const std::vector<Id>* list = attributeList(kind, owner);
  if (!list) return false;
  std::vector<Id> next = *list;
  std::erase(next, id);
  write().eraseAttribute(id);
  setAttributeList(kind, owner, std::move(next));
  return true;
}

lgl_addr Document::firstAttribute(OwnerKind kind, Id owner) const {
  const std::vector<Id>* list = attributeList(kind, owner);
  return list && !list->empty() ? attributeAddr(list->front()) : lgl_addr{0, 0};
}

// Finds the place by searching the owner's list: with 4, 7, 9 the one after 7 is 9, and after 9
// comes the nil address. A deleted attribute has no successor, so a loop that deletes must step on
// first.
lgl_addr Document::nextAttribute(lgl_addr addr) const {
  const Id id = attributeId(addr);
  const AttributeRecord* r = storage_->attribute(id);
  if (!r) return lgl_addr{0, 0};
  const std::vector<Id>* list = attributeList(r->ownerKind, r->owner);
  if (!list) return lgl_addr{0, 0};
  auto it = std::find(list->begin(), list->end(), id);
  if (it == list->end() || ++it == list->end()) return lgl_addr{0, 0};
  return attributeAddr(*it);
}

}  // namespace arvena::wb
