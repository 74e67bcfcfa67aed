// The desktop's answer to the plug-in's modal windows: a person answers them. The plug-in shows
// every dialog and message box through its one show-modal function, which hands it to the modal
// driver the host puts on the application (contract/modal_driver.h); this driver runs it modally
// whatever platform Qt draws on, so that a person (or a GUI test clicking as one) works it. A
// dialog that was never given a size or place of its own comes up at its own size over the
// window (Qt would show it at 640 x 480 in the screen's corner).
#pragma once

#include "contract/modal_driver.h"

class QWidget;

namespace arvena::wb::desktop {

class PersonDriver final : public dcal::ModalDriver {
 public:
  // Puts itself on the application object, which must exist. Dialogs come up over `owner`.
  explicit PersonDriver(QWidget* owner = nullptr);
  ~PersonDriver();
  PersonDriver(const PersonDriver&) = delete;
  PersonDriver& operator=(const PersonDriver&) = delete;

  int runModal(QDialog& dialog) override;

  // Gives a dialog that has no size and place of its own its own size, centred over the owner
  // (kept on the owner's screen).
  static void placeOver(QDialog& dialog, const QWidget* owner);

 private:
  QWidget* owner_;
};

}  // namespace arvena::wb::desktop
