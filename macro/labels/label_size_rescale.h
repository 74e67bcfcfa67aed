// Stored label text sizes follow the plot scale when the host scales text.
#pragma once

namespace arvena::labels {

// When the host's text scaling has been switched since the sizes were stored, multiplies the
// stored label text sizes by the plot scale factor (switched on) or divides them by it (switched
// off), and records the new state.
void RescaleLabelSizes();

}  // namespace arvena::labels
