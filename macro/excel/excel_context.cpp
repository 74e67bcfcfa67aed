/*
 * Opens and ends one exchange with the spreadsheet application through automation objects.
 * AttachExcel takes the running instance or starts one and sets it up for export or reading; the
 * returned ExcelContext carries the objects and, for an export, saved states. ReleaseExcel ends
 * the exchange; after reading, CloseAfterReading comes before it. Both run their automation calls
 * through guarded, so a refused call does not stop the steps after it.
 */
#include "macro/excel/excel_context.h"

#include <string>

#include "macro/host/message_files.h"
#include "macro/platform/application_object.h"

namespace arvena::excel {

namespace {

constexpr std::string_view kProgId = "Excel.Application";

using automation::AutomationError;

// Runs a call whose failure is of no consequence: restoring states must never raise.
template <typename Call>
void guarded(Call&& c) {
  try {
    c();
  } catch (const AutomationError&) {
  }
}

std::int64_t windowState(const automation::Object& app) {
  return automation::get(app, "WindowState").asInteger();
}

void prepareForExport(ExcelContext& context, bool openAfterExport) {
  const automation::Object& app = context.application;
  // A started instance has no earlier user state, so the value to put back is chosen: alerts come
  // on again only if the application is to be shown.
  context.savedDisplayAlerts =
      context.wasRunning ? automation::get(app, "DisplayAlerts").asBool() : openAfterExport;
  automation::put(app, "DisplayAlerts", false);
  if (!context.wasRunning) automation::put(app, "Visible", openAfterExport);
  if (windowState(app) != kWindowMinimized) return;
  if (openAfterExport) {
    automation::put(app, "WindowState", kWindowNormal);
  } else {
    context.savedScreenUpdating = automation::get(app, "ScreenUpdating").asBool();
    automation::put(app, "ScreenUpdating", true);
  }
}

}  // namespace

automation::ObjectSource* AutomationObjects() {
  // The cast is unchecked: whatever is published under this property must be an ObjectSource.
  return static_cast<automation::ObjectSource*>(
      platform::PublishedPointer(automation::kObjectSourceProperty));
}

std::optional<ExcelContext> AttachExcel(ExcelUse use, bool openAfterExport) {
  ExcelContext context;
  automation::ObjectSource* objects = AutomationObjects();
  if (objects) {
    try {
      context.application = objects->activeObject(kProgId);
      context.wasRunning = true;
    } catch (const AutomationError&) {
      // A failure of activeObject is taken to mean that nothing is running; an instance is started
      // and wasRunning stays false.
      try {
        context.application = objects->createObject(kProgId);
      } catch (const AutomationError& e) {
        // The readers give up here with the reason; the export ends with the box below.
        if (use == ExcelUse::Read) {
          MessageInformation(kExcelFailedMessage, {e.what()});
          return std::nullopt;
        }
      }
    }
  }
  // Reached without an object when there is no source, or when starting failed for an export.
  if (!context.application) {
    MessageError(kExcelFailedMessage, {""});
    return std::nullopt;
  }
  try {
    if (use == ExcelUse::Export)
      prepareForExport(context, openAfterExport);
    else if (!context.wasRunning)
      automation::put(context.application, "Visible", false);
  } catch (const AutomationError& e) {
    MessageInformation(kExcelFailedMessage, {e.what()});
    return std::nullopt;
  }
  return context;
}

void ReleaseExcel(ExcelContext& context, bool openAfterExport) {
  const automation::Object& app = context.application;
  guarded([&] { automation::put(app, "DisplayAlerts", context.savedDisplayAlerts); });
  if (openAfterExport) {
    guarded([&] { automation::put(app, "Visible", true); });
    guarded([&] {
      if (windowState(app) == kWindowMinimized) automation::put(app, "WindowState", kWindowNormal);
    });
  } else if (!context.wasRunning) {
    guarded([&] {
      if (windowState(app) == kWindowMinimized)
        automation::put(app, "ScreenUpdating", context.savedScreenUpdating);
    });
    // Only an instance started for the exchange and not to be shown is let go here; otherwise the
    // references stay in the context.
    context.workbook.reset();
    context.application.reset();
  }
}

void CloseAfterReading(ExcelContext& context) {
  // Stays false if the visibility cannot be read, so the workbook is then closed.
  bool keepOpen = false;
  if (context.wasRunning)
    guarded([&] { keepOpen = automation::get(context.application, "Visible").asBool(); });
  if (!keepOpen) guarded([&] { automation::call(context.workbook, "Close"); });
  context.workbook.reset();
}

}  // namespace arvena::excel
