// Asking for a file: the toolkit's own file dialog (not the platform's), so that it goes through
// the modal seam like every other window and a script or test can answer it by the names of its
// controls: the file name box "fileNameEdit", the buttons "btnOpen" and "btnCancel".
#pragma once

#include <optional>
#include <string>

#include "macro/ui/dialogs.h"

class QWidget;

namespace arvena::ui {

// The name of the file dialog as scripts address it.
inline constexpr char kFileDialogName[] = "dlgOpenFile";

// The chosen file's full path, or nothing when the dialog is cancelled; the dialog belongs to
// parent.
std::optional<std::string> AskForFile(QWidget* parent, const FileRequest& request);

}  // namespace arvena::ui
