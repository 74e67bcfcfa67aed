// The one atomic writer: the new contents or the old file, never a part; nothing planted beside
// the target can redirect the write; permissions stay; a failed write says why and leaves no
// temporary file behind.
#include "fileio/atomic_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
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

ino_t inodeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_ino;
}

// Everything a reader gets from the named pipe or socket fd until the writer closes it.
std::string drain(int fd) {
  std::string got;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return got;
}

// Why device nodes cannot be tried here, or nothing when they can.
std::string whyNoDevices(const fs::path& folder) {
  if (::geteuid() != 0) return "making device nodes needs root";
  struct statvfs vfs {};
  if (::statvfs(folder.c_str(), &vfs) == 0 && (vfs.f_flag & ST_NODEV))
    return "the temporary folder's file system does not open devices (nodev)";
  return {};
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

// A killed write leaves its temporary file; the next write of the same file removes those of its
// own naming that no running writer holds, and nothing else.
TEST_F(AtomicWrite, TemporariesLeftByKilledWritesGoAtTheNextWriteOfTheSameFile) {
  const fs::path target = dir_ / "plan.txt";
  writePlain(target, "old");
  writePlain(dir_ / "victim.txt", "precious");
  const std::vector<std::string> stale = {".plan.txt.AbCdEf012345.tmp",
                                          ".plan.txt.zzzzzzzzzzzz.tmp"};
  for (const std::string& name : stale) writePlain(dir_ / name, "half a plan");
  // Names of other files or of other shapes, and things that are not files, stay.
  const std::vector<std::string> others = {
      ".other.txt.AbCdEf012345.tmp", "plan.txt.AbCdEf012345.tmp",  ".plan.txt.short.tmp",
      ".plan.txt.AbCdEf0123456.tmp", ".plan.txt.AbCdEf01234-.tmp", ".plan.txt.AbCdEf012345.tmpx",
      ".xplan.txt.AbCdEf012345.tmp"};
  for (const std::string& name : others) writePlain(dir_ / name, "not ours");
  fs::create_symlink(dir_ / "victim.txt", dir_ / ".plan.txt.LinkLinkLink.tmp");
  fs::create_directory(dir_ / ".plan.txt.FolderFolder.tmp");

  // A running writer: another process holding the lock on its temporary file.
  const fs::path running = dir_ / ".plan.txt.RunningWrite.tmp";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = ::open(running.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    if (::write(ready[1], held ? "y" : "n", 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(answer, 'y');

  std::string err;
  ASSERT_TRUE(fileio::writeFileAtomically(target, "new", &err)) << err;
  EXPECT_EQ(readFile(target), "new");
  std::vector<std::string> expected = others;
  for (const char* name : {".plan.txt.FolderFolder.tmp", ".plan.txt.LinkLinkLink.tmp",
                           ".plan.txt.RunningWrite.tmp", "plan.txt", "victim.txt"})
    expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(dir_), expected);
  EXPECT_EQ(readFile(dir_ / "victim.txt"), "precious");

  // Killed, the writer holds nothing any more: its file goes at the next write.
  ::kill(writer, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(fileio::writeFileAtomically(target, "newer", &err)) << err;
  expected.erase(std::find(expected.begin(), expected.end(), ".plan.txt.RunningWrite.tmp"));
  EXPECT_EQ(namesIn(dir_), expected);
  EXPECT_EQ(readFile(target), "newer");
}

// Named pipes, character devices and sockets are written into where they stand, as any program
// writing to standard output does; the node itself stays.
TEST_F(AtomicWrite, NamedPipesAndLinksToThemAreWrittenInto) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path link = dir_ / "out";
  fs::create_symlink(pipe, link);
  const std::string big(300000, 'p');  // more than a pipe holds at once
  for (const fs::path& target : {pipe, link}) {
    SCOPED_TRACE(target);
    auto reader = std::async(std::launch::async,
                             [&] { return drain(::open(pipe.c_str(), O_RDONLY | O_CLOEXEC)); });
    std::string err;
    EXPECT_TRUE(fileio::writeFileAtomically(target, big, &err)) << err;
    EXPECT_EQ(reader.get(), big);
    EXPECT_TRUE(S_ISFIFO(modeOf(pipe)));
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"out", "pipe"}));
  }
}

TEST_F(AtomicWrite, SocketsAreWrittenIntoAsAClient) {
  const fs::path path = dir_ / "sock";
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.native().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(server, 1), 0);
  auto reader =
      std::async(std::launch::async, [&] { return drain(::accept(server, nullptr, nullptr)); });
  std::string err;
  EXPECT_TRUE(fileio::writeFileAtomically(path, "to the listener", &err)) << err;
  EXPECT_EQ(reader.get(), "to the listener");
  ::close(server);
  EXPECT_TRUE(S_ISSOCK(modeOf(path)));

  // Nobody listening any more: the write fails and says why; the socket file stays.
  err.clear();
  EXPECT_FALSE(fileio::writeFileAtomically(path, "x", &err));
  EXPECT_NE(err.find("Connection refused"), std::string::npos) << err;
  EXPECT_TRUE(S_ISSOCK(modeOf(path)));
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"sock"});
}

TEST_F(AtomicWrite, DevicesAreWrittenIntoOrRefusedNeverReplaced) {
  if (const std::string why = whyNoDevices(dir_); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* name;
    mode_t kind;
    dev_t device;
    bool written;
    const char* message;  // part of the error, for a refused or failed write
  };
  // The null and full character devices and a loop block device, made here; the block device is
  // refused before it is opened.
  const Case cases[] = {
      {"null", S_IFCHR, ::makedev(1, 3), true, ""},
      {"full", S_IFCHR, ::makedev(1, 7), false, "No space left on device"},
      {"disk", S_IFBLK, ::makedev(7, 0), false, "block device"},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path node = dir_ / c.name;
    ASSERT_EQ(::mknod(node.c_str(), c.kind | 0600, c.device), 0) << std::strerror(errno);
    names.push_back(c.name);
    std::sort(names.begin(), names.end());
    const ino_t inode = inodeOf(node);
    for (const fs::path& target : {node, dir_ / "link"}) {
      fs::remove(dir_ / "link");
      fs::create_symlink(node, dir_ / "link");
      std::string err;
      EXPECT_EQ(fileio::writeFileAtomically(target, "bytes", &err), c.written) << err;
      if (!c.written) {
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find(target.string()), std::string::npos) << err;
      }
      EXPECT_EQ(modeOf(node) & S_IFMT, c.kind);
      EXPECT_EQ(inodeOf(node), inode);
      EXPECT_TRUE(S_ISLNK(modeOf(dir_ / "link")));
      fs::remove(dir_ / "link");
      EXPECT_EQ(namesIn(dir_), names) << "a temporary file is left behind";
    }
  }
}

}  // namespace
}  // namespace arvena::testing
