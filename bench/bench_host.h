// The host folders of a benchmark: one fresh folder per process under the temporary directory,
// with a folder of its own for each of the host's folders.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/labels/unit_format_store.h"
#include "macro/model/settings_files.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace arvena::bench {

// The folder that holds this process's host folders.
inline std::filesystem::path benchHostRoot() {
  return std::filesystem::temp_directory_path() / ("arvena-bench-" + std::to_string(::getpid()));
}

// A host setup whose folders exist and are empty; the host clock is fixed so that dated names
// come out the same in every run.
inline wb::HostSetup benchHostSetup() {
  namespace fs = std::filesystem;
  const fs::path root = benchHostRoot();
  fs::remove_all(root);
  const auto dir = [&](const char* name) {
    fs::create_directories(root / name);
    return (root / name).string() + "/";
  };
  wb::HostSetup s;
  s.macroDir = dir("macros");
  s.symbolsDir = dir("symbols");
  s.supportDir = dir("support");
  s.tempDir = dir("temp");
  s.drawingsDir = dir("drawings");
  s.programDir = dir("program");
  s.excelDir = dir("excel");
  s.clock = 46000.5;
  return s;
}

// A fresh host in fresh folders, without undo, bound to the plug-in, whose running state starts
// zeroed in locals with the shipped settings and number formats loaded.
inline void freshPluginHost(MacroLocals& locals) {
  wb::resetHost(benchHostSetup());
  gHost = wb::hostTable();
  wb::document().setUndoLimit(0);
  std::memset(static_cast<void*>(&locals), 0, sizeof locals);
  processState().locals = &locals;
  model::InitSettings("Arvena");
  labels::LoadUnitFormats();
}

}  // namespace arvena::bench
