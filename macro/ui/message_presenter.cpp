/*
 * Shows message requests as modal Qt boxes and turns the button pressed into a bool. One shared
 * presenter is registered during static initialisation, and present then handles each request,
 * falling back to stderr when there is no Qt application.
 */
#include "macro/ui/message_presenter.h"

#include <QMessageBox>
#include <QString>
#include <cstdio>

#include "macro/ui/modal.h"

namespace arvena::ui {

namespace {

QtMessagePresenter& presenter() {
  // A local static is built on first use, so it exists when the initialiser below needs it, and
  // the registered pointer stays valid afterwards.
  static QtMessagePresenter p;
  return p;
}

// The library's boxes work from its first call on, before any part of the user interface has
// been asked for.
[[maybe_unused]] const bool installedAtLoad = (InstallMessagePresenter(), true);

}  // namespace

bool QtMessagePresenter::present(const MessageBoxRequest& r) {
  if (!EnsureApplication()) {
    std::fprintf(stderr, "%s: %s\n", r.title.c_str(), r.text.c_str());
    // With nobody to ask, a question gets its default answer and other kinds count as
    // acknowledged.
    return r.kind == MessageBoxKind::Question ? r.defaultAnswer : true;
  }
  QMessageBox box;
  box.setObjectName(QStringLiteral("MessageBox"));
  box.setWindowTitle(QString::fromStdString(r.title));
  box.setText(QString::fromStdString(r.text));
  switch (r.kind) {
    case MessageBoxKind::Information:
      box.setIcon(QMessageBox::NoIcon);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageBoxKind::Error:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageBoxKind::DllError:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Ok);
      box.setWindowModality(Qt::ApplicationModal);
      box.setWindowFlag(Qt::WindowStaysOnTopHint);
      break;
    case MessageBoxKind::Question:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(r.defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
      break;
  }
  const int answer = ShowModal(box);
  // Only Yes gives true; closing the box with Escape counts as No.
  if (r.kind == MessageBoxKind::Question) return answer == QMessageBox::Yes;
  return true;
}

void InstallMessagePresenter() {
  SetMessagePresenter(&presenter());
}

}  // namespace arvena::ui
