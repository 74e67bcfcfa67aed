#include "macro/model/label_layer_option.h"

#include <algorithm>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"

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
  if (blank(choice.listText) || choice.listIndex == 0) return s;
  if (choice.listIndex == 1 || choice.listIndex == 2) {
    if (!blank(choice.boxText)) {
      s.kind = choice.listIndex == 1 ? label_layer_mode::Prefix : label_layer_mode::Suffix;
    }
    return s;
  }
  s.kind = label_layer_mode::Named;
  dcal::assign(s.name, choice.listText);
  return s;
}

void NormaliseLabelLayer(LabelLayerSettings& settings) {
  const bool named = settings.kind == label_layer_mode::Named;
  const bool derived =
      settings.kind == label_layer_mode::Prefix || settings.kind == label_layer_mode::Suffix;
  if (named && blank(dcal::view(settings.name))) settings.kind = label_layer_mode::Current;
  if (derived && blank(dcal::view(settings.index))) settings.kind = label_layer_mode::Current;
  if (settings.kind > label_layer_mode::Named) settings.kind = label_layer_mode::Current;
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
    std::stable_sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
      return foldCase(x) < foldCase(y);
    });
  }
  return names;
}

}  // namespace arvena::model
