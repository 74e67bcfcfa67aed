#include "fileio/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace arvena::fileio {

namespace {

// Tries this many random names before giving up on a folder full of clashing names.
constexpr int kNameAttempts = 100;

bool failWith(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Letters or digits in a temporary file's name after the target's.
constexpr std::size_t kSuffixLength = 12;

// Twelve letters or digits from the kernel's random source.
std::string randomSuffix() {
  static constexpr char kAlphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, kSuffixLength> raw{};
  std::size_t got = 0;
  while (got < raw.size()) {
    const ssize_t n = ::getrandom(raw.data() + got, raw.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  std::string s;
  for (const unsigned char c : raw) s += kAlphabet[c % (sizeof kAlphabet - 1)];
  return s;
}

// The permission bits the new file gets: those of the regular file it replaces, else the usual
// ones for a new file.
mode_t modeFor(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder so that the rename in it is on disk. Folders that cannot be opened for
// reading (write and search permission only) or file systems that do not flush folders are left
// as they are: the rename has happened either way.
bool flushFolder(const std::string& folder, std::string* error) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return true;
  const bool ok = ::fsync(dfd) == 0 || errno == EINVAL || errno == EROFS;
  const int err = errno;
  ::close(dfd);
  if (!ok) return failWith(error, "cannot flush the folder " + folder + " to disk", err);
  return true;
}

// What stands at the target's name decides how it is written.
enum class TargetKind {
  Replaced,  // nothing, a regular file, or a link to neither of the kinds below: rename over it
  Stream,    // a character device, a named pipe or a socket (also behind a link): written into
  Refused,   // a block device, a folder or anything else: never written
};

struct Target {
  TargetKind kind = TargetKind::Replaced;
  struct stat st {};  // of what is written into, for a stream
  std::string refusal;
};

bool isStream(mode_t mode) {
  return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

const char* refusalOf(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISBLK(mode)) return "it is a block device, which is never written";
  return "it is not a file, a character device, a named pipe or a socket";
}

Target targetAt(const std::string& path) {
  Target t;
  struct stat own {};
  if (::lstat(path.c_str(), &own) != 0 || S_ISREG(own.st_mode)) return t;
  if (S_ISLNK(own.st_mode)) {
    // A link is replaced like any other name, unless it leads to something that is written into
    // (/dev/stdout) or never written (a disk).
    struct stat led {};
    if (::stat(path.c_str(), &led) != 0 || S_ISREG(led.st_mode) || S_ISDIR(led.st_mode)) return t;
    own = led;
  }
  if (isStream(own.st_mode)) {
    t.kind = TargetKind::Stream;
    t.st = own;
    return t;
  }
  t.kind = TargetKind::Refused;
  t.refusal = refusalOf(own.st_mode);
  return t;
}

// A socket is written into as a client of the program listening on it.
int connectTo(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// Writes into a character device, a named pipe or a socket as every program that writes to
// standard output does: in place, without a temporary file (a device or pipe cannot be renamed
// over, and replacing /dev/null by a file would break the machine). What is opened must still be
// what was looked at, so that a file put there meanwhile is not written in place.
bool writeIntoStream(const std::string& path, const Target& target, std::string_view bytes,
                     std::string* error) {
  const int fd = S_ISSOCK(target.st.st_mode)
                     ? connectTo(path)
                     : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failWith(error, "cannot open " + path + " for writing", errno);
  struct stat now {};
  if (::fstat(fd, &now) != 0) {
    const int err = errno;
    ::close(fd);
    return failWith(error, "cannot write " + path, err);
  }
  const bool same = S_ISSOCK(target.st.st_mode) ||
                    (now.st_dev == target.st.st_dev && now.st_ino == target.st.st_ino &&
                     (now.st_mode & S_IFMT) == (target.st.st_mode & S_IFMT));
  if (!same) {
    ::close(fd);
    if (error) *error = "cannot write " + path + ": it was replaced while being opened";
    return false;
  }
  if (!writeAll(fd, bytes)) {
    const int err = errno;
    ::close(fd);
    return failWith(error, "cannot write " + path, err);
  }
  if (::close(fd) != 0 && errno != EINTR) return failWith(error, "cannot write " + path, errno);
  return true;
}

// Whether entry is a temporary file name this writer gives for the target name: "." + name +
// "." + twelve letters or digits + ".tmp".
bool isTemporaryOf(std::string_view entry, std::string_view name) {
  constexpr std::string_view kEnd = ".tmp";
  if (entry.size() != 1 + name.size() + 1 + kSuffixLength + kEnd.size()) return false;
  if (entry[0] != '.' || entry.substr(1, name.size()) != name || entry[1 + name.size()] != '.' ||
      !entry.ends_with(kEnd))
    return false;
  for (const char c : entry.substr(2 + name.size(), kSuffixLength))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Removes the temporary files of the target name that no running writer holds: a writer keeps an
// exclusive lock on its temporary file from just after creating it until it is renamed, so a file
// whose lock can be taken was left by a write that was killed (or lost power) half way. The name
// must still lead to the file that was locked, so that a file renamed into place meanwhile is not
// touched. Nothing here can make the write fail: what cannot be looked at is left.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  DIR* dir = ::fdopendir(dfd);
  if (!dir) {
    ::close(dfd);
    return;
  }
  while (const dirent* e = ::readdir(dir)) {
    if (!isTemporaryOf(e->d_name, name)) continue;
    const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlinkat(dfd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Creates the temporary file for path and takes its lock. A file removed between its creation
// and the lock (taken for stale by another writer's clean-up) is given up for a new name.
int createTemporary(const std::string& folder, const std::string& name, std::string& tmp) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    tmp = folder + "/." + name + "." + randomSuffix() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    struct stat st {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    const int err = errno;
    ::close(fd);
    errno = err;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string folder = folderOf(path);
  const std::string name = nameOf(path);
  if (name.empty() || name == "." || name == "..")
    return failWith(error, "cannot write " + path, EISDIR);
  const Target target = targetAt(path);
  if (target.kind == TargetKind::Refused) {
    if (error) *error = "cannot write " + path + ": " + target.refusal;
    return false;
  }
  if (target.kind == TargetKind::Stream) return writeIntoStream(path, target, bytes, error);

  std::string tmp;
  int fd = createTemporary(folder, name, tmp);
  if (fd < 0) return failWith(error, "cannot create a temporary file beside " + path, errno);
  // The lock stays with this second descriptor until the file is in place (the first one is
  // closed before the rename, to see the errors a close reports).
  const int lock = ::dup(fd);

  const auto abandon = [&](const std::string& what) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    if (lock >= 0) ::close(lock);
    return failWith(error, what, err);
  };
  if (lock < 0) return abandon("cannot hold " + tmp);
  if (::fchmod(fd, modeFor(path)) != 0) return abandon("cannot set the permissions of " + tmp);
  if (!writeAll(fd, bytes)) return abandon("cannot write " + path);
  if (::fsync(fd) != 0) return abandon("cannot flush " + path + " to disk");
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0) return abandon("cannot write " + path);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot put " + path + " in place");
  ::close(lock);
  if (!flushFolder(folder, error)) return false;
  removeStaleTemporaries(folder, name);
  return true;
}

}  // namespace arvena::fileio
