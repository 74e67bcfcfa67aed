// Answers the plug-in's modal dialogs and message boxes from a script: the dialog's controls are
// found by object name and set, checked, selected and pressed as a person would, message boxes
// get the button the script names. Every message box shown is recorded.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "contract/modal_driver.h"
#include "workbench/session/script.h"

class QDialog;
class QMessageBox;

namespace arvena::wb::session {

// One scripted answer and the script line it came from.
struct ModalStep {
  int line = 0;
  std::variant<DialogAnswer, MessageAnswer> answer;
};

struct ShownBox {
  std::string title;
  std::string text;  // line breaks as "\n"
};

// A problem met while answering: the line of the scripted answer, or 0 when no answer was
// scripted for the window.
struct DriverError {
  int line = 0;
  std::string message;
};

class ScriptedDialogDriver final : public dcal::ModalDriver {
 public:
  // Puts itself on the application object (which must exist) as the plug-in's modal driver.
  ScriptedDialogDriver();
  ~ScriptedDialogDriver();
  ScriptedDialogDriver(const ScriptedDialogDriver&) = delete;
  ScriptedDialogDriver& operator=(const ScriptedDialogDriver&) = delete;

  // Answers for the windows of the next plug-in call, in the order they will be shown.
  void queue(std::vector<ModalStep> steps);
  // Answers that no window used; cleared by the next queue().
  const std::deque<ModalStep>& unused() const { return queue_; }

  // Problems since the last takeErrors().
  std::vector<DriverError> takeErrors();

  const std::vector<ShownBox>& messages() const { return messages_; }

  int runModal(QDialog& dialog) override;

 private:
  int runDialog(QDialog& dialog, const DialogAnswer& answer, int line);
  int runMessageBox(QMessageBox& box, const MessageAnswer& answer, int line);
  void fail(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  std::deque<ModalStep> queue_;
  std::vector<DriverError> errors_;
  std::vector<ShownBox> messages_;
};

// The dialog's name as a script addresses it: its object name, else its class name without
// namespaces.
std::string dialogName(const QDialog& dialog);

// Makes sure the process has a widget application; without a display it runs off-screen.
void ensureApplication();

}  // namespace arvena::wb::session
