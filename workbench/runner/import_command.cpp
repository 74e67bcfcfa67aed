// arvena import: reads a DXF plan and writes it as a drawing file.
#include <iostream>
#include <memory>

#include "workbench/dxf/dxf_import.h"
#include "workbench/files/drawing_file.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/drawing_source.h"

namespace arvena::wb::runner {

namespace {

struct ImportArgs {
  std::string dxf;
  std::string out;
};

void runImport(const ImportArgs& args) {
  // Needed because openSource would load a path without the DXF ending as a drawing file instead
  // of rejecting it.
  if (!dxf::isDxfPath(args.dxf)) failCommand(args.dxf + ": not a .dxf file");
  DrawingSource source;
  source.file = args.dxf;
  // The import report goes to standard output here, as this command writes its drawing to a file.
  openSource(source, std::cout);
  std::string error;
  // Saves the drawing that openSource left open in the host; no drawing object is passed along.
  if (!saveDrawing(args.out, &error)) failCommand(args.out + ": " + error);
}

}  // namespace

void addImportCommand(CLI::App& app) {
  auto args = std::make_shared<ImportArgs>();
  CLI::App* cmd = app.add_subcommand("import", "Read a DXF plan and write it as a drawing file");
  cmd->add_option("dxf", args->dxf, "DXF file to read")->required();
  cmd->add_option("--out", args->out, "Drawing file to write")->required();
  cmd->callback([args] { runImport(*args); });
}

}  // namespace arvena::wb::runner
