/*
 * Both functions shift the history array by one place and then set State to entry 0, so the two
 * agree after a push or a pop.
 */
#include "macro/host/state_history.h"

#include "macro/host/process_state.h"

namespace arvena {

void PushState(MacroLocals& l, std::int32_t n) {
  // Runs from the oldest place down, so no entry is overwritten before it is copied.
  for (int i = kStateHistoryDepth - 1; i > 0; --i) l.StateHistory[i] = l.StateHistory[i - 1];
  l.StateHistory[0] = n;
  l.State = n;
}

void PopState(MacroLocals& l) {
  for (int i = 0; i < kStateHistoryDepth - 1; ++i) l.StateHistory[i] = l.StateHistory[i + 1];
  l.StateHistory[kStateHistoryDepth - 1] = kMainMenuState;
  l.State = l.StateHistory[0];
}

void PushState(std::int32_t n) {
  PushState(locals(), n);
}

void PopState() {
  PopState(locals());
}

}  // namespace arvena
