// The host folders of a benchmark: one fresh folder per process under the temporary directory,
// with a folder of its own for each of the host's folders.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "workbench/api/host_state.h"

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

}  // namespace arvena::bench
