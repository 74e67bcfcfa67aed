#include "macro/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fileio/atomic_write.h"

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
  return fileio::writeFileAtomically(path, bytes, error);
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
