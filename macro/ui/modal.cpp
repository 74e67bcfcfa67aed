/*
 * Decides who answers a modal dialog and makes sure there is a widget application to show one.
 * ShowModal first looks for a driver stored as a property of the application object, then cancels
 * at once on platforms that draw nowhere, and otherwise enters the dialog's own event loop.
 * EnsureApplication has to come before a dialog is constructed, because Qt widgets cannot exist
 * without a QApplication.
 */
#include "macro/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "contract/modal_driver.h"

namespace arvena::ui {

namespace {

// The property carries a bare void pointer, so the cast holds only if a dcal::ModalDriver pointer
// was stored in it. It is looked up afresh for each dialog, so a driver can be set or removed
// between two of them.
dcal::ModalDriver* hostDriver() {
  if (!qApp) return nullptr;
  const QVariant v = qApp->property(dcal::kModalDriverProperty);
  if (!v.isValid()) return nullptr;
  return static_cast<dcal::ModalDriver*>(v.value<void*>());
}

// Off-screen platforms draw nowhere: no person can answer a dialog there.
bool nobodyCanSee() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

}  // namespace

bool EnsureApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(qApp) != nullptr;
  // QApplication aborts the process when it finds no display, so off-screen is chosen where the
  // environment names neither a platform nor a display.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps references to argc and argv, so both are static and live as long as the
  // application.
  static int argc = 1;
  static char name[] = "Arvena";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = std::make_unique<QApplication>(argc, argv);
  return true;
}

int ShowModal(QDialog& dialog) {
  if (dcal::ModalDriver* driver = hostDriver()) return driver->runModal(dialog);
  if (nobodyCanSee()) {
    const QString name =
        dialog.windowTitle().isEmpty() ? dialog.objectName() : dialog.windowTitle();
    std::fprintf(stderr, "Arvena: no one can answer the window \"%s\"; it is cancelled\n",
                 name.toUtf8().constData());
    return QDialog::Rejected;
  }
  return dialog.exec();
}

}  // namespace arvena::ui
