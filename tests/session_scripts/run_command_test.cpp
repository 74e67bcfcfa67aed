// The built runner plays scripts: exit status 0 when every step passes, 1 with the failing line
// when a step fails, 2 when the script cannot be read; outputs are written either way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    runner_ = fs::path(ARVENA_BINARY_DIR) / "workbench" / "arvena";
    plugin_ = fs::path(ARVENA_BINARY_DIR) / "macro" / "libArvena.so";
    if (!fs::exists(runner_) || !fs::exists(plugin_))
      GTEST_SKIP() << "the runner and the plug-in library are not built";
    dir_ = fs::temp_directory_path() /
           ("arvena-run-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  fs::path script(const std::string& text) {
    const fs::path p = dir_ / "test.session";
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // Runs the runner; returns its exit status and keeps what it wrote to stderr.
  int run(const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    // Leaks inside system libraries are not ours (tests/lsan.supp names them).
    const std::string cmd = "QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions='" +
                            std::string(ARVENA_SOURCE_DIR) + "/tests/lsan.supp' '" +
                            runner_.string() + "' run " + args + " --plugin '" + plugin_.string() +
                            "' 2> '" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    stderr_ = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path runner_, plugin_, dir_;
  std::string stderr_;
  static inline int counter_ = 0;
};

TEST_F(RunCommand, PassingScriptExitsZeroAndWritesItsOutputs) {
  const fs::path s = script("F2\nassert setting QvzrInptMode 3\nS0\nassert ended\n");
  const fs::path dump = dir_ / "out.json", saved = dir_ / "out.drawing";
  EXPECT_EQ(run("'" + s.string() + "' --sample --dump '" + dump.string() + "' --save '" +
                saved.string() + "'"),
            0)
      << stderr_;
  std::ifstream in(dump);
  std::ostringstream json;
  json << in.rdbuf();
  // The mode switched in the session is in the drawing written afterwards.
  EXPECT_NE(json.str().find("QvzrInptMode"), std::string::npos);
  EXPECT_TRUE(fs::exists(saved));
}

TEST_F(RunCommand, FailingStepExitsOneNamingTheLine) {
  const fs::path s = script("# first\nF2\nassert state 2\n");
  EXPECT_EQ(run("'" + s.string() + "'"), 1);
  EXPECT_NE(stderr_.find(s.string() + ":3: state: expected \"2\", got \"1\""), std::string::npos)
      << stderr_;
}

TEST_F(RunCommand, BadScriptExitsTwoListingEveryMistake) {
  const fs::path s = script("F2\nbogus\npoint 1\n");
  EXPECT_EQ(run("'" + s.string() + "'"), 2);
  EXPECT_NE(stderr_.find(":2: unknown command \"bogus\""), std::string::npos) << stderr_;
  EXPECT_NE(stderr_.find(":3: a point is x y or x y z"), std::string::npos) << stderr_;
}

TEST_F(RunCommand, MissingScriptOrDrawingIsRefused) {
  EXPECT_EQ(run("'" + (dir_ / "none.session").string() + "'"), 2);
  EXPECT_NE(stderr_.find("cannot read the script"), std::string::npos) << stderr_;
  const fs::path s = script("assert state 1\n");
  EXPECT_EQ(run("'" + s.string() + "' --drawing '" + (dir_ / "none.drawing").string() + "'"), 1);
  EXPECT_NE(stderr_.find("none.drawing"), std::string::npos) << stderr_;
}

}  // namespace
}  // namespace arvena::testing
