/*
 * Sounds a single beep, preferring the host's function and falling back to the window system only
 * when that is not set.
 */
#include "macro/platform/beep.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QApplication>
#endif

#include "macro/host/host_api.h"

namespace arvena::platform {

void SystemBeep() {
  if (host().MessageBeep) {
    host().MessageBeep(0);
    return;
  }
#ifdef _WIN32
  ::MessageBeep(MB_OK);
#else
  // A plain QCoreApplication fails the cast and stays silent.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
#endif
}

}  // namespace arvena::platform
