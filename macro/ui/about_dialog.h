// The About box: the plug-in's name and version. ShowAboutDialog (ui/dialogs.h) shows "TfmAbout"
// modally: a version label (lblVersion) and an OK button (btnOK).
#pragma once

#include "macro/ui/dialogs.h"
