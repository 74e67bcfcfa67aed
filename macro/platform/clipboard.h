// The clipboard. In the desktop front end text goes to the system clipboard; without a window
// system (the headless runner, tests) it goes to a stand-in kept in the process, which session
// scripts and tests read back.
#pragma once

#include <string>
#include <string_view>

namespace arvena::platform {

// Replaces the clipboard's content with the text; false when the clipboard cannot be written.
bool WriteClipboardText(std::string_view text);

// The clipboard's text: the system clipboard's, or the stand-in's when there is no window system.
std::string ReadClipboardText();

// For tests of the failure path: while set, every write fails.
void SetClipboardUnavailable(bool unavailable);

}  // namespace arvena::platform
