/*
 * Swaps the host's current layer for a temporary one and back, doing neither when scratch_ is nil.
 */
#include "macro/geometry/scratch_layer.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::geometry {

ScratchLayer::ScratchLayer() {
  previous_ = host().getlyrcurr();
  scratch_ = host().lyr_init();
  if (ok()) host().lyr_set(scratch_);
}

ScratchLayer::~ScratchLayer() {
  if (!ok()) return;
  host().lyr_clear(scratch_);
  // Switching back precedes lyr_term, so the layer being discarded is not the current one.
  host().lyr_set(previous_);
  host().lyr_term(scratch_);
}

bool ScratchLayer::ok() const {
  return !dcal::isNil(scratch_);
}

}  // namespace arvena::geometry
