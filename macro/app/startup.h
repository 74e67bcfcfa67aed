// The first call of a run: the version line, the installation of support files, the message and
// label files, the settings store, and every setting the plug-in keeps in MacroLocals.
#pragma once

#include "macro/host/macro_locals.h"

namespace arvena {

// Writes "Arvena - Version " and the library's file version to the host's error line.
void WriteVersionLine();

// Starts a run on l: false when the run cannot start (a failure has been shown to the user).
bool StartUp(MacroLocals& l);

// Reads the settings kept in MacroLocals, in the order the start-up reads them.
void LoadStartupSettings(MacroLocals& l);

}  // namespace arvena
