// The built runner plays scripts: exit status 0 when every step passes, 1 with the failing line
// when a step fails, 2 when the script cannot be read; outputs are written either way.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

  // Runs the runner (from the folder from, when given); returns its exit status and keeps what it
  // wrote to stderr.
  int run(const std::string& args, const fs::path& from = {}) {
    const fs::path err = dir_ / "stderr.txt";
    // Leaks inside system libraries are not ours (tests/lsan.supp names them).
    // A runner that blocks is stopped after five minutes; the Qt notes about a missing runtime
    // folder would show when XDG_RUNTIME_DIR is not set, so it is not.
    const std::string cmd =
        (from.empty() ? std::string() : "cd '" + from.string() + "' && ") +
        "QT_QPA_PLATFORM=offscreen timeout 300 env -u XDG_RUNTIME_DIR LSAN_OPTIONS=suppressions='" +
        std::string(ARVENA_SOURCE_DIR) + "/tests/lsan.supp' '" + runner_.string() + "' run " +
        args + " --plugin '" + plugin_.string() + "' 2> '" + err.string() + "'";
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

// A host folder named relative to where the runner starts is a full path for the whole run, so
// that workbooks chosen below its Excel folder are linked by the compacted path, on import and on
// export alike, however the folder is spelled.
TEST_F(RunCommand, ARelativeFolderGivesCompactedWorkbookLinks) {
  const std::string script_text =
      "S3\n"
      "F1\n"
      "dialog dlgOpenFile: set fileNameEdit rooms.xlsx; press btnOpen\n"
      "dialog TImportXL: select StringGrid1 1 2; press miTag_nbr; select StringGrid1 1 3; "
      "press miTag_hdim; select StringGrid1 1 4; press miTag_vdim; check rbFeet; "
      "select StringGrid1 3 2; press btnOK\n"
      "assert count polyline with zrArvenaPln 1\n"
      "assert setting QvzrXL1 |pathxls|rooms.xlsx|Rooms\n"
      "assert setting QvzrLastXl |pathxls|rooms.xlsx\n"
      "F3\n"
      "dialog TfExportSelect: press btnExportOther\n"
      "dialog dlgOpenFile: set fileNameEdit copy.xlsx; press btnOpen\n"
      "dialog TfmExportOptions: set cbSheets Spaces; select sgColMapping 1 1; press miTag_nbr; "
      "press btnOK\n"
      "assert setting QvzrXL2 |pathxls|copy.xlsx|Spaces\n"
      "S0\n";
  const fs::path s = script(script_text);
  for (const char* folder : {"run", "./run/", "other/../run", "run/./"}) {
    fs::remove_all(dir_ / "run");
    fs::create_directories(dir_ / "run" / "excel");
    fs::create_directories(dir_ / "other");
    const std::string put = "/usr/bin/python3 '" + std::string(ARVENA_SOURCE_DIR) +
                            "/tests/xlsx/openpyxl_tool.py' put '" +
                            (dir_ / "run" / "excel" / "rooms.xlsx").string() +
                            "' Rooms '[[1,1,\"Number\"],[2,1,101],[2,2,12],[2,3,10]]'";
    ASSERT_EQ(std::system(put.c_str()), 0) << put;
    EXPECT_EQ(run("'" + s.string() + "' --sample --folder '" + folder + "'", dir_), 0)
        << folder << ": " << stderr_;
    EXPECT_TRUE(fs::exists(dir_ / "run" / "excel" / "copy.xlsx")) << folder;
  }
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

TEST_F(RunCommand, ScriptsThatAreNotFilesAreRefusedBeforeReading) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe.session").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder.session");
  struct Case {
    fs::path script;
    const char* expect;
  };
  const Case cases[] = {{dir_ / "folder.session", "is a folder"},
                        {dir_ / "pipe.session", "is a named pipe"},
                        {"/dev/zero", "is a device"}};
  for (const Case& c : cases) {
    EXPECT_EQ(run("'" + c.script.string() + "'"), 2) << c.script;
    EXPECT_NE(stderr_.find("cannot read the script " + c.script.string() + ": " + c.expect),
              std::string::npos)
        << stderr_;
  }
}

TEST_F(RunCommand, OptionsAreCheckedBeforeAnythingIsPlayedOrWritten) {
  const fs::path s = script("F2\n");
  const fs::path saved = dir_ / "out.drawing", dump = dir_ / "out.json";
  EXPECT_EQ(run("'" + s.string() + "' --sample --save '" + saved.string() + "' --dump '" +
                dump.string() + "' --render '" + (dir_ / "out.bmp").string() + "'"),
            1);
  EXPECT_NE(stderr_.find("unknown image format"), std::string::npos) << stderr_;
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_FALSE(fs::exists(dump));
}

TEST_F(RunCommand, OutputsThatCannotBeWrittenFailTheRunAndStayAsTheyWere) {
  const fs::path s = script("F2\n");
  // A folder with something in it stands where each output should go.
  for (const char* option : {"--save", "--dump", "--render"}) {
    const fs::path blocked = dir_ / (std::string("blocked") + (option[2] == 'r' ? ".png" : ""));
    fs::create_directories(blocked / "inside");
    EXPECT_EQ(run("'" + s.string() + "' --sample " + option + " '" + blocked.string() + "'"), 1)
        << option;
    EXPECT_NE(stderr_.find(blocked.string()), std::string::npos) << option << ": " << stderr_;
    EXPECT_TRUE(fs::is_directory(blocked / "inside")) << option;
  }
}

TEST_F(RunCommand, AScriptWithAByteOrderMarkPlays) {
  const fs::path s = script("\xEF\xBB\xBF# written by an editor that marks UTF-8\nF2\nS0\n");
  EXPECT_EQ(run("'" + s.string() + "'"), 0) << stderr_;
}

TEST_F(RunCommand, HeadlessQtNotesAreQuiet) {
  // The About box is a window: showing it offscreen is what makes Qt note size hints.
  const fs::path about = fs::path(ARVENA_SOURCE_DIR) / "tests" / "sessions" / "about.session";
  EXPECT_EQ(run("'" + about.string() + "'"), 0) << stderr_;
  EXPECT_EQ(stderr_.find("propagateSizeHints"), std::string::npos) << stderr_;
  EXPECT_EQ(stderr_.find("XDG_RUNTIME_DIR"), std::string::npos) << stderr_;
}

TEST_F(RunCommand, AnInterruptedRunRemovesItsTemporaryFolder) {
  // The run's temporary folder goes into a folder of the test's own, watched until it appears.
  const fs::path tmp = dir_ / "tmp", xdg = dir_ / "xdg";
  fs::create_directories(tmp);
  fs::create_directories(xdg);
  fs::permissions(xdg, fs::perms::owner_all);
  const auto runFolders = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(tmp))
      n += e.path().filename().string().starts_with("arvena-run-") ? 1 : 0;
    return n;
  };
  std::string longScript;
  for (int i = 0; i < 400; ++i) longScript += "S9\ndialog TfmAbout: press btnOK\n";
  const fs::path s = script(longScript);
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  const std::string lsan =
      "LSAN_OPTIONS=suppressions=" + std::string(ARVENA_SOURCE_DIR) + "/tests/lsan.supp";
  for (const int sig : {SIGTERM, SIGINT}) {
    std::vector<std::string> args = {runner_.string(), "run", s.string(), "--plugin",
                                     plugin_.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {tmpdir, lsan, "QT_QPA_PLATFORM=offscreen",
                                    "XDG_RUNTIME_DIR=" + xdg.string()};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The runner starts with the default actions, whatever this test was started with.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    ASSERT_EQ(spawned, 0);
    bool appeared = false;
    for (int i = 0; i < 6000 && !appeared; ++i) {
      appeared = runFolders() > 0;
      if (!appeared) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(appeared) << "the run made no temporary folder";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was interrupted";
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(runFolders(), 0) << "the temporary folder is left after signal " << sig;
  }
}

}  // namespace
}  // namespace arvena::testing
