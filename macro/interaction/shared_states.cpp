#include "macro/interaction/shared_states.h"

#include "macro/host/current_layer.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/state_history.h"
#include "macro/interaction/host_keys.h"
#include "macro/interaction/requests.h"

namespace arvena::interaction {

namespace {

constexpr int kLabelRefPoint = 231;
constexpr int kLabelSpacing = 238;
constexpr int kLabelResetRefPoint = 60;
constexpr int kLabelExit = 20;
constexpr int kPromptRefPoint = 117;
constexpr int kPromptSpacing = 118;

void setRefPoint(const Point& p) {
  layer lyr;
  if (!ReadCurrentLayer(lyr)) return;
  lyr.refpnt = p;
  WriteLayer(lyr);
}

// Labels of a state that only waits for its value: S0 leaves it.
void exitOnlyLabels() {
  host().Lblsinit();
  SetKeyLabel(fkey::S0, kLabelExit);
  host().lblson(0);
}

// A key given where the reference point or spacing states want a value: a host key goes to the
// host, S0 leaves the state and any other key beeps. True when the input was a key.
bool handledKey(MacroLocals& l) {
  if (!l.InputResult.gotkey) return false;
  if (GlobalKey(l, l.InputResult.key)) return true;
  if (FunctionKey(l) == fkey::S0)
    PopState(l);
  else
    Beep();
  return true;
}

}  // namespace

void SetLayerKeys() {
  SetKeyLabel(fkey::F1, kLabelRefPoint);
  SetKeyLabel(fkey::F2, kLabelSpacing);
  SetKeyLabel(fkey::S7, kLabelResetRefPoint);
}

bool LayerKey(MacroLocals& l, std::int32_t fn) {
  switch (fn) {
    case fkey::F1:
      PushState(l, kLayerRefPointState);
      return true;
    case fkey::F2:
      PushState(l, kLayerSpacingState);
      return true;
    case fkey::S7:
      setRefPoint(Point{0.0, 0.0, 0.0});
      return true;
    default:
      return false;
  }
}

std::int32_t LayerRefPointMenu(MacroLocals& l) {
  exitOnlyLabels();
  ShowPrompt(kPromptRefPoint);
  return RequestPoint(l);
}

void LayerRefPointInput(MacroLocals& l) {
  if (handledKey(l)) return;
  setRefPoint(l.InputResult.pnt);
  PopState(l);
}

std::int32_t LayerSpacingMenu(MacroLocals& l) {
  exitOnlyLabels();
  ShowPrompt(kPromptSpacing);
  return RequestDistance(l, l.TypedSpacing);
}

void LayerSpacingInput(MacroLocals& l) {
  if (handledKey(l)) return;
  layer lyr;
  if (ReadCurrentLayer(lyr)) {
    lyr.spacex = l.TypedSpacing;
    lyr.spacey = l.TypedSpacing;
    WriteLayer(lyr);
  }
  PopState(l);
}

std::int32_t TangentMenu(MacroLocals& l) {
  std::int32_t want = 0;
  host().menuTangents(&l.InputResult, &want);
  return want;
}

void TangentInput(MacroLocals& l) {
  PopState(l);
}

}  // namespace arvena::interaction
