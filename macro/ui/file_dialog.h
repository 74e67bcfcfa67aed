// Asking for a file: the toolkit's own file dialog (not the platform's), so that it goes through
// the modal seam like every other window and a script or test can answer it by the names of its
// controls: the file name box "fileNameEdit", the buttons "btnOpen" and "btnCancel".
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace arvena::ui {

struct FileRequest {
  QString title;
  QString filter;      // "Excel Files (*.xls *.xlsx)"
  std::string folder;  // where the dialog starts
  std::string name;    // the file name it proposes
  bool mustExist = false;
};

// The name of the file dialog as scripts address it.
inline constexpr char kFileDialogName[] = "dlgOpenFile";

// The chosen file's full path, or nothing when the dialog is cancelled.
std::optional<std::string> AskForFile(QWidget* parent, const FileRequest& request);

}  // namespace arvena::ui
