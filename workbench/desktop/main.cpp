// arvena-workbench: the desktop window of the workbench. Loads the plug-in into a host
// installation in the person's own folders (its settings and names kept between runs) and runs it
// on the built-in sample drawing or the drawing file (or DXF plan) named on the command line.
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QMessageBox>
#include <QStatusBar>
#include <iostream>

#include "workbench/api/host_state.h"
#include "workbench/desktop/drawing_canvas.h"
#include "workbench/desktop/main_window.h"
#include "workbench/desktop/user_folders.h"
#include "workbench/desktop/workbench_host.h"
#include "workbench/session/session_folder.h"
#include "xlsxauto/excel_server.h"

namespace {

using namespace arvena::wb;

// The host clock counts days since 1899-12-30.
double hostClockNow() {
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return epoch.msecsTo(QDateTime::currentDateTime()) / 86'400'000.0;
}

int fail(const QString& message) {
  std::cerr << "arvena-workbench: " << message.toStdString() << "\n";
  // Off-screen nobody would see the box, and it would wait for ever.
  const QString platform = QGuiApplication::platformName();
  if (platform != "offscreen" && platform != "minimal")
    QMessageBox::critical(nullptr, "Arvena workbench", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("arvena-workbench");
  QCommandLineParser parser;
  parser.setApplicationDescription("The Arvena workbench: the plug-in at work on a drawing");
  parser.addHelpOption();
  parser.addPositionalArgument("file",
                               "Drawing file (.arv) or DXF plan to open (default: the "
                               "built-in sample)",
                               "[file]");
  // Qt's application takes "-plugin" (and "--plugin") for its own plug-ins, so the macro's
  // library has an option of another name.
  const QCommandLineOption pluginOption(
      "library", "Plug-in library (default: libArvena.so beside this program or in the build)",
      "path");
  const QCommandLineOption supportOption(
      "support", "Folder with Arvena.msg and Arvena.lbl (default: found above this program)",
      "folder");
  parser.addOption(pluginOption);
  parser.addOption(supportOption);
  parser.process(app);
  if (parser.positionalArguments().size() > 1) return fail("give at most one drawing file");

  desktop::UserFolders folders = desktop::prepareUserFolders();
  if (!folders.scratch->isValid()) return fail(folders.problem);
  HostSetup setup = folders.setup;
  setup.drawingName = "Untitled";
  setup.clock = hostClockNow();
  setup.clockRuns = true;
  resetHost(setup);

  std::string error;
  const std::string support = parser.value(supportOption).toStdString();
  auto library = session::installAndLoadPlugin(
      parser.value(pluginOption).toStdString(),
      support.empty() ? session::executableFolder() : std::filesystem::path(support), &error);
  if (!library) return fail(QString::fromStdString(error));

  // The spreadsheet application the plug-in finds: the stand-in over .xlsx files.
  arvena::xlsx::ExcelServer excel;
  app.setProperty(automation::kObjectSourceProperty,
                  QVariant::fromValue(static_cast<void*>(&excel)));
  desktop::WorkbenchHost host(library->main());
  desktop::MainWindow window(host);
  window.useSettingsFile(folders.settingsFile);
  const bool opened =
      parser.positionalArguments().isEmpty()
          ? host.openSample(&error)
          : host.openFile(parser.positionalArguments().front().toStdString(), &error);
  if (!opened) return fail(QString::fromStdString(error));
  if (!parser.positionalArguments().isEmpty())
    window.noteRecentFile(parser.positionalArguments().front());
  window.show();
  window.canvas()->zoomExtents();
  window.refresh();
  if (!folders.problem.isEmpty()) {
    // Said once: on the terminal, and in a box a person sees.
    std::cerr << "arvena-workbench: " << folders.problem.toStdString() << "\n";
    window.statusBar()->showMessage(folders.problem);
    const QString platform = QGuiApplication::platformName();
    if (platform != "offscreen" && platform != "minimal")
      QMessageBox::warning(&window, "Per-user folder", folders.problem);
  }
  return app.exec();
}
