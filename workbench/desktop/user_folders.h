// The window's host folders in the person's own locations, so that what they make outlives the
// window: the plug-in's folder (its ini file and the names file) and the window's settings under
// the application's config location, the support, symbols and program folders under its data
// location. Only scratch files go to a temporary folder of the run. When the per-user folders
// cannot be made or written, the run goes on with every folder in its temporary folder and says
// so once.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "workbench/api/host_state.h"

namespace arvena::wb::desktop {

struct UserFolders {
  HostSetup setup;          // the host's folders; drawings and excel: the documents folder
  QString settingsFile;     // the window's own settings (recent files, snapping, grid)
  QString documentsFolder;  // what exports and imports propose for the sample and new drawings
  QString problem;          // empty, or why the per-user folders are not used in this run
  std::unique_ptr<QTemporaryDir> scratch;  // the run's temporary folder, removed at the end
};

// Makes (or finds) the per-user folders under the application's config and data locations.
// Never fails as a whole: a folder that cannot be made or written gives `problem` and a run in
// the temporary folder; only a temporary folder that cannot be made either leaves `scratch`
// invalid (then `problem` says so too).
UserFolders prepareUserFolders();

// The folder a drawing's exports and imports propose: the folder of its file, or the documents
// folder when it has none (the sample, a new drawing). Ends with a separator.
std::string proposedFolderFor(const std::string& drawingFile, const QString& documentsFolder);

}  // namespace arvena::wb::desktop
