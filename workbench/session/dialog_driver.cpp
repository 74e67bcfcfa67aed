/*
 * Plays scripted answers into Qt modal windows. The constructor publishes the driver on the
 * application object, and runModal takes one step from the queue for each window it is given, as
 * long as any are left. A window that fits its step goes on to runDialog or runMessageBox, which
 * post their work to the event loop before calling exec(), because exec() blocks until the window
 * closes. A window that does not fit is rejected without being shown. Problems never stop the run:
 * they collect in errors_ until takeErrors() is called.
 */
#include "workbench/session/dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <cstdlib>
#include <memory>

#include "workbench/session/control_actions.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/script_tokens.h"

namespace arvena::wb::session {

namespace {

const char* buttonName(BoxButton b) {
  switch (b) {
    case BoxButton::Ok:
      return "OK";
    case BoxButton::Cancel:
      return "Cancel";
    case BoxButton::Yes:
      return "Yes";
    case BoxButton::No:
      return "No";
  }
  return "?";
}

QMessageBox::StandardButton standardButton(BoxButton b) {
  switch (b) {
    case BoxButton::Ok:
      return QMessageBox::Ok;
    case BoxButton::Cancel:
      return QMessageBox::Cancel;
    case BoxButton::Yes:
      return QMessageBox::Yes;
    case BoxButton::No:
      return QMessageBox::No;
  }
  return QMessageBox::NoButton;
}

// The pair must be replaced first: "a\r\nb" becomes "a\nb", whereas replacing lone "\r" first
// would leave two breaks.
std::string lineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.toStdString();
}

}  // namespace

// Qt's class name carries its namespaces, so the part after the last "::" is kept: "a::b::Dlg"
// gives "Dlg".
std::string dialogName(const QDialog& dialog) {
  if (!dialog.objectName().isEmpty()) return dialog.objectName().toStdString();
  std::string cls = dialog.metaObject()->className();
  const auto colons = cls.rfind("::");
  return colons == std::string::npos ? cls : cls.substr(colons + 2);
}

void ensureApplication() {
  if (QApplication::instance()) return;
  // No screen is needed to run dialogs for a script.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps references to argc and argv, so they must live as long as it does; hence
  // the statics.
  static int argc = 1;
  static char name[] = "arvena";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = std::make_unique<QApplication>(argc, argv);
}

ScriptedDialogDriver::ScriptedDialogDriver() {
  // A void* forgets its type, so the pointer is converted to the ModalDriver base first and must
  // be cast back to exactly that type.
  qApp->setProperty(dcal::kModalDriverProperty,
                    QVariant::fromValue(static_cast<void*>(static_cast<dcal::ModalDriver*>(this))));
}

ScriptedDialogDriver::~ScriptedDialogDriver() {
  if (qApp) qApp->setProperty(dcal::kModalDriverProperty, QVariant());
}

// Replaces whatever is left from the last call, so unused() has to be read before this.
void ScriptedDialogDriver::queue(std::vector<ModalStep> steps) {
  queue_.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

std::vector<DriverError> ScriptedDialogDriver::takeErrors() {
  std::vector<DriverError> e;
  e.swap(errors_);
  return e;
}

int ScriptedDialogDriver::runModal(QDialog& dialog) {
  auto* box = qobject_cast<QMessageBox*>(&dialog);
  // Recorded before any check, so even an unanswered box is kept and messages_.back() below is
  // this box.
  if (box) messages_.push_back({box->windowTitle().toStdString(), lineBreaks(box->text())});
  if (queue_.empty()) {
    fail(0, box ? "a message box nobody answers: \"" + messages_.back().text + "\""
                : "a dialog nobody answers: " + dialogName(dialog));
    return QDialog::Rejected;
  }
  // Moved out of the queue because an action may open another window, which re-enters runModal and
  // pops the next step. A step that does not fit its window is used up too.
  const ModalStep step = std::move(queue_.front());
  queue_.pop_front();
  if (const auto* m = std::get_if<MessageAnswer>(&step.answer)) {
    if (!box) {
      fail(step.line,
           "dialog " + dialogName(dialog) + " came where the script answers a message box");
      return QDialog::Rejected;
    }
    return runMessageBox(*box, *m, step.line);
  }
  const auto& d = std::get<DialogAnswer>(step.answer);
  if (box) {
    fail(step.line, "a message box came where the script answers dialog " + d.dialog + ": \"" +
                        messages_.back().text + "\"");
    return QDialog::Rejected;
  }
  if (dialogName(dialog) != d.dialog) {
    fail(step.line, "dialog " + dialogName(dialog) + " came where the script answers " + d.dialog);
    return QDialog::Rejected;
  }
  return runDialog(dialog, d, step.line);
}

int ScriptedDialogDriver::runDialog(QDialog& dialog, const DialogAnswer& answer, int line) {
  // The actions run inside the dialog's own modal loop, as a person's would: the dialog has been
  // shown, and a window one of the actions opens is answered by the next scripted step.
  QPointer<QDialog> guard(&dialog);
  // Posted with the dialog as context, so Qt drops the call if the dialog is destroyed first. The
  // answer is captured by reference, into the step that runModal holds while exec() runs.
  QTimer::singleShot(0, &dialog, [this, guard, &answer, line] {
    for (const auto& a : answer.actions) {
      if (!guard) return;
      // With three actions where the second closes the dialog, the third is reported here instead
      // of being applied to a hidden window.
      if (!guard->isVisible()) {
        fail(line, "dialog " + answer.dialog + " was closed before \"" + a.control + "\"");
        return;
      }
      if (a.op == DialogAction::Op::Colour) {
        // Only queued for the host's colour chooser, so it has to come before the action that
        // opens the chooser.
        menuState().colourAnswers.push_back(parseInteger(a.value).value_or(0));
        continue;
      }
      if (auto e = applyControlAction(*guard, a); !e.empty()) {
        fail(line, "dialog " + answer.dialog + ": " + e);
        guard->reject();
        return;
      }
    }
    // Without this exec() would wait forever. A dialog with no actions at all also ends here.
    if (guard && guard->isVisible()) {
      fail(line, "dialog " + answer.dialog + " is still open after its actions");
      guard->reject();
    }
  });
  return dialog.exec();
}

int ScriptedDialogDriver::runMessageBox(QMessageBox& box, const MessageAnswer& answer, int line) {
  // A missing button is found before exec(), since a box shown without its answer would never
  // close.
  QAbstractButton* b = box.button(standardButton(answer.button));
  if (!b) {
    fail(line, std::string("the message box has no ") + buttonName(answer.button) + " button: \"" +
                   lineBreaks(box.text()) + "\"");
    return QDialog::Rejected;
  }
  QPointer<QAbstractButton> target(b);
  QTimer::singleShot(0, &box, [target] {
    if (target) target->click();
  });
  return box.exec();
}

}  // namespace arvena::wb::session
