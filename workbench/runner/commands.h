// The runner's subcommands. Each adds itself to the command line with its options and the action
// that runs when it is chosen; main.cpp calls one add function per subcommand.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "workbench/session/script_player.h"

namespace arvena::wb::runner {

void addInfoCommand(CLI::App& app);
void addDumpCommand(CLI::App& app);
void addRenderCommand(CLI::App& app);
void addSaveCommand(CLI::App& app);
void addImportCommand(CLI::App& app);  // DXF to drawing file
void addExportCommand(CLI::App& app);  // drawing to DXF
void addRunCommand(CLI::App& app);     // session playback
void addRoomsCommand(CLI::App& app);   // every room of a plan made a space

// A session played against the plug-in: the script (a file, or its text when scriptText is not
// empty), where the drawing comes from, and what is written afterwards.
struct RunArgs {
  std::string script;
  std::string scriptText;
  bool sample = false;
  std::string drawing;
  std::string plugin;
  std::string support;
  std::string folder;
  std::string save;
  std::string dump;
  std::string render;
};

// Plays the session and writes what args ask for; the drawing stays open in the host afterwards.
// A script that cannot be read or parsed, a drawing that cannot be opened and an output that
// cannot be written end the command (exit status 2 for the script, 1 otherwise); how the play
// went is the result.
session::PlayResult playSession(const RunArgs& args);

// Ends the running subcommand with a message on stderr and exit status 1.
[[noreturn]] void failCommand(const std::string& message);

}  // namespace arvena::wb::runner
