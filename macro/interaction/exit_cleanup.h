// The exit clean-up: run by the last call, by the menu step of the ending state, by a failed
// start-up and by a call with a foreign host state. It may run several times in a run; whatever
// it releases is released once.
#pragma once

namespace arvena::interaction {

void ExitCleanup();

}  // namespace arvena::interaction
