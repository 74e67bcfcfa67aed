// The label-layer option: the layer a space's labels are drawn on. It is kept with the category
// settings because the same dialog page edits it.
//
// Stored mode (QvzrLblLyrSp): 0 the current layer (where the space is drawn); 1 the current
// layer's name followed by the suffix text (QvzrLblLyrIx); 2 the prefix text followed by the
// current layer's name; 3 a named layer (QvzrLblLyr, kept in the drawing only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"
#include "macro/host/records/label_layer_settings.h"

namespace arvena::model {

namespace label_layer_mode {
inline constexpr std::uint8_t Current = 0;
inline constexpr std::uint8_t Suffix = 1;
inline constexpr std::uint8_t Prefix = 2;
inline constexpr std::uint8_t Named = 3;
}  // namespace label_layer_mode

// The dialog's choice: a list whose entry 0 stands for the current layer, entry 1 for a prefix,
// entry 2 for a suffix and further entries for layer names, plus the prefix/suffix text box.
struct LabelLayerChoice {
  int listIndex = 0;     // -1 when the list text was typed and matches no entry
  std::string listText;  // the list's text
  std::string boxText;   // the prefix or suffix
};

// The settings a choice stands for: a blank list text or entry 0 gives the current layer; entries
// 1 and 2 give a prefix or suffix (the current layer when the text box is blank); a layer name
// gives a named layer. The box text is kept in every case.
LabelLayerSettings LabelLayerFromChoice(const LabelLayerChoice& choice);

// The name of the layer labels go on, given the name of the current layer.
std::string LabelLayerName(const LabelLayerSettings& settings, std::string_view currentLayer);

// The layer labels go on: the current layer for mode 0, else the layer of that name, created when
// missing. Returns the current layer when the name is blank or the layer cannot be made.
lgl_addr LabelLayerFor(const LabelLayerSettings& settings);

// The names of the host's layers for the layer list, sorted without regard to letter case when
// sorted is set, else in the host's order.
std::vector<std::string> LayerNames(bool sorted);

// Stores the settings a choice stands for (the mode and the box text in the drawing and the ini
// file, a layer name in the drawing only) and keeps them in MacroLocals.
void SaveLabelLayerChoice(const LabelLayerChoice& choice);

}  // namespace arvena::model
