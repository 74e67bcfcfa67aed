// A scratch layer for temporary geometry: created and made current on construction; on
// destruction its entities are cleared, the layer that was current before is made current again
// and the scratch layer is discarded. Every path out of a measurement or test therefore leaves the
// user's layers as they were.
#pragma once

#include "contract/dcal.h"

namespace arvena::geometry {

class ScratchLayer {
 public:
  ScratchLayer();
  ~ScratchLayer();
  ScratchLayer(const ScratchLayer&) = delete;
  ScratchLayer& operator=(const ScratchLayer&) = delete;

  // False when the host could not make the layer; nothing may be drawn then.
  bool ok() const;
  lgl_addr address() const { return scratch_; }

 private:
  lgl_addr previous_{};
  lgl_addr scratch_{};
};

}  // namespace arvena::geometry
