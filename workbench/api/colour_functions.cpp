// The host's colour functions over the palette of workbench/geometry/palette.h.
#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/geometry/palette.h"

namespace geo = arvena::wb::geometry;

extern "C" {

// A null name makes the call do nothing.
void DCAL_CALL ClrGetName(int32_t color, str255* name) {
  if (name) dcal::assign(*name, geo::hostColourName(color));
}

// The uint8_t parameters hold each channel to 0..255 before the body runs, so there is no range
// check here: an argument of 256 arrives as 0.
int32_t DCAL_CALL RGBtoDCADRGB(uint8_t r, uint8_t g, uint8_t b) {
  return geo::rgbToHostColour(r, g, b);
}

uint32_t DCAL_CALL DCADRGBtoRGB(int32_t color) {
  return geo::hostColourToColorref(color);
}

int32_t DCAL_CALL getNearestColorPalleteIndex(uint8_t r, uint8_t g, uint8_t b) {
  return geo::nearestPaletteIndex(r, g, b);
}

}  // extern "C"
