/*
 * Keeps one ProcessState, built on first use. locals() needs its block pointer set beforehand; a
 * reset drops contents but keeps both block pointers.
 */
#include "macro/host/process_state.h"

#include <cassert>

namespace arvena {

ProcessState& processState() {
  static ProcessState state;
  return state;
}

MacroLocals& locals() {
  assert(processState().locals != nullptr);
  return *processState().locals;
}

void ResetProcessState() {
  ProcessState& s = processState();
  s.messageLines.clear();
  s.labelLines.clear();
  s.proposedNames.clear();
  s.contourPanel.reset();
  s.familyBeforeTurn.clear();
}

}  // namespace arvena
