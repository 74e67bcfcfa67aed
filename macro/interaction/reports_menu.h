// The reports menu (state 26, main menu S2): choosing the spaces of a report by layer or by
// windows (state 27), making a report, drawing every stored report again, the summary; and the
// placing of a table drawn for the first time (state 59).
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

inline constexpr std::int32_t kReportsMenuState = 26;
inline constexpr std::int32_t kReportWindowState = 27;
inline constexpr std::int32_t kPlaceReportState = 59;

std::int32_t ReportsMenu(MacroLocals& l);
void ReportsMenuInput(MacroLocals& l);

std::int32_t ReportWindowMenu(MacroLocals& l);
void ReportWindowInput(MacroLocals& l);

std::int32_t PlaceReportMenu(MacroLocals& l);
void PlaceReportInput(MacroLocals& l);

}  // namespace arvena::interaction
