// A fresh host for each test: an empty drawing, folders in a temporary directory, and the
// plug-in's host table bound to this process's host functions.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "macro/host/host_api.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"

namespace arvena::testing {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() /
            ("arvena-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::remove_all(root_);
    wb::HostSetup s;
    s.macroDir = dir("macros");
    s.symbolsDir = dir("symbols");
    s.supportDir = dir("support");
    s.tempDir = dir("temp");
    s.drawingsDir = dir("drawings");
    s.programDir = dir("program");
    s.excelDir = dir("excel");
    s.drawingName = "Test";
    s.clock = 46000.5;
    wb::resetHost(s);
    arvena::gHost = wb::hostTable();
  }

  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A folder under the test's temporary directory, created on first use; ends with '/'.
  std::string dir(const std::string& name) {
    auto p = root_ / name;
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }

  std::filesystem::path root_;
  static inline int counter_ = 0;
};

}  // namespace arvena::testing
