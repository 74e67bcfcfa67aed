// The one way the plug-in shows a modal window. Every dialog and message box goes through
// ShowModal: on the desktop a person answers it; when the host has put a modal driver on the
// application (a scripted run, a test), the driver acts on the dialog's controls by name and
// presses its buttons instead.
#pragma once

class QDialog;

namespace arvena::ui {

// Makes sure the process has a widget application before a dialog is built; a process without a
// screen gets one that runs off-screen. False when the process already has an application that
// cannot show widgets.
bool EnsureApplication();

// Runs the dialog modally and returns what QDialog::exec returns (for a message box, the standard
// button chosen). With nobody to answer (no screen and no driver) the dialog is not run and the
// result is QDialog::Rejected.
int ShowModal(QDialog& dialog);

}  // namespace arvena::ui
