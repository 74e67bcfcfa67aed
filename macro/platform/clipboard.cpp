/*
 * Moves UTF-8 text to and from the Qt clipboard, or a string kept in the process when no usable
 * window system exists. Both directions choose the target anew on each call, so text written
 * before a QGuiApplication exists is not found through the system clipboard later.
 */
#include "macro/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace arvena::platform {
namespace {

struct StandIn {
  std::string text;
  bool unavailable = false;
};

StandIn& standIn() {
  static StandIn s;
  return s;
}

// The system clipboard, when a window system is there to hold it.
QClipboard* systemClipboard() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return nullptr;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
    return nullptr;
  return QGuiApplication::clipboard();
}

}  // namespace

bool WriteClipboardText(std::string_view text) {
  // Tested before either target, so a refused write leaves the old content in place; reads ignore
  // the flag.
  if (standIn().unavailable) return false;
  if (QClipboard* c = systemClipboard()) {
    c->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
  }
  standIn().text = std::string(text);
  return true;
}

std::string ReadClipboardText() {
  if (QClipboard* c = systemClipboard()) return c->text().toStdString();
  return standIn().text;
}

void SetClipboardUnavailable(bool unavailable) {
  standIn().unavailable = unavailable;
}

}  // namespace arvena::platform
