/*
 * Implements the file operations with POSIX calls, leaving whole-file reads and atomic replacement
 * to the fileio routines. Copying is a read followed by an atomic write, and moving falls back on
 * copying and deleting when a rename cannot cross file systems. Failures found here go through
 * fail, which accepts a null error pointer and returns false so that a caller can report and
 * return in one statement.
 */
#include "macro/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fileio/atomic_write.h"
#include "fileio/read_file.h"

namespace arvena::platform {

// Reads errno, so it has to run straight after the failed call, before another library call can
// overwrite it.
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
  std::string why;
  if (fileio::readRegularFile(path, bytes, &why)) return ReadStatus::Ok;
  fail(error, why);
  // Something that is there and may be read but is no ordinary file (a folder, a device, a pipe)
  // or fails while read is told apart from a file that is missing or not permitted.
  struct stat st {};
  const bool present = ::stat(path.c_str(), &st) == 0 && ::access(path.c_str(), R_OK) == 0;
  return present ? ReadStatus::ReadFailed : ReadStatus::OpenFailed;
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
  // The return value is not used because it is also false when the folder already existed; ec and
  // the check below decide.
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
  // Only a rename across file systems continues with a copy; a missing source, for example, is
  // reported at once.
  if (errno != EXDEV) return fail(error, lastSystemError());
  if (!copyFile(source, target, error)) return false;
  // If this delete fails, the result is false although the target is already complete, and both
  // files exist.
  return deleteFile(source, error);
}

bool deleteFile(const std::string& path, std::string* error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return fail(error, lastSystemError());
}

std::optional<std::time_t> fileModificationTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtime;
}

std::string withSeparator(std::string folder) {
  // An empty folder stays empty, since a lone "/" would name the root instead of a relative path.
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace arvena::platform
