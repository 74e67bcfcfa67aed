#include "macro/ui/file_dialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QPushButton>

#include "macro/ui/modal.h"

namespace arvena::ui {

std::optional<std::string> AskForFile(QWidget* parent, const FileRequest& request) {
  QFileDialog dialog(parent, QString::fromStdString(request.title),
                     QString::fromStdString(request.folder),
                     QString::fromStdString(request.filter));
  dialog.setObjectName(QString::fromLatin1(kFileDialogName));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.name.empty()) {
    dialog.selectFile(QString::fromStdString(request.name));
    // The proposal stays in the name box but not selected in the file list: a selection there
    // would stay beside a file typed afterwards, and the box would then name both.
    if (auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView")))
      if (list->selectionModel()) list->selectionModel()->clearSelection();
  }
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* open = box->button(QDialogButtonBox::Open))
      open->setObjectName(QStringLiteral("btnOpen"));
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
      cancel->setObjectName(QStringLiteral("btnCancel"));
  }
  if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> AskForFile(const FileRequest& request) {
  return AskForFile(nullptr, request);
}

}  // namespace arvena::ui
