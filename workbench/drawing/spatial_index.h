// The spatial index of the drawing: an R-tree of entity extents in plan, so that nearest-entity
// picks and box scans look only at the entities near the place asked about.
#pragma once

#include <cstdint>
#include <memory>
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

  // An empty extent is not indexed; removing one is a no-op.
  void insert(Id id, const Extent& e);
  void remove(Id id, const Extent& e);
  void clear();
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
  std::unique_ptr<Tree> tree_;
  std::uint64_t version_;
};

}  // namespace arvena::wb
