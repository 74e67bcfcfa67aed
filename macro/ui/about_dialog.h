// The About box: the plug-in's name and version.
#pragma once

namespace arvena::ui {

// Shows "TfmAbout" modally: a version label (lblVersion) and an OK button (btnOK).
void ShowAboutDialog();

}  // namespace arvena::ui
