/*
 * Keeps the drawing's records in hash tables and moves the indexes along with them. A public put
 * or erase first saves the old record through noteBefore when a journal is attached, then writes;
 * entities, vertices and attributes go through a raw counterpart that restore shares, while
 * chains, layers and the meta record are written directly. completeJournal pairs the before images
 * with after images and has to run before restore can redo. Vertex and chain writes also collect
 * the owning polylines in dirty_, which takeDirtyEntities hands over and empties.
 */
#include "workbench/drawing/storage.h"

#include <utility>

namespace arvena::wb {

Storage::Storage(SpatialIndex& spatial) : spatial_(spatial) {}

const IdList* Storage::entitiesOnLayer(Id layer) const {
  auto it = byLayer_.find(layer);
  return it == byLayer_.end() ? nullptr : &it->second;
}

const IdList* Storage::entitiesInGroup(Id group) const {
  auto it = byGroup_.find(group);
  return it == byGroup_.end() ? nullptr : &it->second;
}

const std::map<Id, int>* Storage::entitiesWithAttribute(const std::string& name) const {
  auto it = byAttribute_.find(name);
  return it == byAttribute_.end() ? nullptr : &it->second;
}

// restore leaves these counters alone, so an identifier whose creation was undone is not given to
// another object, and redo can put the first one back under it.
Id Storage::newId(AddrKind kind) {
  Id& next = nextId_[index(kind)];
  if (next > kMaxId) return 0;
  return next++;
}

// The owners come from chain records without a look at entities_, so an identifier in the set may
// have no entity: erasing a polyline and then its vertices marks it again.
std::unordered_set<Id> Storage::takeDirtyEntities() {
  std::unordered_set<Id> out;
  out.swap(dirty_);
  return out;
}

// Has to run before the write it guards. The first image wins: a colour going 1, 2, 3 in one
// transaction keeps 1. An empty optional records that the object did not exist, so undo erases it.
template <typename R>
void Storage::noteBefore(Images<R>& images, const std::unordered_map<Id, R>& table, Id id) {
  if (images.before.count(id)) return;
  auto it = table.find(id);
  images.before.emplace(id, it == table.end() ? std::nullopt : std::optional<R>(it->second));
}

// ---- index maintenance ----

void Storage::indexEntity(Id id, const EntityRecord& r) {
  // IdList takes only identifiers it does not hold, so a stored entity must go through
  // unindexEntity first.
  all_.insert(id);
  byLayer_[r.layer].insert(id);
  if (r.group) byGroup_[r.group].insert(id);
  spatial_.insert(id, r.extent);
}

// r must be the record as it was indexed, since its layer, group and extent say where to remove
// the entry. Lists left empty are dropped, so the lookups by layer and group return null for them.
void Storage::unindexEntity(Id id, const EntityRecord& r) {
  all_.erase(id);
  auto drop = [id](std::unordered_map<Id, IdList>& index, Id key) {
    auto it = index.find(key);
    if (it == index.end()) return;
    it->second.erase(id);
    if (it->second.empty()) index.erase(it);
  };
  drop(byLayer_, r.layer);
  if (r.group) drop(byGroup_, r.group);
  spatial_.remove(id, r.extent);
}

// Counts per owner, because an entity may carry several attributes of one name: with two, erasing
// one leaves a count of 1 and the entity stays listed.
void Storage::indexAttribute(const AttributeRecord& r) {
  if (r.ownerKind == OwnerKind::entity) ++byAttribute_[r.name][r.owner];
}

void Storage::unindexAttribute(const AttributeRecord& r) {
  if (r.ownerKind != OwnerKind::entity) return;
  auto it = byAttribute_.find(r.name);
  if (it == byAttribute_.end()) return;
  auto own = it->second.find(r.owner);
  if (own != it->second.end() && --own->second <= 0) it->second.erase(own);
  if (it->second.empty()) byAttribute_.erase(it);
}

void Storage::markChainDirty(Id chain) {
  // A chain with owner 0 has no stored polyline whose extent could go stale.
  if (const ChainRecord* c = find(chains_, chain); c && c->owner) dirty_.insert(c->owner);
}

// ---- raw writes: indexes kept, nothing journaled ----

void Storage::rawPutEntity(Id id, EntityRecord r) {
  auto it = entities_.find(id);
  if (it != entities_.end()) {
    // A change that leaves the layer, group and extent as they were (attributes, colour, text)
    // leaves the indexes alone; the spatial index still counts it as a change, since what a
    // nearest-entity search measures may have moved within the same extent.
    EntityRecord& old = it->second;
    if (old.layer == r.layer && old.group == r.group && old.extent == r.extent) {
      old = std::move(r);
      spatial_.touch();
      return;
    }
    // Must come before the move, while old still holds the keys it was indexed under.
    unindexEntity(id, old);
    old = std::move(r);
  } else {
    it = entities_.emplace(id, std::move(r)).first;
  }
  indexEntity(id, it->second);
}

void Storage::rawEraseEntity(Id id) {
  auto it = entities_.find(id);
  if (it == entities_.end()) return;
  unindexEntity(id, it->second);
  entities_.erase(it);
  dirty_.erase(id);
}

void Storage::rawPutVertex(Id id, const VertexRecord& r) {
  vertices_[id] = r;
  markChainDirty(r.chain);
}

void Storage::rawEraseVertex(Id id) {
  auto it = vertices_.find(id);
  if (it == vertices_.end()) return;
  // The chain is read from the record, so this has to precede the erase.
  markChainDirty(it->second.chain);
  vertices_.erase(it);
}

void Storage::rawPutAttribute(Id id, AttributeRecord r) {
  auto it = attributes_.find(id);
  if (it != attributes_.end()) {
    unindexAttribute(it->second);
    it->second = std::move(r);
  } else {
    it = attributes_.emplace(id, std::move(r)).first;
  }
  indexAttribute(it->second);
}

void Storage::rawEraseAttribute(Id id) {
  auto it = attributes_.find(id);
  if (it == attributes_.end()) return;
  unindexAttribute(it->second);
  attributes_.erase(it);
}

// ---- journaled writes ----

void Storage::putEntity(Id id, EntityRecord r) {
  if (journal_) noteBefore(journal_->entities, entities_, id);
  rawPutEntity(id, std::move(r));
}

void Storage::eraseEntity(Id id) {
  if (journal_) noteBefore(journal_->entities, entities_, id);
  rawEraseEntity(id);
}

void Storage::putVertex(Id id, const VertexRecord& r) {
  if (journal_) noteBefore(journal_->vertices, vertices_, id);
  rawPutVertex(id, r);
}

void Storage::eraseVertex(Id id) {
  if (journal_) noteBefore(journal_->vertices, vertices_, id);
  rawEraseVertex(id);
}

void Storage::putChain(Id id, const ChainRecord& r) {
  if (journal_) noteBefore(journal_->chains, chains_, id);
  chains_[id] = r;
  // Marked after the write, so that the owner found is the new one.
  markChainDirty(id);
}

void Storage::eraseChain(Id id) {
  if (journal_) noteBefore(journal_->chains, chains_, id);
  // Marked before the erase, while the chain can still be looked up.
  markChainDirty(id);
  chains_.erase(id);
}

void Storage::putAttribute(Id id, AttributeRecord r) {
  if (journal_) noteBefore(journal_->attributes, attributes_, id);
  rawPutAttribute(id, std::move(r));
}

void Storage::eraseAttribute(Id id) {
  if (journal_) noteBefore(journal_->attributes, attributes_, id);
  rawEraseAttribute(id);
}

void Storage::putLayer(Id id, LayerRecord r) {
  if (journal_) noteBefore(journal_->layers, layers_, id);
  layers_[id] = std::move(r);
}

void Storage::eraseLayer(Id id) {
  if (journal_) noteBefore(journal_->layers, layers_, id);
  layers_.erase(id);
}

void Storage::setMeta(DrawingMeta m) {
  // As in noteBefore, only the first change in a transaction is saved.
  if (journal_ && !journal_->metaBefore) journal_->metaBefore = meta_;
  meta_ = std::move(m);
}

// ---- undo and redo ----

namespace {

// Leaves before and after with the same keys. An object created and erased within the transaction
// has an empty optional on both sides, compares equal and is dropped.
template <typename R, typename Table>
void completeImages(Images<R>& images, const Table& table) {
  images.after.clear();
  for (auto it = images.before.begin(); it != images.before.end();) {
    auto cur = table.find(it->first);
    std::optional<R> now = cur == table.end() ? std::nullopt : std::optional<R>(cur->second);
    // An object made and removed inside the transaction, or written back as it was, leaves
    // nothing to undo.
    if (it->second == now) {
      it = images.before.erase(it);
      continue;
    }
    images.after.emplace(it->first, std::move(now));
    ++it;
  }
}

}  // namespace

void Storage::completeJournal(Journal& j) const {
  completeImages(j.entities, entities_);
  completeImages(j.vertices, vertices_);
  completeImages(j.chains, chains_);
  completeImages(j.attributes, attributes_);
  completeImages(j.layers, layers_);
  // Without metaBefore the meta record was never set under this journal, so there is nothing to
  // compare.
  if (j.metaBefore) {
    if (*j.metaBefore == meta_) {
      j.metaBefore.reset();
    } else {
      j.metaAfter = meta_;
    }
  }
}

// Writes past the journal even when one is attached. Redo relies on the after images: with a
// journal not yet completed, it finds none and changes nothing.
void Storage::restore(const Journal& j, bool useAfter) {
  auto pick = [useAfter](const auto& images) -> const auto& {
    return useAfter ? images.after : images.before;
  };
  // Chains come first because the vertex writes below find the polyline to mark through its chain
  // record.
  for (const auto& [id, img] : pick(j.chains)) {
    if (img) {
      chains_[id] = *img;
    } else {
      chains_.erase(id);
    }
  }
  for (const auto& [id, img] : pick(j.vertices)) {
    if (img) {
      rawPutVertex(id, *img);
    } else {
      rawEraseVertex(id);
    }
  }
  for (const auto& [id, img] : pick(j.layers)) {
    if (img) {
      layers_[id] = *img;
    } else {
      layers_.erase(id);
    }
  }
  for (const auto& [id, img] : pick(j.entities)) {
    if (img) {
      rawPutEntity(id, *img);
    } else {
      rawEraseEntity(id);
    }
  }
  for (const auto& [id, img] : pick(j.attributes)) {
    if (img) {
      rawPutAttribute(id, *img);
    } else {
      rawEraseAttribute(id);
    }
  }
  const auto& m = useAfter ? j.metaAfter : j.metaBefore;
  if (m) meta_ = *m;
  // The first loop wrote chains_ directly and marked no owner. Doing it last also follows the
  // entity erasures, which take identifiers out of dirty_; chains that were erased are no longer
  // found and mark nothing.
  for (const auto& [id, img] : pick(j.chains)) markChainDirty(id);
}

}  // namespace arvena::wb
