/*
 * Chooses the folders the host works in for this run and checks that they can be used before
 * anything relies on them. prepareUserFolders tries the per-user folders one by one through usable
 * and, at the first that fails, moves the whole setup into the run's temporary folder. The
 * UserFolders it returns owns that temporary folder, so it has to outlive every use of the paths
 * inside it. proposedFolderFor is separate and works out a folder from a drawing's own path.
 */
#include "workbench/desktop/user_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "workbench/session/session_folder.h"

namespace arvena::wb::desktop {

namespace {

// Makes the folder and proves it can be written by writing a scratch file into it. Empty when
// it can be used, else why not.
QString usable(const QString& folder) {
  if (folder.isEmpty()) return "the system names no such folder";
  if (!QDir().mkpath(folder)) return "it cannot be created";
  // The probe deletes its file when it goes out of scope, so nothing is left behind in the folder.
  QTemporaryFile probe(folder + "/.write-test-XXXXXX");
  if (!probe.open()) return "it cannot be written: " + probe.errorString();
  return {};
}

std::string withSeparator(const QString& folder) {
  // cleanPath drops a trailing slash except on the root, so one is added where missing: "/a//b/"
  // becomes "/a/b/" and "/" stays as it is. Callers can append a file name directly.
  std::string s = QDir::cleanPath(folder).toStdString();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

QString documentsFolder() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A documents folder that is named but does not exist is not created; the home folder stands in
  // for it.
  if (!docs.isEmpty() && QFileInfo(docs).isDir()) return docs;
  return QDir::homePath();
}

}  // namespace

UserFolders prepareUserFolders() {
  UserFolders f;
  f.documentsFolder = documentsFolder();
  f.scratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/arvena-workbench-XXXXXX");
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const QString macros = config + "/macros";
  // The order matters: the setup below picks the support, symbols and program folders by index.
  const QString folders[] = {macros, data + "/support", data + "/symbols", data + "/program"};
  for (const QString& folder : folders) {
    if (const QString why = usable(folder); !why.isEmpty()) {
      f.problem =
          "The folder " + QDir::toNativeSeparators(folder) + " cannot be used (" + why + ").";
      // One unusable folder is enough to give up all of them, so a run never mixes per-user and
      // temporary folders for these four.
      break;
    }
  }
  if (f.problem.isEmpty()) {
    f.setup.macroDir = withSeparator(macros);
    f.setup.supportDir = withSeparator(folders[1]);
    f.setup.symbolsDir = withSeparator(folders[2]);
    f.setup.programDir = withSeparator(folders[3]);
    f.settingsFile = config + "/workbench.json";
    if (f.scratch->isValid()) {
      f.setup.tempDir = withSeparator(f.scratch->path() + "/temp");
      QDir().mkpath(f.scratch->path() + "/temp");
    } else {
      // Without a scratch folder the per-user folders still serve, and temporary files go to the
      // system's own temporary folder.
      f.setup.tempDir = withSeparator(QDir::tempPath());
    }
  } else if (f.scratch->isValid()) {
    // Everything in the temporary folder: the run works, and says that its settings go with it.
    f.setup = session::sessionFolders(f.scratch->path().toStdString(), "Untitled");
    f.settingsFile = f.scratch->path() + "/workbench.json";
    f.problem += " This run keeps its settings in the temporary folder " +
                 QDir::toNativeSeparators(f.scratch->path()) +
                 ", which is removed when the window closes.";
  } else {
    // settingsFile stays empty here; loadWindowSettings answers an empty name with the defaults.
    f.problem += " No temporary folder can be made either: " + f.scratch->errorString();
  }
  // Set after the branches so that drawings go to the documents folder in the fallback run too,
  // replacing whatever sessionFolders chose.
  f.setup.drawingsDir = withSeparator(f.documentsFolder);
  f.setup.excelDir = f.setup.drawingsDir;
  return f;
}

std::string proposedFolderFor(const std::string& drawingFile, const QString& documentsFolder) {
  if (drawingFile.empty()) return withSeparator(documentsFolder);
  // A relative file name is resolved against the current directory; "/plans/house.arv" gives
  // "/plans/".
  return withSeparator(QFileInfo(QString::fromStdString(drawingFile)).absolutePath());
}

}  // namespace arvena::wb::desktop
