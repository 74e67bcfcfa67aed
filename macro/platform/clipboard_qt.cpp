/*
 * Moves UTF-8 text through the clipboard of the running QGuiApplication, whatever its platform,
 * and falls back to a string in the process when there is none. The failure switch affects writes
 * only.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "macro/platform/clipboard.h"

namespace arvena::platform {
namespace {

struct StandIn {
  std::string text;
  bool unavailable = false;
};

// Built on first use and shared by the functions below; it has no lock.
StandIn& standIn() {
  static StandIn s;
  return s;
}

// The cast also yields null for a missing or non-graphical application, and
// QGuiApplication::clipboard() is reached only once one exists.
QClipboard* applicationClipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

}  // namespace

bool WriteClipboardText(std::string_view text) {
  if (standIn().unavailable) return false;
  if (QClipboard* c = applicationClipboard()) {
    c->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
  }
  standIn().text = std::string(text);
  return true;
}

std::string ReadClipboardText() {
  if (QClipboard* c = applicationClipboard()) return c->text().toStdString();
  return standIn().text;
}

void SetClipboardUnavailable(bool unavailable) {
  standIn().unavailable = unavailable;
}

}  // namespace arvena::platform
