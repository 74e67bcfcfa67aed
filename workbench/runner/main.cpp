// arvena: the headless workbench. It opens a drawing file or the built-in sample and reports on
// it, dumps it as JSON, renders it or saves it, and reads and writes DXF plans.
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "workbench/runner/commands.h"
#include "workbench/runner/interruption.h"
#include "workbench/runner/qt_messages.h"
#include "workbench/session/terminal_text.h"

namespace arvena::wb::runner {

void failCommand(const std::string& message) {
  std::cerr << "arvena: " << session::terminalText(message) << "\n";
  throw CLI::RuntimeError(1);
}

}  // namespace arvena::wb::runner

int main(int argc, char** argv) {
  arvena::wb::runner::watchInterruptions();
  arvena::wb::runner::quietHeadlessQtNotes();
  // Rendering needs fonts and dialogs need widgets, but the runner never shows a window.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt takes options of its own out of the command line (--plugin, --session, --style ...);
  // the runner's options are all its own, so Qt sees the program name only.
  int qtArgc = 1;
  QApplication qt(qtArgc, argv);

  CLI::App app{"arvena - the headless workbench"};
  app.require_subcommand(1);
  using namespace arvena::wb::runner;
  addInfoCommand(app);
  addDumpCommand(app);
  addRenderCommand(app);
  addSaveCommand(app);
  addImportCommand(app);
  addExportCommand(app);
  addRunCommand(app);
  addRoomsCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    std::cerr << "arvena: " << arvena::wb::session::terminalText(e.what()) << "\n";
    return 1;
  }
  return 0;
}
