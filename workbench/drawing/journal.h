// The record of one transaction: for every stored object it touched, the object as it was before
// the transaction and as it is after. Undo puts the before images back, redo the after images.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "workbench/drawing/records.h"

namespace arvena::wb {

// What the drawing keeps beside its tables: the order of its layers, its own (system) attributes
// and the current layer.
struct DrawingMeta {
  std::vector<Id> layerOrder;
  std::vector<Id> systemAttributes;
  Id currentLayer = 0;

  bool operator==(const DrawingMeta&) const = default;
};

template <typename R>
struct Images {
  std::unordered_map<Id, std::optional<R>> before;
  std::unordered_map<Id, std::optional<R>> after;

  bool empty() const { return before.empty(); }
};

struct Journal {
  Images<EntityRecord> entities;
  Images<VertexRecord> vertices;
  Images<ChainRecord> chains;
  Images<AttributeRecord> attributes;
  Images<LayerRecord> layers;
  std::optional<DrawingMeta> metaBefore;
  std::optional<DrawingMeta> metaAfter;

  bool empty() const {
    return entities.empty() && vertices.empty() && chains.empty() && attributes.empty() &&
           layers.empty() && !metaBefore;
  }
};

}  // namespace arvena::wb
