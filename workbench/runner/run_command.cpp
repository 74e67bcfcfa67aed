// arvena run: plays a session script against the plug-in on a drawing, in a host installation of
// its own, and writes the resulting drawing, its dump or a rendering when asked.
#include <unistd.h>

#include <QApplication>
#include <QVariant>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "fileio/atomic_write.h"
#include "fileio/read_file.h"
#include "workbench/api/host_state.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/json_dump.h"
#include "workbench/files/render.h"
#include "workbench/files/sample_drawing.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/interruption.h"
#include "workbench/session/dialog_driver.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/plugin_library.h"
#include "workbench/session/script_parser.h"
#include "workbench/session/script_player.h"
#include "workbench/session/session_folder.h"
#include "workbench/session/terminal_text.h"
#include "xlsxauto/excel_server.h"

namespace arvena::wb::runner {

namespace {

namespace fs = std::filesystem;
using namespace arvena::wb::session;

// Exit status of a script that cannot be read or played at all (as opposed to a failing step).
constexpr int kBadScript = 2;

// Runs start at a fixed time so that link tags and dates repeat; "clock" in the script moves it.
constexpr const char* kDefaultClock = "2026-01-01 09:00:00";

[[noreturn]] void stop(int status, const std::string& message) {
  std::cerr << terminalText(message) << "\n";
  throw CLI::RuntimeError(status);
}

std::string readScript(const std::string& path) {
  std::string text, error;
  if (!fileio::readRegularFile(path, text, &error))
    stop(kBadScript, "arvena: cannot read the script " + path + ": " + error);
  return text;
}

// A folder of its own for the run, removed afterwards unless the user named it.
class RunFolder {
 public:
  explicit RunFolder(const std::string& named) {
    if (!named.empty()) {
      // Made absolute once, here: the host's folders are full paths, as a host's are, so that
      // paths compared with them (a workbook below the Excel folder) match.
      std::error_code ec;
      path_ = fs::absolute(named, ec).lexically_normal();
      if (ec) stop(1, "arvena: cannot find the folder " + named + ": " + ec.message());
      fs::create_directories(path_, ec);
      if (ec) stop(1, "arvena: cannot make the folder " + named + ": " + ec.message());
      return;
    }
    path_ = makeTemporaryFolder((fs::temp_directory_path() / "arvena-run-XXXXXX").string());
    if (path_.empty()) stop(1, "arvena: cannot make a temporary folder");
    temporary_ = true;
  }
  ~RunFolder() {
    if (temporary_) removeTemporaryFolder();
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool temporary_ = false;
};

void openDrawing(const RunArgs& args, const fs::path& root) {
  HostSetup setup = sessionFolders(root, args.sample            ? "Sample"
                                         : args.drawing.empty() ? "Untitled"
                                                                : args.drawing);
  setup.clock = clockDays(kDefaultClock).value_or(0.0);
  resetHost(setup);
  resetMenuState();
  std::string error;
  if (args.sample) {
    if (!files::buildSampleDrawing(&error)) stop(1, "arvena: the sample drawing: " + error);
  } else if (!args.drawing.empty()) {
    if (!loadDrawing(args.drawing, &error)) stop(1, "arvena: " + args.drawing + ": " + error);
  }
}

std::unique_ptr<PluginLibrary> installAndLoad(const RunArgs& args) {
  std::string error;
  auto library = installAndLoadPlugin(
      args.plugin, args.support.empty() ? executableFolder() : fs::path(args.support), &error);
  if (!library) stop(1, "arvena: " + error);
  return library;
}

// Everything that can be found wrong with the options before a step is played or a file written.
void checkOptions(const RunArgs& args) {
  std::string error;
  if (!args.render.empty() && !files::renderableFormat(args.render, &error))
    stop(1, "arvena: " + error);
}

void writeOutputs(const RunArgs& args) {
  std::string error;
  if (!args.save.empty() && !saveDrawing(args.save, &error)) stop(1, "arvena: " + error);
  if (!args.dump.empty() &&
      !fileio::writeFileAtomically(args.dump, files::dumpDrawingText(), &error))
    stop(1, "arvena: " + error);
  if (!args.render.empty() && !files::renderToFile(args.render, files::RenderOptions{}, &error))
    stop(1, "arvena: " + error);
}

}  // namespace

PlayResult playSession(const RunArgs& args) {
  checkOptions(args);
  const ParsedScript parsed =
      parseScript(args.scriptText.empty() ? readScript(args.script) : args.scriptText);
  if (!parsed.errors.empty()) {
    for (const auto& e : parsed.errors)
      std::cerr << terminalText(args.script) << ":" << e.line << ": " << terminalText(e.message)
                << "\n";
    throw CLI::RuntimeError(kBadScript);
  }
  RunFolder folder(args.folder);
  openDrawing(args, folder.path());
  auto library = installAndLoad(args);
  ensureApplication();
  ScriptedDialogDriver driver;
  // The spreadsheet application the plug-in finds: the stand-in over .xlsx files, not running
  // until the plug-in starts it.
  xlsx::ExcelServer excel;
  qApp->setProperty(automation::kObjectSourceProperty,
                    QVariant::fromValue(static_cast<void*>(&excel)));
  PlayResult result;
  {
    PluginSession plugin(library->main());
    ScriptPlayer player(plugin, driver);
    result = player.play(parsed.script);
  }
  qApp->setProperty(automation::kObjectSourceProperty, QVariant());
  writeOutputs(args);
  return result;
}

namespace {

void runScript(const RunArgs& args) {
  const PlayResult result = playSession(args);
  if (!result.ok) stop(1, args.script + ":" + std::to_string(result.line) + ": " + result.message);
}

}  // namespace

void addRunCommand(CLI::App& app) {
  auto args = std::make_shared<RunArgs>();
  CLI::App* cmd = app.add_subcommand("run", "Play a session script against the plug-in");
  cmd->add_option("script", args->script, "Session script to play")->required();
  auto* sample = cmd->add_flag("--sample", args->sample, "Start from the built-in sample drawing");
  auto* drawing = cmd->add_option("--drawing", args->drawing, "Start from this drawing file");
  sample->excludes(drawing);
  drawing->excludes(sample);
  cmd->add_option("--plugin", args->plugin,
                  "Plug-in library (default: libArvena.so beside the runner or in the build)");
  cmd->add_option("--support", args->support,
                  "Folder with Arvena.msg and Arvena.lbl (default: found above the runner)");
  cmd->add_option("--folder", args->folder,
                  "Host folders for the run, kept afterwards (default: a temporary folder)");
  cmd->add_option("--save", args->save, "Write the resulting drawing to this file");
  cmd->add_option("--dump", args->dump, "Write the resulting drawing as JSON to this file");
  cmd->add_option("--render", args->render, "Render the resulting drawing (.png, .svg, .pdf)");
  cmd->callback([args] { runScript(*args); });
}

}  // namespace arvena::wb::runner
