// The reports kept in a drawing are redrawn after a space is made, so that a new room appears in
// them at once. A report's definition is a drawing attribute "QvzrR" followed by its number in
// three digits, numbered from 000 without gaps; a layer that shows a report carries an attribute
// of the same name.
#pragma once

#include <string>
#include <vector>

namespace arvena::reports {

// The definitions to redraw, in order: first the drawing's numbered definitions from QvzrR000
// up, stopping at the first number that is missing, each one that is a short text beginning with
// "A" (a report of all layers); then, for each report mark of the current layer (an attribute
// whose name begins with "QvzrR" holding the report's index), the text of the drawing attribute
// of that name when there is one and it is not a report of all layers.
std::vector<std::string> ReportsToRefresh();

// Draws the report a definition describes again in place of its old table, without asking
// anything (RecalculateReport). A report whose table is gone is drawn at the origin.
void DrawReport(const std::string& definition);

// Redraws every report ReportsToRefresh lists.
void RefreshReports();

}  // namespace arvena::reports
