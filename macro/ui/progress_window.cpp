/*
 * Wraps a QProgressDialog so that a long operation can report its steps and learn whether to stop.
 * The constructor sets the dialog up, and each Advance moves the bar, lets waiting events run and
 * reads the cancel state. Where no widget application can be had there is no dialog, and the
 * operation simply runs to its end.
 */
#include "macro/ui/progress_window.h"

#include <QApplication>
#include <QProgressDialog>

#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

constexpr int kShowAfterMs = 500;

}  // namespace

ProgressWindow::ProgressWindow(const QString& text, int total) {
  if (!EnsureApplication()) return;
  dialog_ = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, total);
  dialog_->setObjectName(QStringLiteral("TfmProgress"));
  dialog_->setWindowTitle(QStringLiteral("Arvena"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(kShowAfterMs);
  // With these two on, Qt would reset and hide the dialog as soon as the value reaches total; here
  // it stays until the destructor closes it.
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
}

ProgressWindow::~ProgressWindow() {
  if (dialog_) dialog_->close();
}

bool ProgressWindow::Advance(int done) {
  // No dialog means nobody can cancel, so the answer is to go on.
  if (!dialog_) return true;
  // A modal progress window handles the events waiting (Cancel, Escape) as its value changes.
  dialog_->setValue(done);
  QApplication::processEvents();
  return !dialog_->wasCanceled();
}

std::unique_ptr<Progress> ShowProgress(const std::string& text, int total) {
  return std::make_unique<ProgressWindow>(QString::fromStdString(text), total);
}

}  // namespace arvena::ui
