// How a host answers the plug-in's modal dialogs on a person's behalf.
//
// The plug-in shows every modal dialog and message box through one function. When the host has
// put a driver on the application object (a dynamic property named kModalDriverProperty holding a
// ModalDriver* as void*), that function hands the dialog to the driver instead of running it for
// a person. Both sides share the process's one Qt application, so the dialog travels as a plain
// widget; no plug-in header reaches the host nor host header the plug-in.
#pragma once

class QDialog;

namespace dcal {

inline constexpr const char kModalDriverProperty[] = "arvenaModalDriver";

class ModalDriver {
 public:
  // Runs the dialog modally and answers it; returns what QDialog::exec would have returned (for
  // a message box: the standard button chosen).
  virtual int runModal(QDialog& dialog) = 0;

 protected:
  ~ModalDriver() = default;
};

}  // namespace dcal
