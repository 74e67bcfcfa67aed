// The host's solid fill on a space polyline. The host fills a closed polyline that carries its
// fill attribute "DC_FILL"; while a space's outline is hidden or highlighted the attribute is
// parked under the name "ZR_FILL", so the host does not fill it but the space keeps its fill.
#pragma once

#include <cstdint>
#include <optional>

#include "contract/dcal.h"

namespace arvena::model {

struct SpaceFill {
  std::int32_t colour = 0;     // host colour
  bool outline = true;         // the outline is drawn over the fill
  std::uint8_t opacity = 255;  // 0..255, 255 opaque
};

// The fill a new space gets under the options in MacroLocals: none while polyline fill is off;
// else the first recent fill colour (the host's current colour while that is empty), the outline
// option and the fill opacity.
std::optional<SpaceFill> FillForNewSpace();

// Gives a polyline the fill, replacing a fill it has (parked or not).
bool AttachSpaceFill(entity& space, const SpaceFill& fill);

// Removes the polyline's fill attribute, parked or not; true when it had one.
bool RemoveSpaceFill(entity& space);

// The fill a polyline carries, parked or not; none without a readable fill attribute.
std::optional<SpaceFill> ReadSpaceFill(entity& space);

}  // namespace arvena::model
