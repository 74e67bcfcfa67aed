#include "macro/ui/file_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "macro/ui/modal.h"

namespace arvena::ui {

std::optional<std::string> AskOpenFile(const std::string& caption, const std::string& filter,
                                       const std::string& start) {
  if (!EnsureApplication()) return std::nullopt;
  QFileDialog dialog(nullptr, QString::fromStdString(caption));
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  // Qt's own window, so that its controls can be reached by name on every platform.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::ReadOnly, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QString::fromStdString(filter));
  const QFileInfo at(QString::fromStdString(start));
  if (at.isDir()) {
    dialog.setDirectory(at.absoluteFilePath());
  } else if (!start.empty()) {
    dialog.setDirectory(at.absolutePath());
    dialog.selectFile(at.fileName());
  }
  if (auto* box = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* open = box->button(QDialogButtonBox::Open))
      open->setObjectName(QStringLiteral("btnOpen"));
  if (ShowModal(dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.front().toStdString();
}

}  // namespace arvena::ui
