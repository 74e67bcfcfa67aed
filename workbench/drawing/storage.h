// The drawing's storage: tables of entities, vertices, vertex chains, attributes and layers, the
// indexes over them (layer, group and attribute name to entities, and the spatial index of entity
// extents), and the journal of the transaction in progress.
//
// Every write goes through put/erase here, which keeps the indexes in step and, while a journal is
// attached, records the before image of each object the first time the transaction touches it.
// Undo and redo restore images through the same writes without journaling.
#pragma once

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "workbench/drawing/id_list.h"
#include "workbench/drawing/journal.h"
#include "workbench/drawing/records.h"
#include "workbench/drawing/spatial_index.h"

namespace arvena::wb {

class Storage {
 public:
  explicit Storage(SpatialIndex& spatial);
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // ---- reads ----
  const EntityRecord* entity(Id id) const { return find(entities_, id); }
  const VertexRecord* vertex(Id id) const { return find(vertices_, id); }
  const ChainRecord* chain(Id id) const { return find(chains_, id); }
  const AttributeRecord* attribute(Id id) const { return find(attributes_, id); }
  const LayerRecord* layer(Id id) const { return find(layers_, id); }
  const DrawingMeta& meta() const { return meta_; }

  std::size_t entityCount() const { return entities_.size(); }
  const IdList& allEntities() const { return all_; }
  const IdList* entitiesOnLayer(Id layer) const;
  const IdList* entitiesInGroup(Id group) const;
  // Entities carrying an attribute of that name (value: how many of that name they carry).
  const std::map<Id, int>* entitiesWithAttribute(const std::string& name) const;
  const SpatialIndex& spatial() const { return spatial_; }

  // ---- writes ----
  void putEntity(Id id, EntityRecord r);
  void eraseEntity(Id id);
  void putVertex(Id id, const VertexRecord& r);
  void eraseVertex(Id id);
  void putChain(Id id, const ChainRecord& r);
  void eraseChain(Id id);
  void putAttribute(Id id, AttributeRecord r);
  void eraseAttribute(Id id);
  void putLayer(Id id, LayerRecord r);
  void eraseLayer(Id id);
  void setMeta(DrawingMeta m);

  // A fresh identifier of the kind; identifiers are never handed out twice. Once identifiers up to
  // kMaxId are used up it gives 0: callers ask hasRoomFor first and refuse the change.
  Id newId(AddrKind kind);
  // Whether n more identifiers of the kind can be handed out.
  bool hasRoomFor(AddrKind kind, std::int64_t n) const {
    return static_cast<std::int64_t>(kMaxId) - nextId_[index(kind)] + 1 >= n;
  }
  Id peekNextId(AddrKind kind) const { return nextId_[index(kind)]; }
  void setNextId(AddrKind kind, Id next) { nextId_[index(kind)] = next; }

  // Entities whose polyline chain changed since the last call, so that their cached extents are
  // recomputed before the next spatial query.
  std::unordered_set<Id> takeDirtyEntities();

  // ---- transactions ----
  void attachJournal(Journal* j) { journal_ = j; }
  Journal* journal() const { return journal_; }
  // Fills the after images of a finished journal from the current state.
  void completeJournal(Journal& j) const;
  // Puts the before (undo) or after (redo) images of a journal back, without journaling.
  void restore(const Journal& j, bool useAfter);

  // Every entity, vertex, chain, attribute and layer identifier, for the file writer and checks.
  template <typename F>
  void forEachVertex(F f) const {
    for (const auto& [id, v] : vertices_) f(id, v);
  }
  template <typename F>
  void forEachChain(F f) const {
    for (const auto& [id, c] : chains_) f(id, c);
  }

 private:
  template <typename R>
  static const R* find(const std::unordered_map<Id, R>& t, Id id) {
    auto it = t.find(id);
    return it == t.end() ? nullptr : &it->second;
  }
  static std::size_t index(AddrKind k) { return static_cast<std::size_t>(k) - 1; }

  template <typename R>
  void noteBefore(Images<R>& images, const std::unordered_map<Id, R>& table, Id id);

  void indexEntity(Id id, const EntityRecord& r);
  void unindexEntity(Id id, const EntityRecord& r);
  void indexAttribute(const AttributeRecord& r);
  void unindexAttribute(const AttributeRecord& r);
  void markChainDirty(Id chain);

  void rawPutEntity(Id id, EntityRecord r);
  void rawEraseEntity(Id id);
  void rawPutVertex(Id id, const VertexRecord& r);
  void rawEraseVertex(Id id);
  void rawPutAttribute(Id id, AttributeRecord r);
  void rawEraseAttribute(Id id);

  SpatialIndex& spatial_;
  std::unordered_map<Id, EntityRecord> entities_;
  std::unordered_map<Id, VertexRecord> vertices_;
  std::unordered_map<Id, ChainRecord> chains_;
  std::unordered_map<Id, AttributeRecord> attributes_;
  std::unordered_map<Id, LayerRecord> layers_;
  DrawingMeta meta_;

  IdList all_;
  std::unordered_map<Id, IdList> byLayer_;
  std::unordered_map<Id, IdList> byGroup_;
  std::unordered_map<std::string, std::map<Id, int>> byAttribute_;
  std::unordered_set<Id> dirty_;

  std::array<Id, 4> nextId_{1, 1, 1, 1};
  Journal* journal_ = nullptr;
};

}  // namespace arvena::wb
