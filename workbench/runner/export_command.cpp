// arvena export: writes a drawing as a DXF file.
#include <iostream>
#include <memory>

#include "workbench/dxf/dxf_export.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/drawing_source.h"
#include "workbench/session/terminal_text.h"

namespace arvena::wb::runner {

namespace {

struct ExportArgs {
  DrawingSource source;
  std::string out;
};

// A source that cannot be opened ends the command in openSource, before the output path is used.
void runExport(const ExportArgs& args) {
  openSource(args.source);
  dxf::ExportSummary summary;
  std::string error;
  if (!dxf::exportDxfFile(args.out, summary, &error)) failCommand(args.out + ": " + error);
  // Reached only after a successful export, since failCommand does not return.
  std::cout << session::terminalText(args.out + ": " + summary.text()) << "\n";
}

}  // namespace

void addExportCommand(CLI::App& app) {
  auto args = std::make_shared<ExportArgs>();
  CLI::App* cmd = app.add_subcommand("export", "Write the drawing as a DXF file");
  addSourceOptions(*cmd, args->source);
  // Being required, the option makes parsing fail when it is absent, so runExport has no standard
  // output fallback.
  cmd->add_option("--out", args->out, "DXF file to write")->required();
  // The captured pointer keeps args alive until the callback runs.
  cmd->callback([args] { runExport(*args); });
}

}  // namespace arvena::wb::runner
