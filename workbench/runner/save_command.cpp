// arvena save: writes a drawing file, so far of the built-in sample.
#include <memory>

#include "workbench/files/drawing_file.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/drawing_source.h"

namespace arvena::wb::runner {

namespace {

struct SaveArgs {
  DrawingSource source;
  std::string out;
};

void runSave(const SaveArgs& args) {
  openSource(args.source);
  std::string error;
  if (!saveDrawing(args.out, &error)) failCommand(error);
}

}  // namespace

void addSaveCommand(CLI::App& app) {
  auto args = std::make_shared<SaveArgs>();
  CLI::App* cmd = app.add_subcommand("save", "Write the drawing to a drawing file");
  addSourceOptions(*cmd, args->source);
  cmd->add_option("--out", args->out, "Drawing file to write")->required();
  cmd->callback([args] { runSave(*args); });
}

}  // namespace arvena::wb::runner
