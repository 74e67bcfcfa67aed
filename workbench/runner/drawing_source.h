// Where a subcommand takes its drawing from: the built-in sample or a drawing file.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace arvena::wb::runner {

struct DrawingSource {
  bool sample = false;
  std::string file;
};

// Adds "--sample" and the FILE argument, of which exactly one must be given.
void addSourceOptions(CLI::App& command, DrawingSource& source);

// Starts the host with an empty drawing and opens the source in it; a failure ends the command
// with a message that names the file and what is wrong with it. A file ending in .dxf is
// imported; what was read and left out is reported on report (standard error by default), and a
// DXF of which nothing could be read ends the command.
void openSource(const DrawingSource& source);
void openSource(const DrawingSource& source, std::ostream& report);

// A short name of the source for reports: "sample" or the file's path.
std::string sourceName(const DrawingSource& source);

}  // namespace arvena::wb::runner
