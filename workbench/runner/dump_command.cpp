// arvena dump: the whole drawing as JSON, to standard output or a file.
#include <iostream>
#include <memory>

#include "fileio/atomic_write.h"
#include "workbench/files/json_dump.h"
#include "workbench/runner/commands.h"
#include "workbench/runner/drawing_source.h"

namespace arvena::wb::runner {

namespace {

// Holds the option values between parsing, which writes them, and runDump, which reads them.
struct DumpArgs {
  DrawingSource source;
  std::string out;
  // The option is worded as a negative, so leaving it out keeps the addresses; runDump inverts it.
  bool noAddresses = false;
};

void runDump(const DumpArgs& args) {
  // Uses the overload that reports to standard error, so DXF import messages do not mix with JSON
  // on standard output.
  openSource(args.source);
  files::DumpOptions options;
  options.addresses = !args.noAddresses;
  const std::string text = files::dumpDrawingText(options);
  if (args.out.empty()) {
    std::cout << text;
    return;
  }
  std::string error;
  if (!fileio::writeFileAtomically(args.out, text, &error)) failCommand(error);
}

}  // namespace

void addDumpCommand(CLI::App& app) {
  // Shared ownership keeps the values alive after this function returns: the options refer to them
  // and the callback holds a copy of the pointer.
  auto args = std::make_shared<DumpArgs>();
  CLI::App* cmd = app.add_subcommand("dump", "Write the drawing as JSON");
  addSourceOptions(*cmd, args->source);
  cmd->add_option("--out", args->out, "JSON file to write (default: standard output)");
  cmd->add_flag("--no-addresses", args->noAddresses,
                "Leave out entity, layer, vertex and attribute addresses");
  cmd->callback([args] { runDump(*args); });
}

}  // namespace arvena::wb::runner
