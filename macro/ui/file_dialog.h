// Choosing an existing file to read: the file-open window, shown through the modal seam so that
// a person, a scripted driver or a test answers it alike. The window is named "OpenDialog"; its
// file name box is "fileNameEdit" and its open button "btnOpen".
#pragma once

#include <optional>
#include <string>

namespace arvena::ui {

// Asks for a file that exists, starting at start (a file, whose folder is shown and whose name is
// proposed, or a folder). filter is one entry such as "Excel Files (*.xls *.xlsx)". The chosen
// file's full path; none when the window is cancelled.
std::optional<std::string> AskOpenFile(const std::string& caption, const std::string& filter,
                                       const std::string& start);

}  // namespace arvena::ui
