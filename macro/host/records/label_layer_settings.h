// Where labels go: the layer of their space, or another layer chosen by name or derived from the
// space's layer.
#pragma once

#include <cstdint>
#include <type_traits>

#include "contract/dcal.h"

namespace arvena {

struct LabelLayerSettings {
  std::uint8_t kind;  // 0 the space's own layer; 1 and 2 derived by the index text; 3 a named layer
  str255 name;        // the named label layer (kind 3)
  str255 index;       // the text that derives the label layer from the space's layer (kinds 1, 2)
};

static_assert(std::is_standard_layout_v<LabelLayerSettings>);
static_assert(std::is_trivially_copyable_v<LabelLayerSettings>);

}  // namespace arvena
