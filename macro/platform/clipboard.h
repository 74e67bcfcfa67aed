// The clipboard. Text goes to the application's clipboard: the system clipboard in the desktop
// front end; under the headless runner and in tests, the off-screen platform's clipboard, which
// lives in the process, so that session scripts and tests read back what was copied. A process
// without a graphical application keeps the text in a stand-in of its own.
#pragma once

#include <string>
#include <string_view>

namespace arvena::platform {

// Replaces the clipboard's content with the text; false when the clipboard cannot be written.
bool WriteClipboardText(std::string_view text);

// The clipboard's text.
std::string ReadClipboardText();

// For tests of the failure path: while set, every write fails.
void SetClipboardUnavailable(bool unavailable);

}  // namespace arvena::platform
