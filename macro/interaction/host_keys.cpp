#include "macro/interaction/host_keys.h"

#include <algorithm>
#include <iterator>

#include "macro/host/current_layer.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/host/state_history.h"

namespace arvena::interaction {

namespace {

struct KeyRange {
  std::int32_t first, last;
};

constexpr KeyRange kHostMenuKeys[] = {{9, 9},     {27, 27},     {271, 271},  {327, 329}, {331, 331},
                                      {333, 333}, {336, 338},   {514, 515},  {517, 517}, {525, 527},
                                      {529, 529}, {531, 531},   {537, 537},  {539, 540}, {543, 544},
                                      {569, 571}, {1079, 1079}, {6500, 6500}};

}  // namespace

bool IsHostMenuKey(std::int32_t key) {
  return std::any_of(std::begin(kHostMenuKeys), std::end(kHostMenuKeys),
                     [key](const KeyRange& r) { return key >= r.first && key <= r.last; });
}

bool GlobalKey(MacroLocals& l, std::int32_t key) {
  if (host().FnKeyConv(key) >= 0) return false;
  PushState(l, IsHostMenuKey(key) ? kHostMenuKeyState : kHostKeyState);
  return true;
}

bool GlobalKey(std::int32_t key) {
  return GlobalKey(locals(), key);
}

std::int32_t HostKeyMenu(MacroLocals& l) {
  // The host operation sees the layer angle the user set, not the one a macro operation turned
  // it to; the angle it leaves behind is what the macro restores at exit.
  SetCurrentLayerAngle(l.SavedLayerAngle);
  std::int32_t want = 0;
  host().callGlobalesc(l.InputResult.key, &l.InputResult, &want);
  l.SavedLayerAngle = CurrentLayerAngle();
  if (l.State == kHostKeyState) l.State = kAfterHostOperationState;
  return want;
}

void HostKeyInput(MacroLocals& l) {
  PopState(l);
}

void AfterHostOperationInput(MacroLocals& l) {
  l.LabelsPending = l.RefreshLabelsAtStart;
  PopState(l);
}

}  // namespace arvena::interaction
