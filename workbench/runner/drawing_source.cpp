/*
 * Lets subcommands share one way of choosing and opening a drawing. addSourceOptions binds the
 * command line to a DrawingSource; once parsing has filled it, openSource resets the host and then
 * builds the sample, imports a DXF or loads a drawing file. Failures end in failCommand, which
 * does not return, so a caller that gets control back has an open drawing.
 */
#include "workbench/runner/drawing_source.h"

#include <iostream>

#include "workbench/api/host_state.h"
#include "workbench/dxf/dxf_import.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/sample_drawing.h"
#include "workbench/runner/commands.h"
#include "workbench/session/terminal_text.h"

namespace arvena::wb::runner {

// CLI11 keeps references to the fields of source, so it must outlive the parsing.
void addSourceOptions(CLI::App& command, DrawingSource& source) {
  auto* sample = command.add_flag("--sample", source.sample, "Use the built-in sample drawing");
  auto* file = command.add_option("file", source.file, "Drawing file to open");
  // This rules out giving both; giving neither is caught in openSource.
  sample->excludes(file);
  file->excludes(sample);
}

void openSource(const DrawingSource& source) {
  openSource(source, std::cerr);
}

void openSource(const DrawingSource& source, std::ostream& report) {
  // Checked before resetHost, so a missing source leaves the host untouched.
  if (!source.sample && source.file.empty()) {
    failCommand("give a drawing file or --sample");
  }
  HostSetup setup;
  setup.drawingName = source.sample ? "Sample" : source.file;
  resetHost(setup);
  std::string error;
  if (source.sample) {
    if (!files::buildSampleDrawing(&error))
      failCommand("cannot build the sample drawing: " + error);
    return;
  }
  if (dxf::isDxfPath(source.file)) {
    dxf::ImportSummary summary;
    const bool ok = dxf::importDxfFile(source.file, summary, &error);
    // Problems are written before ok is tested, so a failed import still shows what led to it.
    for (const std::string& problem : summary.problems)
      report << session::terminalText(source.file + ": " + problem) << "\n";
    if (!ok) failCommand(source.file + ": " + error);
    report << session::terminalText(source.file + ": " + summary.text()) << "\n";
    return;
  }
  if (!loadDrawing(source.file, &error)) failCommand(source.file + ": " + error);
}

std::string sourceName(const DrawingSource& source) {
  return source.sample ? std::string("sample") : source.file;
}

}  // namespace arvena::wb::runner
