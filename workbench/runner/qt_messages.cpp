/*
 * Filters Qt's messages: filterMessage drops two fixed warnings and passes the rest to the handler
 * that was installed before it.
 */
#include "workbench/runner/qt_messages.h"

#include <QString>
#include <QtGlobal>

namespace arvena::wb::runner {

namespace {

QtMessageHandler previousHandler = nullptr;

bool isHeadlessNote(QtMsgType type, const QString& message) {
  if (type != QtWarningMsg) return false;
  return message == QLatin1String("This plugin does not support propagateSizeHints()") ||
         message.startsWith(
             QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to"));
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (isHeadlessNote(type, message)) return;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

// Call it once: a second call would store filterMessage as its own predecessor, and it would call
// itself endlessly.
void quietHeadlessQtNotes() {
  previousHandler = qInstallMessageHandler(filterMessage);
}

}  // namespace arvena::wb::runner
