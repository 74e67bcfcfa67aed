/*
 * Opens the path first and then asks what the open descriptor is, so the kind that is checked
 * belongs to the very file that is read. The contents gather in a local string, which replaces the
 * caller's only once the end of the file is reached.
 */
#include "fileio/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace arvena::fileio {

namespace {

bool failWith(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

}  // namespace

bool readRegularFile(const std::string& path, std::string& bytes, std::string* error) {
  // Opening without blocking: a named pipe with no writer would otherwise wait here for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failWith(error, std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Kept before the close, which may set errno itself and hide the real reason.
    const int err = errno;
    ::close(fd);
    return failWith(error, std::string("cannot read: ") + std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return failWith(error, kindOf(st.st_mode));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string out;
  // The size only saves regrowth: reading goes on to the end, so a file that reports 0 bytes or
  // grows meanwhile is not cut to it.
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return failWith(error, std::string("cannot read: ") + std::strerror(err));
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(out);
  return true;
}

}  // namespace arvena::fileio
