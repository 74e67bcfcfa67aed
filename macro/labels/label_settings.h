// The label settings the plug-in reads when it starts.
#pragma once

namespace arvena::labels {

// Start-up: reads the twelve number formats into MacroLocals and works out whether the label and
// report patterns use the name and number tags.
void LoadLabelSettings();

}  // namespace arvena::labels
