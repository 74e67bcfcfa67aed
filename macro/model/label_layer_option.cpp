/*
 * Turns the dialog's label-layer choice into settings, and settings into the layer that labels are
 * drawn on. Saving runs the choice through LabelLayerFromChoice, then writes the result to the
 * stored settings and to the copy in locals(). Finding the layer starts from the current layer's
 * name, lets LabelLayerName build the wanted name from it, and looks that up in the host, with the
 * current layer as the fallback.
 */
#include "macro/model/label_layer_option.h"

#include <algorithm>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/model/settings.h"

namespace arvena::model {

namespace {

bool blank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

LabelLayerSettings LabelLayerFromChoice(const LabelLayerChoice& choice) {
  LabelLayerSettings s{};
  dcal::assign(s.index, choice.boxText);
  s.kind = label_layer_mode::Current;
  // The blank test counts even when listIndex points at a later entry.
  if (blank(choice.listText) || choice.listIndex == 0) return s;
  if (choice.listIndex == 1 || choice.listIndex == 2) {
    if (!blank(choice.boxText)) {
      // List order and mode numbers are crossed: entry 1 is Prefix, stored as 2, and entry 2 is
      // Suffix, stored as 1. A listIndex must therefore not be stored as a mode.
      s.kind = choice.listIndex == 1 ? label_layer_mode::Prefix : label_layer_mode::Suffix;
    }
    return s;
  }
  // Entries from 3 up arrive here, and so does -1, so a typed name that is not in the list counts
  // as a named layer.
  s.kind = label_layer_mode::Named;
  dcal::assign(s.name, choice.listText);
  return s;
}

std::string LabelLayerName(const LabelLayerSettings& settings, std::string_view currentLayer) {
  const std::string_view index = dcal::view(settings.index);
  switch (settings.kind) {
    case label_layer_mode::Prefix:
      return std::string(index) + std::string(currentLayer);
    case label_layer_mode::Suffix:
      return std::string(currentLayer) + std::string(index);
    case label_layer_mode::Named:
      return dcal::str(settings.name);
    default:
      return std::string(currentLayer);
  }
}

lgl_addr LabelLayerFor(const LabelLayerSettings& settings) {
  const lgl_addr current = host().getlyrcurr();
  if (settings.kind == label_layer_mode::Current) return current;
  str255 currentName{};
  host().getLongLayerName(current, &currentName);
  // With Prefix, index text "L-" and current layer "Walls", the wanted name is "L-Walls". It is
  // looked up first and created only when the lookup fails.
  const std::string wanted = LabelLayerName(settings, dcal::view(currentName));
  if (blank(wanted)) return current;
  const str255 name = dcal::make<str255>(wanted);
  lgl_addr found = dcal::nilAddr();
  if (host().lyr_find(&name, &found)) return found;
  if (host().lyr_create(&name, &found)) return found;
  return current;
}

std::vector<std::string> LayerNames(bool sorted) {
  std::vector<std::string> names;
  for (lgl_addr a = host().lyr_first(); !dcal::isNil(a); a = host().lyr_next(a)) {
    str255 name{};
    host().getLongLayerName(a, &name);
    names.push_back(dcal::str(name));
  }
  if (sorted) {
    // The sort is stable, so names that differ only in letter case keep the host's order.
    std::stable_sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
      return foldCase(x) < foldCase(y);
    });
  }
  return names;
}

void SaveLabelLayerChoice(const LabelLayerChoice& choice) {
  const LabelLayerSettings s = LabelLayerFromChoice(choice);
  SaveInt("QvzrLblLyrSp", s.kind);
  LabelLayerSettings& kept = locals().LabelLayer;
  kept.kind = s.kind;
  // The test is on the list entry, not on the resulting mode: a blank box with entry 1 or 2 gives
  // mode Current, yet the blank text is stored. Other entries leave the earlier box text as it
  // was.
  if (choice.listIndex == 1 || choice.listIndex == 2) {
    SaveStr("QvzrLblLyrIx", choice.boxText);
    kept.index = s.index;
  }
  if (s.kind == label_layer_mode::Named) {
    SaveStr("QvzrLblLyr", dcal::view(s.name), false);
    kept.name = s.name;
  }
}

}  // namespace arvena::model
