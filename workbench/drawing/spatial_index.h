// The spatial index of the drawing: an R-tree of entity extents in plan, so that nearest-entity
// picks and box scans look only at the entities near the place asked about.
//
// Inserting and removing entries only notes them: the next query applies the changes noted since
// the last one, one by one when they are few beside the tree, or by building the tree afresh from
// the live entries by packing (sorting them into full nodes) when they are many, which is far
// cheaper than removing and inserting them one by one in a tree whose nodes overlap (a table of
// text deleted and drawn again) and leaves a tree that answers queries faster. Each entry
// inserted gets its own slot, cleared when it is removed, so an entity removed and inserted again
// with another extent is found only by its new one, and queries leave out entries whose slot is
// cleared.
//
// Queries settle waiting entries, so they are not safe to run at the same time as one another: the
// drawing is read and written from one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "workbench/drawing/address.h"
#include "workbench/drawing/records.h"

namespace arvena::wb {

struct PlanBox {
  double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

class SpatialIndex {
 public:
  SpatialIndex();
  ~SpatialIndex();
  SpatialIndex(const SpatialIndex&) = delete;
  SpatialIndex& operator=(const SpatialIndex&) = delete;

  // An empty extent is not indexed; removing one is a no-op. An entity is in the index at most
  // once.
  void insert(Id id, const Extent& e);
  void remove(Id id, const Extent& e);
  void clear();
  // Counts a change of an indexed entity that leaves its extent as it was.
  void touch();
  std::size_t size() const;

  // Entities whose extent meets the box (borders included).
  std::vector<Id> intersecting(const PlanBox& b) const;
  // Entities whose extent lies wholly inside the box (borders included).
  std::vector<Id> within(const PlanBox& b) const;

  // Tells the index's contents apart: it changes with every change of any index, so that a
  // result kept for one version is the index's answer for as long as the version stays.
  std::uint64_t version() const { return version_; }

 private:
  struct Tree;
  // Applies the noted insertions and removals to the tree.
  void settle() const;
  // Builds the tree afresh from the live entries, waiting ones included.
  void rebuild() const;

  std::unique_ptr<Tree> tree_;
  // Per entry in the tree or waiting: its entity, or 0 once removed.
  mutable std::vector<Id> slots_;
  // Per live entity: its entry's slot.
  mutable std::unordered_map<Id, std::uint32_t> slotOf_;
  // Entries in the tree or waiting whose slot is cleared.
  mutable std::size_t removed_ = 0;
  std::uint64_t version_;
};

}  // namespace arvena::wb
