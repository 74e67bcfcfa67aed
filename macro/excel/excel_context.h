// Attaching to the spreadsheet application for one exchange and letting it go afterwards.
//
// An exchange (an export, one opening of the export options, an import, one change of sheet in
// the import) attaches to the running application or starts one, does its work and releases it
// before control goes back to the host. The application is reached only through the automation
// contract; the ObjectSource comes from the host (see AutomationObjects).
#pragma once

#include <optional>

#include "contract/automation.h"

namespace arvena::excel {

// Window states of the application.
inline constexpr std::int32_t kWindowMinimized = -4140;
inline constexpr std::int32_t kWindowNormal = -4143;

// The message shown when the application cannot be had or refuses a call.
inline constexpr int kExcelFailedMessage = 62;

struct ExcelContext {
  automation::Object application;
  automation::Object workbook;
  bool wasRunning = false;           // found running rather than started
  bool savedDisplayAlerts = false;   // export: DisplayAlerts to restore
  bool savedScreenUpdating = false;  // export: ScreenUpdating to restore
  bool stopped = false;              // export: a target failed, the export ends
};

enum class ExcelUse {
  Export,  // the export writer: alerts off, visibility as the user chose
  Read,    // the import and the export options: a started instance stays hidden
};

// The ObjectSource the host put on the Qt application object under
// automation::kObjectSourceProperty; nullptr when there is none.
automation::ObjectSource* AutomationObjects();

// Gets the running application or starts one and prepares it for the use. When none can be had,
// or it refuses the preparing calls, message 62 is shown and the result is empty.
std::optional<ExcelContext> AttachExcel(ExcelUse use, bool openAfterExport);

// After an export: puts back the states AttachExcel changed, shows the application when the user
// asked to open it, and otherwise drops a started instance. Never throws; a refused call is
// skipped.
void ReleaseExcel(ExcelContext& context, bool openAfterExport);

// After reading a workbook: closes it, unless the application was already running and is
// visible, so that a workbook the user had open stays open. Never throws. Drops the workbook.
void CloseAfterReading(ExcelContext& context);

}  // namespace arvena::excel
