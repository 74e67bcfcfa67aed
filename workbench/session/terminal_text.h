// Text that comes from files made elsewhere (layer names, texts, script lines, and the messages
// that quote them) as it may be printed to a terminal. A terminal acts on control characters: ESC
// starts a sequence that can move the cursor, recolour or retitle the window, or answer back as if
// typed; a carriage return or a line feed makes one line look like another. Every printed line of
// the runner goes through terminalText.
#pragma once

#include <string>
#include <string_view>

namespace arvena::wb::session {

// The text with each control character written as an escape: "\t", "\n" and "\r" for tab, line
// feed and carriage return, "\xHH" for the other C0 controls and DEL, "\u0080" to "\u009F" for
// the C1 controls (U+009B acts as ESC [ on many terminals), and "\xHH" for each byte that is not
// part of well-formed UTF-8 text. Everything else, a backslash included, stays as it is.
std::string terminalText(std::string_view text);

}  // namespace arvena::wb::session
