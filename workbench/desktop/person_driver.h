// The desktop's answer to the plug-in's modal windows: a person answers them. The plug-in shows
// every dialog and message box through its one show-modal function, which hands it to the modal
// driver the host puts on the application (contract/modal_driver.h); this driver runs it modally
// whatever platform Qt draws on, so that a person (or a GUI test clicking as one) works it.
#pragma once

#include "contract/modal_driver.h"

namespace arvena::wb::desktop {

class PersonDriver final : public dcal::ModalDriver {
 public:
  // Puts itself on the application object, which must exist.
  PersonDriver();
  ~PersonDriver();
  PersonDriver(const PersonDriver&) = delete;
  PersonDriver& operator=(const PersonDriver&) = delete;

  int runModal(QDialog& dialog) override;
};

}  // namespace arvena::wb::desktop
