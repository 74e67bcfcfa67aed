/*
 * Makes the driver findable through a property on the application object, set while the driver
 * lives, and runs each dialog handed to it modally, sized and centred first if nobody placed it.
 */
#include "workbench/desktop/person_driver.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QScreen>
#include <QVariant>
#include <algorithm>

namespace arvena::wb::desktop {

namespace {

// What Qt gives a top-level widget nobody sized or placed: a dialog still showing it was laid
// out by nobody.
const QRect kUnplacedGeometry(0, 0, 640, 480);

}  // namespace

PersonDriver::PersonDriver(QWidget* owner) : owner_(owner) {
  // The inner cast fixes the address as a ModalDriver pointer, the type a reader must cast the
  // void pointer back to.
  qApp->setProperty(dcal::kModalDriverProperty,
                    QVariant::fromValue(static_cast<void*>(static_cast<dcal::ModalDriver*>(this))));
}

PersonDriver::~PersonDriver() {
  // The application object may already be gone; otherwise clearing the property leaves no dangling
  // pointer.
  if (qApp) qApp->setProperty(dcal::kModalDriverProperty, QVariant());
}

void PersonDriver::placeOver(QDialog& dialog, const QWidget* owner) {
  if (dialog.geometry() != kUnplacedGeometry) return;
  if (dialog.layout()) dialog.layout()->activate();
  dialog.resize(dialog.sizeHint().expandedTo(dialog.minimumSizeHint()));
  if (!owner) return;
  const QRect over = owner->frameGeometry();
  QRect placed(QPoint(0, 0), dialog.size());
  placed.moveCenter(over.center());
  if (const QScreen* screen = owner->screen()) {
    const QRect area = screen->availableGeometry();
    // On an area from 0 to 1919, a 600-wide dialog gets a left edge within 0 to 1319. The max
    // keeps the bounds in order, as clamp requires, when the dialog is wider than the screen.
    placed.moveLeft(std::clamp(placed.left(), area.left(),
                               std::max(area.left(), area.right() - placed.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(),
                              std::max(area.top(), area.bottom() - placed.height())));
  }
  dialog.move(placed.topLeft());
}

int PersonDriver::runModal(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  // A hidden owner counts as none, so the dialog is sized but not moved.
  placeOver(dialog, owner_ && owner_->isVisible() ? owner_ : nullptr);
  return dialog.exec();
}

}  // namespace arvena::wb::desktop
