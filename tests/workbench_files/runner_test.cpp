// The headless runner as a user calls it: bad arguments, missing and damaged files end with a
// message on stderr and a non-zero exit; good calls save, report, dump and render the drawing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/host_fixture.h"
#include "tests/workbench_files/drawing_builders.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/sample_plan.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;

// Runs the built runner as a child process and checks what it leaves behind: the exit status, the
// two output streams and the files it wrote. A test names its files with path(), prepares the
// input, and calls run(), which hands on to runUnder(); that builds one shell command, waits for
// it and returns a RunResult. The stdout and stderr files have fixed names, so a later run
// replaces them, while the strings in an earlier RunResult stay as they were. Tests that need a
// special drawing build it in this process through the host and save it before the runner starts.
struct RunResult {
  // An exit status lies between 0 and 255, so -1 cannot be mistaken for one; it stands for a run
  // that did not exit normally.
  int status = -1;
  std::string out;
  std::string err;
};

class RunnerTest : public HostTest {
 protected:
  std::string path(const std::string& name) { return dir("runner") + name; }

  // Makes one shell word of the text. Between single quotes the shell takes each character as it
  // is, spaces and dollar signs included, so just the single quote needs work.
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) {
      if (c == '\'') {
        // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
        // 'it'\''s', which the shell joins into one word again.
        q += "'\\''";
      } else {
        q += c;
      }
    }
    return q + "'";
  }

  // Reads the whole file byte for byte. A file that cannot be opened gives an empty string, not an
  // error, so a test that must tell the two apart checks for the file itself.
  static std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs the built runner with the arguments, offscreen, with the leak checker told about the
  // system libraries' own leaks.
  RunResult run(const std::vector<std::string>& args) { return runUnder("", args); }

  // The same after a shell prelude (limits for the run). A runner that blocks is stopped after
  // five minutes.
  RunResult runUnder(const std::string& prelude, const std::vector<std::string>& args) {
    // The prelude runs in the same shell that then becomes the runner through exec, so its limits
    // and ignored signals carry over. It is joined on as it stands and therefore has to end with
    // its own separator, such as a semicolon. When the time runs out, timeout exits with 124, so a
    // blocked runner shows as a failed status and does not hold up the tests.
    std::string cmd = prelude +
                      " QT_QPA_PLATFORM=offscreen exec timeout 300 env LSAN_OPTIONS=suppressions=" +
                      quote(std::string(ARVENA_SOURCE_DIR) + "/tests/lsan.supp") + " " +
                      quote(std::string(ARVENA_BINARY_DIR) + "/workbench/arvena");
    for (const std::string& a : args) cmd += " " + quote(a);
    // Both files are emptied at the start of each run. A file size limit set in the prelude holds
    // for them as well, since the runner writes to them itself.
    cmd += " >" + quote(path("stdout")) + " 2>" + quote(path("stderr"));
    // The parentheses give a subshell, so exec and the prelude's settings stay inside it. What
    // std::system returns is a wait status, not an exit code, and has to be unpacked before it can
    // be compared.
    const int raw = std::system(("(" + cmd + ")").c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(path("stdout"));
    r.err = slurp(path("stderr"));
    return r;
  }
};

struct BadCall {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // part of what stderr must say
};

// Each row is one call that must be refused: the status must not be 0 and stderr must contain the
// row's message. For file errors the message is the path itself, so the user learns which file was
// meant.
TEST_F(RunnerTest, BadCallsFailWithAMessage) {
  {
    // The inner blocks close the streams, which writes the buffered bytes to disk before the
    // runner reads the files.
    std::ofstream damaged(path("damaged.arv"), std::ios::binary);
    damaged << "this is not a drawing file at all";
  }
  {
    std::ofstream binary(path("binary.dxf"), std::ios::binary);
    // The zero byte is added as a std::string of length one, because a zero inside the literal
    // would end the output there and "rest" would be lost.
    binary << "AutoCAD Binary DXF\r\n\x1a" << std::string(1, '\0') << "rest";
    std::ofstream empty(path("empty.dxf"), std::ios::binary);
    empty << "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
  }
  // This folder is never created, so writing below it must fail, and the runner must name the path
  // rather than create the folder.
  const std::string missingDir = path("no/such/folder/");
  fs::create_directories(path("folder.arv"));
  // Nobody writes to this pipe. A runner that opened it for plain reading would wait until the
  // time limit, so the expected message shows that the kind of file is looked at first.
  ASSERT_EQ(::mkfifo(path("pipe.arv").c_str(), 0600), 0);
  const BadCall cases[] = {
      {"no subcommand", {}, "subcommand"},
      {"unknown subcommand", {"frobnicate"}, "subcommand"},
      {"no drawing", {"info"}, "--sample"},
      {"both sources", {"info", "--sample", path("x.arv")}, "excludes"},
      {"missing file", {"info", path("missing.arv")}, path("missing.arv")},
      {"damaged file", {"dump", path("damaged.arv")}, path("damaged.arv")},
      {"folder as drawing", {"info", path("folder.arv")}, "is a folder"},
      {"pipe as drawing", {"info", path("pipe.arv")}, "is a named pipe"},
      {"device as drawing", {"dump", "/dev/zero"}, "is a device"},
      {"render without output", {"render", "--sample"}, "--out"},
      {"unknown image format", {"render", "--sample", "--out", path("a.bmp")}, "bmp"},
      {"unwritable image", {"render", "--sample", "--out", missingDir + "a.png"}, missingDir},
      {"zero width", {"render", "--sample", "--out", path("a.png"), "--width", "0"}, "width"},
      {"short window",
       {"render", "--sample", "--out", path("a.png"), "--window", "1", "2"},
       "window"},
      {"save without output", {"save", "--sample"}, "--out"},
      {"unwritable drawing", {"save", "--sample", "--out", missingDir + "a.arv"}, missingDir},
      {"unwritable dump", {"dump", "--sample", "--out", missingDir + "a.json"}, missingDir},
      {"import without output", {"import", path("binary.dxf")}, "--out"},
      {"import of a drawing file", {"import", path("damaged.arv"), "--out", path("a.arv")}, ".dxf"},
      {"binary DXF", {"import", path("binary.dxf"), "--out", path("a.arv")}, "binary DXF"},
      {"DXF without entities", {"render", path("empty.dxf"), "--out", path("a.png")}, "no entity"},
      {"unwritable DXF", {"export", "--sample", "--out", missingDir + "a.dxf"}, missingDir},
  };
  for (const BadCall& c : cases) {
    const RunResult r = run(c.args);
    EXPECT_NE(r.status, 0) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
  }
  // Several rows name a.png or a.arv as output and are refused for another reason, such as the
  // zero width or the binary DXF. A refused call must not leave an output file behind.
  EXPECT_FALSE(fs::exists(path("a.png")));
  EXPECT_FALSE(fs::exists(path("a.arv")));
}

TEST_F(RunnerTest, SampleExportedToDxfImportsAndRendersWithTheSameEntities) {
  // The expected number comes from the plan, not from a fixed figure, so the test follows changes
  // to the sample. The one added to it below is the title text.
  const std::size_t wallLines = wb::files::wallLines(wb::files::samplePlan()).size();
  const RunResult exported = run({"export", "--sample", "--out", path("sample.dxf")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("wrote " + std::to_string(wallLines + 1) + " entities; skipped 0"),
            std::string::npos)
      << exported.out;

  const RunResult imported = run({"import", path("sample.dxf"), "--out", path("sample.arv")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("read " + std::to_string(wallLines + 1) + " entities"),
            std::string::npos)
      << imported.out;
  // The DXF is read twice over: once through the import into a drawing file and once opened
  // directly. Both ways must give the same layer and counts.
  for (const std::string& source : {path("sample.arv"), path("sample.dxf")}) {
    const RunResult info = run({"info", source});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Walls (on): " + std::to_string(wallLines) + " entities"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("text: 1"), std::string::npos) << info.out;
  }
  // The walls come back where they were: the extents of both drawings agree.
  const std::string extents = "Extents:";
  const RunResult original = run({"info", "--sample"});
  const RunResult again = run({"info", path("sample.dxf")});
  // Compares the 60 characters from "Extents:" on. If the word is missing, find gives npos and
  // substr throws, so two reports without extents cannot pass as equal.
  EXPECT_EQ(original.out.substr(original.out.find(extents)).substr(0, 60),
            again.out.substr(again.out.find(extents)).substr(0, 60));

  ASSERT_EQ(run({"render", path("sample.dxf"), "--out", path("plan.png"), "--width", "320"}).status,
            0);
  // An image that cannot be loaded has width 0, so this also shows that the file is a readable
  // picture.
  EXPECT_EQ(QImage(QString::fromStdString(path("plan.png"))).width(), 320);
}

TEST_F(RunnerTest, SavedSampleReportsDumpsAndRendersLikeTheBuiltInOne) {
  const auto& plan = wb::files::samplePlan();
  const std::size_t wallLines = wb::files::wallLines(plan).size();

  ASSERT_EQ(run({"save", "--sample", "--out", path("sample.arv")}).status, 0);
  ASSERT_TRUE(fs::exists(path("sample.arv")));

  // The built-in sample and its saved copy go through the same checks, so anything lost in saving
  // shows as a difference in the second round.
  for (const std::string& source : {std::string("--sample"), path("sample.arv")}) {
    const RunResult info = run({"info", source});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Walls (on): " + std::to_string(wallLines) + " entities"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("line: " + std::to_string(wallLines)), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("text: 1"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Spaces: 0"), std::string::npos) << info.out;
  }

  ASSERT_EQ(run({"dump", path("sample.arv"), "--out", path("sample.json")}).status, 0);
  // parse throws on malformed JSON, which fails the test before the fields are compared.
  const auto dump = nlohmann::json::parse(slurp(path("sample.json")));
  EXPECT_EQ(dump["entities"].size(), wallLines + 1);
  EXPECT_EQ(dump["layers"][0]["name"], "Walls");

  const RunResult toStdout = run({"dump", "--sample", "--no-addresses"});
  ASSERT_EQ(toStdout.status, 0);
  const auto plain = nlohmann::json::parse(toStdout.out);
  EXPECT_EQ(plain["entities"].size(), wallLines + 1);
  // The quotes belong to the search, so it looks for the JSON key and is not misled by the bare
  // word in some other text.
  EXPECT_EQ(toStdout.out.find("\"address\""), std::string::npos);

  ASSERT_EQ(
      run({"render", path("sample.arv"), "--out", path("sample.png"), "--width", "640"}).status, 0);
  const QImage image(QString::fromStdString(path("sample.png")));
  EXPECT_EQ(image.width(), 640);
  // Only the width was asked for; the height follows from the drawing, so it is merely checked not
  // to be a sliver.
  EXPECT_GT(image.height(), 100);
  for (const char* ext : {"svg", "pdf"}) {
    const std::string out = path(std::string("sample.") + ext);
    EXPECT_EQ(run({"render", "--sample", "--out", out}).status, 0) << ext;
    // file_size throws when the file does not exist, so a call that reports success without
    // writing fails here too.
    EXPECT_GT(fs::file_size(out), 100u) << ext;
  }
}

TEST_F(RunnerTest, InfoCountsPolylinesThatCarryASpaceRecord) {
  // Squares of 100 by 100 starting at the given x. The test uses 0, 200 and 400, which leaves a
  // gap of 100 between neighbours.
  const auto square = [](double x) {
    return addPolyline({{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}}, true, 1);
  };
  // Two spaces, a polyline whose attribute of that name is not a space record, and a line
  // carrying a space record.
  for (const double x : {0.0, 200.0}) {
    entity e = square(x);
    attrib a{};
    atr_init(&a, atr_str255);
    dcal::assign(a.name, "zrArvenaPln");
    ASSERT_TRUE(atr_add2ent(&e, &a));
  }
  entity other = square(400);
  attrib wrongKind{};
  atr_init(&wrongKind, atr_int);
  dcal::assign(wrongKind.name, "zrArvenaPln");
  ASSERT_TRUE(atr_add2ent(&other, &wrongKind));
  entity line = addLine({0, 0, 0}, {1, 1, 0}, 1);
  attrib onLine{};
  atr_init(&onLine, atr_str255);
  dcal::assign(onLine.name, "zrArvenaPln");
  ASSERT_TRUE(atr_add2ent(&line, &onLine));
  std::string error;
  ASSERT_TRUE(wb::saveDrawing(path("spaces.arv"), &error)) << error;

  const RunResult info = run({"info", path("spaces.arv")});
  ASSERT_EQ(info.status, 0) << info.err;
  // Four entities carry the attribute name but just two count: the square at 400 has an integer
  // attribute, and the line is no polyline. The line end in the search keeps a count such as 20
  // from matching.
  EXPECT_NE(info.out.find("Spaces: 2\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("polyline: 3"), std::string::npos) << info.out;
}

TEST_F(RunnerTest, AWindowRendersThatPartOfTheDrawing) {
  const RunResult window = run({"render", "--sample", "--out", path("part.png"), "--width", "200",
                                "--window", "0", "0", "3200", "1600"});
  ASSERT_EQ(window.status, 0) << window.err;
  const QImage image(QString::fromStdString(path("part.png")));
  EXPECT_EQ(image.width(), 200);
  // The window is 3200 by 1600, twice as wide as high, so 200 pixels of width give 200 * 1600 /
  // 3200 = 100 of height.
  EXPECT_EQ(image.height(), 100);
}

TEST_F(RunnerTest, WritesThatFailExitNonZeroAndKeepTheOldFile) {
  // Files may grow to 1024 bytes only, as on a nearly full device (the shell ignores the signal
  // that would end the runner, so its writes fail with "File too large").
  const std::string limit = "trap '' XFSZ; ulimit -f 2;";
  struct Case {
    const char* what;
    std::string file;
    // The arguments end with "--out"; the target path is added in the loops below, so the option
    // always gets its value.
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"render svg", "old.svg", {"render", "--sample", "--out"}},
      {"render pdf", "old.pdf", {"render", "--sample", "--out"}},
      {"render png", "old.png", {"render", "--sample", "--out"}},
      {"dump", "old.json", {"dump", "--sample", "--out"}},
      {"save", "old.arv", {"save", "--sample", "--out"}},
  };
  fs::create_directories(path("out"));
  for (const Case& c : cases) {
    const std::string target = path("out/") + c.file;
    {
      // The old text is far below the limit and differs from case to case, so a file that was
      // emptied, cut short or swapped shows in the comparison after the run.
      std::ofstream old(target, std::ios::binary);
      old << "the old " << c.what;
    }
    std::vector<std::string> args = c.args;
    args.push_back(target);
    const RunResult r = runUnder(limit, args);
    EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(target), std::string::npos) << c.what << ": " << r.err;
    // A runner that emptied the target before writing would fail here: the old content has to
    // survive until the new content is complete.
    EXPECT_EQ(slurp(target), std::string("the old ") + c.what);
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(path("out"))) left.push_back(e.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared with
  // the sorted list.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"old.arv", "old.json", "old.pdf", "old.png", "old.svg"}))
      << "no temporary file is left behind";
  // Without the limit the same calls write the files.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(path("out/") + c.file);
    // Shows that the limit caused the failures above and not the arguments, and that an existing
    // file may be replaced.
    EXPECT_EQ(run(args).status, 0) << c.what;
  }
}

// Every byte a terminal would act on: C0 controls other than the line ends the runner writes
// itself, DEL, the C1 controls in UTF-8, and bytes that are not UTF-8.
bool safeForATerminal(const std::string& printed) {
  for (std::size_t i = 0; i < printed.size(); ++i) {
    // char may be signed, and then 0x9B would be negative and count as less than 0x20. The cast
    // gives the byte its value from 0 to 255.
    const auto c = static_cast<unsigned char>(printed[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
    // In UTF-8 the C1 controls are 0xC2 followed by 0x80 to 0x9F. The pair C2 A0, a no-break
    // space, is just outside and passes. The length is tested first, so a final 0xC2 does not read
    // past the end.
    if (c == 0xC2 && i + 1 < printed.size() && static_cast<unsigned char>(printed[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(printed[i + 1]) <= 0x9F)
      return false;
    // As a single byte, 0x9B is the short form of ESC [ and can start a terminal command without
    // any ESC.
    if (c == 0x9B) return false;
  }
  return true;
}

// The strings are split after \x9B because a hex escape takes in each hex digit that follows:
// "\x9B1m" in one piece would read 9B1 as the number.
TEST_F(RunnerTest, TextFromFilesReachesTheTerminalWithItsControlCharactersEscaped) {
  // A layer name that would clear the screen, set the window title and end in a C1 escape.
  makeLayer(
      "Walls\x1B[2J\x1B]0;owned\x07\xC2\x9B"
      "1m\r");
  std::string error;
  ASSERT_TRUE(wb::saveDrawing(path("hostile.arv"), &error)) << error;
  const RunResult info = run({"info", path("hostile.arv")});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(safeForATerminal(info.out)) << info.out;
  EXPECT_NE(info.out.find("  Walls\\x1B[2J\\x1B]0;owned\\x07\\u009B1m\\r (on): 0 entities\n"),
            std::string::npos)
      << info.out;

  // A script whose lines carry escapes: the errors quoting them are escaped too.
  {
    std::ofstream script(path("hostile.session"), std::ios::binary);
    script << "\x1B[31mred \x9B"
              "2J\n";
  }
  const RunResult run1 = run({"run", path("hostile.session")});
  EXPECT_EQ(run1.status, 2);
  // The message must still give the script's name and line number, so escaping may not cost the
  // user the place of the error.
  EXPECT_NE(run1.err.find("hostile.session:1: "), std::string::npos) << run1.err;
  EXPECT_TRUE(safeForATerminal(run1.err)) << run1.err;
}

TEST_F(RunnerTest, ADumpToANamedPipeGoesThroughThePipe) {
  const std::string pipe = path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe for reading waits for a writer, and an ordinary open for writing waits for a
  // reader. The reader therefore runs in its own thread and is started before the runner.
  auto reader = std::async(std::launch::async, [&] {
    std::ifstream in(pipe, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  });
  const RunResult r = run({"dump", "--sample", "--out", pipe});
  // A runner that never opened the pipe leaves the reader waiting: one empty write ends it.
  if (reader.wait_for(std::chrono::seconds(1)) != std::future_status::ready)
    ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  // Fetched before the first ASSERT after the run: a failing ASSERT leaves the function, and the
  // future of std::async waits for its thread when destroyed.
  const std::string got = reader.get();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(nlohmann::json::accept(got)) << got.substr(0, 200);
  EXPECT_NE(got.find("\"Walls\""), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  // The path must still be a pipe. A runner that wrote a temporary file and renamed it over the
  // target would have replaced the pipe with a regular file.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Both the input and the output are wrong here. Which error is reported tells which check came
// first, so a bad format costs no time spent loading.
TEST_F(RunnerTest, AnUnknownImageFormatIsRefusedBeforeTheDrawingIsOpened) {
  const RunResult r = run({"render", path("missing.arv"), "--out", path("a.bmp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("unknown image format"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace arvena::testing
