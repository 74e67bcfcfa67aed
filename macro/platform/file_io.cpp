#include "macro/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace arvena::platform {

std::string lastSystemError() {
  return std::strerror(errno);
}

namespace {

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

}  // namespace

ReadStatus readWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail(error, lastSystemError());
    return ReadStatus::OpenFailed;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(error, lastSystemError());
      ::close(fd);
      return ReadStatus::ReadFailed;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(out);
  return ReadStatus::Ok;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return fail(error, lastSystemError());
  // Keep the permissions of the file being replaced, or the usual ones for a new file.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = lastSystemError();
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(error, why);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const std::string why = lastSystemError();
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(error, why);
  }
  if (::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = lastSystemError();
    ::unlink(tmp.c_str());
    return fail(error, why);
  }
  return true;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return fail(error, ec.message());
  if (!folderExists(path)) return fail(error, std::strerror(ENOTDIR));
  return true;
}

bool copyFile(const std::string& source, const std::string& target, std::string* error) {
  std::string bytes;
  if (readWholeFile(source, bytes, error) != ReadStatus::Ok) return false;
  return writeFileAtomically(target, bytes, error);
}

bool moveFile(const std::string& source, const std::string& target, std::string* error) {
  if (::rename(source.c_str(), target.c_str()) == 0) return true;
  if (errno != EXDEV) return fail(error, lastSystemError());
  if (!copyFile(source, target, error)) return false;
  return deleteFile(source, error);
}

bool deleteFile(const std::string& path, std::string* error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return fail(error, lastSystemError());
}

std::string withSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace arvena::platform
