// Stored label text sizes follow the plot scale when the host scales text.
#pragma once

namespace arvena::labels {

// The text styles, numbered from 1: 1 to 5 the label lines, 6 to 11 the report rows (title, column
// headings, sub-heading, data, sub-totals, totals). Style n keeps its settings as "QvzrSl" n field.
inline constexpr int kTextStyleCount = 11;

// When the host's text scaling has been switched since the sizes were stored, multiplies the
// stored label text sizes by the plot scale factor (switched on) or divides them by it (switched
// off), and records the new state.
void RescaleLabelSizes();

}  // namespace arvena::labels
