// Reading a file that must be an ordinary one: folders, devices and named pipes are refused
// before anything is read (a pipe without a writer would block, /dev/zero never ends).
#include "fileio/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, ReadsFilesAndRefusesEverythingElse) {
  const fs::path dir = fs::temp_directory_path() / ("arvena-read-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string text("line one\nline two\0with a NUL", 28);
  std::ofstream(dir / "plain.txt", std::ios::binary) << text;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

  std::string bytes, err;
  ASSERT_TRUE(fileio::readRegularFile(dir / "plain.txt", bytes, &err)) << err;
  EXPECT_EQ(bytes, text);

  struct Case {
    fs::path path;
    const char* expect;
  };
  const Case cases[] = {
      {dir, "is a folder"},
      {dir / "pipe", "is a named pipe"},
      {"/dev/zero", "is a device"},
      {dir / "missing", "No such file"},
  };
  for (const Case& c : cases) {
    std::string got = "untouched";
    err.clear();
    EXPECT_FALSE(fileio::readRegularFile(c.path, got, &err)) << c.path;
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.path << ": " << err;
    EXPECT_EQ(got, "untouched") << c.path;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace arvena::testing
