// The system's default beep, the one sound the plug-in makes: for a key that means nothing in the
// current menu and for a character an edit control refuses.
#pragma once

namespace arvena::platform {

// Sounds the beep through the host's MessageBeep, which is how the host's platform beeps (and how
// a scripted host counts them); a host that does not export it gets the window system's beep.
void SystemBeep();

}  // namespace arvena::platform
