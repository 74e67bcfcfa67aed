/*
 * Sets the angle by reading the whole layer record, changing ang and writing it back, so the other
 * fields keep their values.
 */
#include "macro/host/current_layer.h"

#include "macro/host/host_api.h"

namespace arvena {

bool ReadCurrentLayer(layer& lyr) {
  lyr = layer{};
  // An unset host function counts as no layer.
  if (!host().getlyrcurr || !host().lyr_get) return false;
  return host().lyr_get(host().getlyrcurr(), &lyr) != 0;
}

void WriteLayer(layer& lyr) {
  if (host().lyr_put) host().lyr_put(&lyr);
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

}  // namespace arvena
