// The file operations and the one atomic writer as the platform provides them: a failed write on a
// full or a read-only disk says why and leaves the old file whole and no temporary file behind;
// names with characters outside ASCII reach the system as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileio/atomic_write.h"
#include "macro/platform/file_io.h"
#include "platform_test_support.h"

namespace arvena::testing {
namespace {

using platform::ReadStatus;

std::string contentsOf(const std::string& path) {
  std::string bytes;
  std::string error;
  EXPECT_EQ(platform::readWholeFile(path, bytes, &error), ReadStatus::Ok) << path << ": " << error;
  return bytes;
}

// Writes bytes over old.txt in a folder on which writing fails; the message must start with the
// step and the file's name, followed by the system's reason.
void expectFailedWrite(FailingFolder::Kind kind, const std::string& bytes,
                       const std::string& step) {
  const TempFolder scratch("failing");
  const FailingFolder folder(kind, scratch);
  if (folder.path().empty()) {
    if (!FailingFolder::CanBeMade()) GTEST_SKIP() << FailingFolder::WhyNot();
    FAIL() << "the folder could not be made";
  }
  const std::string target = platform::withSeparator(folder.path()) + "old.txt";
  std::string error;
  EXPECT_FALSE(platform::writeFileAtomically(target, bytes, &error));
  EXPECT_EQ(error.rfind(step + target + ": ", 0), 0u) << error;
  EXPECT_GT(error.size(), step.size() + target.size() + 2) << error;
  EXPECT_EQ(contentsOf(target), "the old contents");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"old.txt"})
      << "a temporary file is left behind";
}

TEST(AtomicWriteOnFailingDisks, AFullDiskSaysWhyAndLeavesTheOldFileWhole) {
  expectFailedWrite(FailingFolder::Kind::Full, std::string(200000, 'n'), "cannot write ");
}

TEST(AtomicWriteOnFailingDisks, AReadOnlyFolderSaysWhyAndLeavesTheOldFileWhole) {
  expectFailedWrite(FailingFolder::Kind::ReadOnly, "new", "cannot create a temporary file beside ");
}

// Names in several scripts, with a space, as users name their folders and drawings.
const char* const kWideNames[] = {
    "Räume und Flächen", "Grundriß ÄÖÜ.ini", "Плани ΑΒΓ", "名前 図面.txt", "emoji 🏠.msg",
};

TEST(WideNames, EveryFileOperationKeepsTheName) {
  const TempFolder scratch("wide");
  for (const char* name : kWideNames) {
    SCOPED_TRACE(name);
    const std::string folder = scratch / (std::string(name) + " folder");
    std::string error;
    ASSERT_TRUE(platform::createFolder(folder, &error)) << error;
    EXPECT_TRUE(platform::folderExists(folder));
    const std::string file = platform::withSeparator(folder) + name;
    ASSERT_TRUE(platform::writeFileAtomically(file, std::string("bytes of ") + name, &error))
        << error;
    EXPECT_TRUE(platform::fileExists(file));
    EXPECT_EQ(contentsOf(file), std::string("bytes of ") + name);
    // The system lists the name exactly as it was given.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{name});
    EXPECT_TRUE(platform::fileModificationTime(file).has_value());

    const std::string copy = file + " copy";
    ASSERT_TRUE(platform::copyFile(file, copy, &error)) << error;
    const std::string moved = scratch / (std::string("moved ") + name);
    ASSERT_TRUE(platform::moveFile(copy, moved, &error)) << error;
    EXPECT_FALSE(platform::fileExists(copy));
    EXPECT_EQ(contentsOf(moved), std::string("bytes of ") + name);
    ASSERT_TRUE(platform::deleteFile(moved, &error)) << error;
    EXPECT_FALSE(platform::fileExists(moved));
    // Deleting what is already gone is no error.
    EXPECT_TRUE(platform::deleteFile(moved, &error)) << error;
  }
}

TEST(WideNames, AMissingFileIsToldApartFromOneThatCannotBeRead) {
  const TempFolder scratch("missing");
  std::string bytes = "untouched";
  std::string error;
  EXPECT_EQ(platform::readWholeFile(scratch / "Fehlt ß.txt", bytes, &error),
            ReadStatus::OpenFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(platform::readWholeFile(scratch.path(), bytes, &error), ReadStatus::ReadFailed);
  EXPECT_EQ(error, "is a folder, not a file");
  EXPECT_EQ(bytes, "untouched");
}

#ifdef _WIN32
// Windows names are UTF-16: a path that is not UTF-8 has no wide form, and guessing one would
// name another file. Every operation refuses it with a message that says so.
TEST(WideNames, APathThatIsNotUtf8IsRefusedWithAClearMessage) {
  const TempFolder scratch("invalid");
  const std::string bad = scratch / "plan\xff\xfe.adw";
  std::string error;
  EXPECT_FALSE(platform::writeFileAtomically(bad, "x", &error));
  EXPECT_EQ(error, "cannot write " + bad + ": the file name is not valid UTF-8 text");
  std::string bytes;
  EXPECT_EQ(platform::readWholeFile(bad, bytes, &error), ReadStatus::OpenFailed);
  EXPECT_EQ(error, "cannot open: the file name is not valid UTF-8 text");
  EXPECT_FALSE(platform::createFolder(bad, &error));
  EXPECT_EQ(error, "the file name is not valid UTF-8 text");
  EXPECT_FALSE(platform::deleteFile(bad, &error));
  EXPECT_EQ(error, "the file name is not valid UTF-8 text");
  EXPECT_FALSE(platform::moveFile(scratch / "a.txt", bad, &error));
  EXPECT_EQ(error, "the file name is not valid UTF-8 text");
  EXPECT_TRUE(namesIn(scratch.path()).empty());
}
#endif

}  // namespace
}  // namespace arvena::testing
