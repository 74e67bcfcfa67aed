#include "macro/platform/beep.h"

#include <QApplication>

#include "macro/host/host_api.h"

namespace arvena::platform {

void SystemBeep() {
  if (host().MessageBeep) {
    host().MessageBeep(0);
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace arvena::platform
