// The Excel menu (state 60, main menu S3): importing spaces from a sheet, exporting them, and
// the export defaults.
#pragma once

#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena::interaction {

inline constexpr std::int32_t kExcelMenuState = 60;

std::int32_t ExcelMenu(MacroLocals& l);
void ExcelMenuInput(MacroLocals& l);

}  // namespace arvena::interaction
