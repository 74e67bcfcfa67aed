#include "workbench/desktop/person_driver.h"

#include <QApplication>
#include <QDialog>
#include <QVariant>

namespace arvena::wb::desktop {

PersonDriver::PersonDriver() {
  qApp->setProperty(dcal::kModalDriverProperty,
                    QVariant::fromValue(static_cast<void*>(static_cast<dcal::ModalDriver*>(this))));
}

PersonDriver::~PersonDriver() {
  if (qApp) qApp->setProperty(dcal::kModalDriverProperty, QVariant());
}

int PersonDriver::runModal(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  return dialog.exec();
}

}  // namespace arvena::wb::desktop
