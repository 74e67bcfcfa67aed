// The one atomic writer: the new contents or the old file, never a part; nothing planted beside
// the target can redirect the write; permissions stay; a failed write says why and leaves no
// temporary file behind.
#include "fileio/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writePlain(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("arvena-fileio-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(AtomicWrite, WritesNewAndReplacesOldFiles) {
  const fs::path target = dir_ / "plan.txt";
  std::string err;
  ASSERT_TRUE(fileio::writeFileAtomically(target, "first", &err)) << err;
  EXPECT_EQ(readFile(target), "first");
  const std::string big(300000, 'x');  // more than one write call may take at once
  ASSERT_TRUE(fileio::writeFileAtomically(target, big, &err)) << err;
  EXPECT_EQ(readFile(target), big);
  ASSERT_TRUE(fileio::writeFileAtomically(target, "", &err)) << err;
  EXPECT_EQ(readFile(target), "");
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"plan.txt"});
}

TEST_F(AtomicWrite, KeepsThePermissionsOfTheReplacedFile) {
  const fs::path target = dir_ / "kept.txt";
  for (const mode_t mode : {0600, 0640, 0755, 0444}) {
    writePlain(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    std::string err;
    ASSERT_TRUE(fileio::writeFileAtomically(target, "new", &err)) << err;
    EXPECT_EQ(modeOf(target) & 07777, mode) << std::oct << mode;
    EXPECT_EQ(readFile(target), "new");
  }
  // A new file gets the usual permissions: 0666 less the umask.
  const mode_t mask = ::umask(022);
  std::string err;
  ASSERT_TRUE(fileio::writeFileAtomically(dir_ / "fresh.txt", "x", &err)) << err;
  ::umask(mask);
  EXPECT_EQ(modeOf(dir_ / "fresh.txt") & 07777, 0644u);
}

TEST_F(AtomicWrite, PlantedLinksBesideTheTargetCannotRedirectTheWrite) {
  // Links at the names a writer might pick for its temporary file, pointing at a file elsewhere.
  const fs::path victim = dir_ / "victim.txt";
  writePlain(victim, "precious");
  const fs::path target = dir_ / "plan.txt";
  const std::string pid = std::to_string(::getpid());
  const std::string names[] = {".plan.txt.tmp" + pid, "plan.txt.tmp", ".plan.txt.tmp", "plan.txt~",
                               ".plan.txt.swp"};
  for (const std::string& name : names) fs::create_symlink(victim, dir_ / name);
  std::string err;
  ASSERT_TRUE(fileio::writeFileAtomically(target, "new plan", &err)) << err;
  EXPECT_EQ(readFile(target), "new plan");
  EXPECT_EQ(readFile(victim), "precious");
  EXPECT_TRUE(S_ISREG(modeOf(target)));
}

TEST_F(AtomicWrite, ATargetThatIsALinkIsReplacedByTheNewFile) {
  const fs::path pointed = dir_ / "pointed.txt";
  writePlain(pointed, "left alone");
  const fs::path link = dir_ / "link.txt";
  fs::create_symlink(pointed, link);
  std::string err;
  ASSERT_TRUE(fileio::writeFileAtomically(link, "new", &err)) << err;
  EXPECT_TRUE(S_ISREG(modeOf(link)));
  EXPECT_EQ(readFile(link), "new");
  EXPECT_EQ(readFile(pointed), "left alone");
}

TEST_F(AtomicWrite, AFailedWriteSaysWhyAndLeavesTheOldFileWhole) {
  const fs::path target = dir_ / "old.txt";
  writePlain(target, "the old contents");
  struct Case {
    const char* what;
    fs::path path;
    std::string bytes;
    rlim_t limit;                     // file size limit while writing
    std::vector<const char*> expect;  // parts of the message
  };
  const std::string big(100000, 'n');
  const Case cases[] = {
      {"device full part way", target, big, 4096, {"cannot write", "old.txt", "File too large"}},
      {"nothing fits", target, "some bytes", 0, {"cannot write", "old.txt", "File too large"}},
      {"missing folder",
       dir_ / "no" / "such" / "x.txt",
       "x",
       RLIM_INFINITY,
       {"cannot create a temporary file", "no/such/x.txt", "No such file or directory"}},
  };
  fs::create_directories(dir_ / "blocked");
  for (const Case& c : cases) {
    std::string err;
    bool ok = true;
    {
      const FileSizeLimit limit(c.limit);
      ok = fileio::writeFileAtomically(c.path, c.bytes, &err);
    }
    EXPECT_FALSE(ok) << c.what;
    for (const char* part : c.expect)
      EXPECT_NE(err.find(part), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(readFile(target), "the old contents") << c.what;
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"blocked", "old.txt"}))
        << c.what << ": a temporary file is left behind";
  }
  // A folder standing where the file should go stays as it was.
  std::string err;
  EXPECT_FALSE(fileio::writeFileAtomically(dir_ / "blocked", "x", &err));
  EXPECT_NE(err.find("blocked"), std::string::npos) << err;
  EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_directory(dir_ / "blocked"));
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"blocked", "old.txt"}));
}

}  // namespace
}  // namespace arvena::testing
