// Qt notes that every headless run would print and that say nothing about the run: the offscreen
// platform cannot pass size hints to a window manager, and there is no XDG_RUNTIME_DIR in a
// service or container. Exactly those two are dropped; every other message reaches stderr as
// before.
#pragma once

namespace arvena::wb::runner {

// Installs the filter in front of Qt's message handler.
void quietHeadlessQtNotes();

}  // namespace arvena::wb::runner
