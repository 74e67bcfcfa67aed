// The runner's subcommands. Each adds itself to the command line with its options and the action
// that runs when it is chosen; main.cpp calls one add function per subcommand.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace arvena::wb::runner {

void addInfoCommand(CLI::App& app);
void addDumpCommand(CLI::App& app);
void addRenderCommand(CLI::App& app);
void addSaveCommand(CLI::App& app);
void addImportCommand(CLI::App& app);  // DXF to drawing file
void addExportCommand(CLI::App& app);  // drawing to DXF
void addRunCommand(CLI::App& app);     // session playback

// Ends the running subcommand with a message on stderr and exit status 1.
[[noreturn]] void failCommand(const std::string& message);

}  // namespace arvena::wb::runner
