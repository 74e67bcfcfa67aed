// Running a report: choosing its spaces, removing its old table, storing its definition, building
// its rows, drawing the table and putting its text on the clipboard; recalculating every stored
// report; showing the spaces a report would cover.
#pragma once

#include <string>
#include <string_view>

#include "macro/host/macro_locals.h"
#include "macro/reports/report_rows.h"

namespace arvena::reports {

// The placing state of a table drawn for the first time.
inline constexpr std::int32_t kPlaceTableState = 59;

// What the options dialog hands to a run.
struct ReportRequest {
  std::string name;
  std::string title;
  Grouping grouping = Grouping::None;
  bool toClipboard = false;
};

enum class ReportOutcome {
  Stopped,   // nothing was drawn: no usable layer
  NoSpaces,  // no space in the report: the definition is written, no table drawn
  Redrawn,   // the old table was found and the new one drawn in its place
  Drawn      // a new table at the origin, to be placed (l.LabelDrag, l.Pnt1, l.Pnt2 are set)
};

// A report of the spaces chosen in the reports menu (l.ReportSel), or, when none are chosen, the
// stored report of that name drawn again from its marks.
ReportOutcome RunReport(MacroLocals& l, const ReportRequest& request);

// The stored report with this definition text, drawn again in place of its old table.
ReportOutcome RecalculateReport(MacroLocals& l, std::string_view definitionText);

// Every stored report drawn again, from the first key up to the first missing one; one undo step
// when the host has undo transactions. Reports whose old table is gone are drawn at the origin
// and left there: the walk places nothing. Returns how many were drawn.
int RecalculateAllReports(MacroLocals& l);

// The title the options dialog proposes: the stored default title.
std::string DefaultReportTitle();

// Highlights the spaces of a scan and puts them into selection set 10 (on), or takes the
// highlight away and clears the set (off). Spaces on layers that are off are drawn into the
// display list while highlighted.
void HighlightSpaces(mode_type& scan, bool on);

}  // namespace arvena::reports
