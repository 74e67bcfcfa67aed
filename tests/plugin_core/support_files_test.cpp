/*
 * Checks the line merge by itself with a table of small cases, then runs the whole installation on
 * real files in a temporary folder. Each installation test places files in the macro folder, the
 * support folder or both, calls the installer, and looks at what remains on either side. A file
 * that is not installed yet is moved; for one that is, the outcome depends on which file it is and
 * whether the contents differ. Failures must leave the waiting file in the macro folder.
 */
#include "macro/host/support_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core_test_support.h"

namespace arvena {
namespace {

namespace fs = std::filesystem;
using testing::numberedLines;
using testing::readFile;
using testing::writeFile;

// Directory iteration has no specified order, so the names are sorted to make comparisons
// repeatable.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One row of the merge table. The name becomes part of the test's name, so it must be unique and
// hold only characters that GoogleTest accepts there.
struct MergeCase {
  const char* name;
  std::vector<std::string> installed;
  std::vector<std::string> fresh;
  // Line numbers count from 1; 0, negative numbers and lines the fresh file lacks change nothing.
  std::vector<int> refreshed;
  std::vector<std::string> expected;
};

class MergeLines : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeLines, RefreshOnlyListedLines) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(MergeSupportLines(c.installed, c.fresh, c.refreshed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeLines,
    ::testing::Values(
        MergeCase{"OldWithoutCommentKeptAfterNew",
                  {"a", "user text", "c"},
                  {"A", "new", "C"},
                  {2},
                  {"a", "new // user text", "c"}},
        MergeCase{"EmptyOldReplaced", {"a", ""}, {"A", "new"}, {2}, {"a", "new"}},
        MergeCase{"OldCommentSameTextUnchanged",
                  {"x", "same  // my note"},
                  {"X", "same"},
                  {2},
                  {"x", "same  // my note"}},
        MergeCase{"OldCommentSameTextAgainstNewComment",
                  {"same // mine"},
                  {"same   // theirs"},
                  {1},
                  {"same // mine"}},
        MergeCase{"OldCommentOtherText",
                  {"old // mine"},
                  {"new // theirs"},
                  {1},
                  {"new // theirs // old // mine"}},
        MergeCase{"TrailingBlanksIgnored", {"text \t// c"}, {"text   "}, {1}, {"text \t// c"}},
        MergeCase{"InstalledPadded", {"1"}, {"a", "b", "c", "d"}, {4}, {"1", "", "", "d"}},
        MergeCase{"LineMissingInNewFileLeftAlone", {"1", "2"}, {"a"}, {2}, {"1", "2"}},
        MergeCase{"OutOfRangeNumbersIgnored", {"1"}, {"a"}, {0, -3}, {"1"}},
        MergeCase{"SecondMergeIsStable", {"new // user text"}, {"new"}, {1}, {"new // user text"}},
        MergeCase{"SameTextWithoutCommentKept", {"same"}, {"same  "}, {1}, {"same"}},
        MergeCase{"EmptyOldWithEmptyNew", {""}, {""}, {1}, {""}}),
    [](const auto& p) { return p.param.name; });

class SupportFiles : public ::testing::Test {
 protected:
  // The process id and test name keep test processes running side by side out of each other's
  // folders. Only the macro folder is created, which leaves making the support folder to the
  // installer.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("arvena-support-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left; a missing folder is
    // not an error here.
    fs::remove_all(root_);
    fs::create_directories(macro());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path macro() const { return root_ / "macros"; }
  // Two levels below the root, so the installer has to create the parent as well.
  fs::path support() const { return root_ / "support" / "mervane"; }

  // The error text is always collected but handed on only when the caller asks for it.
  bool install(std::string* error = nullptr) {
    std::string e;
    const bool ok = InstallSupportFiles(macro().string(), support().string(), &e);
    if (error) *error = e;
    return ok;
  }

  fs::path root_;
};

TEST_F(SupportFiles, NewFilesAreMovedAndTheFolderCreated) {
  writeFile(macro() / "Arvena.msg", "m\n");
  writeFile(macro() / "Arvena.lbl", "l\n");
  writeFile(macro() / "Arvena.pdf", "%PDF");
  writeFile(macro() / "Lumetta.msg", "sibling\n");
  ASSERT_TRUE(install());
  for (const char* f : {"Arvena.msg", "Arvena.lbl", "Arvena.pdf", "Lumetta.msg"}) {
    EXPECT_FALSE(fs::exists(macro() / f)) << f;
    EXPECT_TRUE(fs::exists(support() / f)) << f;
  }
  EXPECT_EQ(readFile(support() / "Arvena.lbl"), "l\n");
}

TEST_F(SupportFiles, NothingToInstallLeavesInstalledFilesAlone) {
  writeFile(support() / "Arvena.msg", "installed\n");
  ASSERT_TRUE(install());
  EXPECT_EQ(readFile(support() / "Arvena.msg"), "installed\n");
}

TEST_F(SupportFiles, IdenticalFileIsRemovedAndInstalledUntouched) {
  const std::string text = numberedLines("m", 178, "\r\n");
  writeFile(support() / "Arvena.msg", text);
  writeFile(macro() / "Arvena.msg", text);
  // Taken after the file is written and before installing: rewriting the same bytes would pass the
  // content check, and only a changed time would reveal it.
  const auto before = fs::last_write_time(support() / "Arvena.msg");
  ASSERT_TRUE(install());
  EXPECT_FALSE(fs::exists(macro() / "Arvena.msg"));
  EXPECT_EQ(readFile(support() / "Arvena.msg"), text);
  EXPECT_EQ(fs::last_write_time(support() / "Arvena.msg"), before);
}

TEST_F(SupportFiles, ChangedMessageFileRefreshesOnlyItsLines) {
  writeFile(support() / "Arvena.msg", numberedLines("user", 178, "\r\n"));
  writeFile(macro() / "Arvena.msg", numberedLines("new", 180, "\r\n"));
  ASSERT_TRUE(install());
  EXPECT_FALSE(fs::exists(macro() / "Arvena.msg"));
  const std::string merged = readFile(support() / "Arvena.msg");
  std::string expected;
  for (int n = 1; n <= 178; ++n) {
    const std::string user = "user " + std::to_string(n);
    expected +=
        (n == 97 || n == 108 || n == 132) ? "new " + std::to_string(n) + " // " + user : user;
    expected += "\r\n";
  }
  EXPECT_EQ(merged, expected);
}

TEST_F(SupportFiles, ChangedLabelFileRefreshesLines19And366) {
  writeFile(support() / "Arvena.lbl", numberedLines("user", 20, "\n"));
  writeFile(macro() / "Arvena.lbl", numberedLines("new", 366, "\n"));
  ASSERT_TRUE(install());
  const std::string merged = readFile(support() / "Arvena.lbl");
  std::string expected;
  for (int n = 1; n <= 366; ++n) {
    if (n == 19)
      expected += "new 19 // user 19";
    else if (n == 366)
      expected += "new 366";
    else if (n <= 20)
      expected += "user " + std::to_string(n);
    expected += "\n";
  }
  EXPECT_EQ(merged, expected);
}

// An installed sibling file wins even when the contents differ, and the incoming copy is still
// removed. With none installed, it is moved like the others.
TEST_F(SupportFiles, SiblingMessageFileIsNeverReplaced) {
  writeFile(support() / "Lumetta.msg", "installed\n");
  writeFile(macro() / "Lumetta.msg", "newer\n");
  ASSERT_TRUE(install());
  EXPECT_FALSE(fs::exists(macro() / "Lumetta.msg"));
  EXPECT_EQ(readFile(support() / "Lumetta.msg"), "installed\n");
}

// The document is replaced as a whole, with no merge and no trace of the old content.
TEST_F(SupportFiles, HelpDocumentIsReplaced) {
  writeFile(support() / "Arvena.pdf", "old");
  writeFile(macro() / "Arvena.pdf", "new");
  ASSERT_TRUE(install());
  EXPECT_EQ(readFile(support() / "Arvena.pdf"), "new");
}

// The installed file keeps its own spelling. Matching by exact name would leave two files side by
// side on a case-sensitive file system.
TEST_F(SupportFiles, NamesDifferingInCaseAreTheSameFile) {
  writeFile(support() / "arvena.MSG", "a\n");
  writeFile(macro() / "Arvena.msg", "a\n");
  ASSERT_TRUE(install());
  // Listed, not looked up: on a file system that ignores case a lookup finds either name.
  EXPECT_EQ(namesIn(macro()), std::vector<std::string>{});
  EXPECT_EQ(namesIn(support()), std::vector<std::string>{"arvena.MSG"});
  EXPECT_EQ(readFile(support() / "arvena.MSG"), "a\n");
}

TEST_F(SupportFiles, FailureStopsWithTheSystemTextAndLosesNothing) {
  writeFile(support() / "Arvena.lbl", "user label\n");
  writeFile(macro() / "Arvena.lbl", "new label\n");
  // A folder where the message file should be installed cannot be read or replaced.
  fs::create_directories(support() / "Arvena.msg");
  writeFile(macro() / "Arvena.msg", "new message\n");
  std::string error;
  EXPECT_FALSE(install(&error));
  // The system's own text: POSIX says what the name is, Windows refuses the access.
#ifdef _WIN32
  EXPECT_NE(error.find("denied"), std::string::npos) << error;
#else
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
#endif
  EXPECT_NE(error.find("Arvena.msg"), std::string::npos) << error;
  // The label file was merged before; the message file waits in the macro folder.
  EXPECT_EQ(readFile(support() / "Arvena.lbl"), "user label\n");
  EXPECT_EQ(readFile(macro() / "Arvena.msg"), "new message\n");
}

TEST_F(SupportFiles, SupportFolderThatCannotBeMadeIsAFailure) {
  // A regular file takes the parent's name, so the folder below it cannot be created.
  writeFile(root_ / "support", "a file where the folder belongs");
  writeFile(macro() / "Arvena.msg", "m\n");
  std::string error;
  EXPECT_FALSE(install(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readFile(macro() / "Arvena.msg"), "m\n");
}

// Each file here is its own installed copy. Treating it as an identical incoming file would delete
// the only one, so the installer must succeed without removing it.
TEST_F(SupportFiles, MacroFolderThatIsTheSupportFolderKeepsItsFiles) {
  writeFile(support() / "Arvena.msg", "m\n");
  std::string error;
  ASSERT_TRUE(InstallSupportFiles(support().string(), support().string(), &error)) << error;
  EXPECT_EQ(readFile(support() / "Arvena.msg"), "m\n");
}

}  // namespace
}  // namespace arvena
