/*
 * Reads and writes the host's current layer as a whole record; when it cannot be read, its angle
 * counts as 0 and setting one does nothing.
 */
#include "macro/interaction/current_layer.h"

#include "macro/host/host_api.h"

namespace arvena::interaction {

bool ReadCurrentLayer(layer& lyr) {
  lyr = layer{};
  return host().lyr_get(host().getlyrcurr(), &lyr) != 0;
}

void WriteLayer(layer& lyr) {
  host().lyr_put(&lyr);
}

double CurrentLayerAngle() {
  layer lyr;
  return ReadCurrentLayer(lyr) ? lyr.ang : 0.0;
}

void SetCurrentLayerAngle(double ang) {
  layer lyr;
  if (!ReadCurrentLayer(lyr)) return;
  lyr.ang = ang;
  WriteLayer(lyr);
}

}  // namespace arvena::interaction
