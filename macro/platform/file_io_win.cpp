// The plug-in's file operations on Windows: wide names, the system's error texts, and moves that
// copy across volumes (MOVEFILE_COPY_ALLOWED deletes the source only once the copy is complete).
#include <windows.h>

#include <system_error>

#include "fileio/atomic_write.h"
#include "fileio/read_file.h"
#include "fileio/wide_path.h"
#include "macro/platform/file_io.h"

namespace arvena::platform {

namespace {

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// A path that cannot be converted gives the same value as a missing file, so the callers need just
// one test for both.
DWORD attributesOf(const std::string& path) {
  std::wstring wide;
  if (!fileio::toWidePath(path, wide, nullptr)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(wide.c_str());
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

// The thread's last error is overwritten by later system calls, so this belongs directly after the
// call that failed.
std::string lastSystemError() {
  return fileio::systemErrorText(GetLastError());
}

ReadStatus readWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  std::string why;
  if (fileio::readRegularFile(path, bytes, &why)) return ReadStatus::Ok;
  fail(error, why);
  // Something that is there but no ordinary file, or that fails while read, is told apart from a
  // file that is missing or cannot be opened.
  const DWORD a = attributesOf(path);
  // A file that exists but could not be opened, for instance because another program holds it,
  // still has attributes and so counts as ReadFailed.
  return a != INVALID_FILE_ATTRIBUTES ? ReadStatus::ReadFailed : ReadStatus::OpenFailed;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  return fileio::writeFileAtomically(path, bytes, error);
}

bool fileExists(const std::string& path) {
  const DWORD a = attributesOf(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled out
  // before a bit is tested; otherwise a missing path would pass as a folder in folderExists.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderExists(const std::string& path) {
  const DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool createFolder(const std::string& path, std::string* error) {
  std::wstring wide;
  std::string why;
  if (!fileio::toWidePath(path, wide, &why)) return fail(error, why);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(wide), ec);
  if (ec) return fail(error, ec.message());
  // An empty ec is not taken as proof of a folder; the path is looked up again, and the text is
  // fixed because no system error belongs to this case.
  if (!folderExists(path)) return fail(error, "not a folder");
  return true;
}

bool copyFile(const std::string& source, const std::string& target, std::string* error) {
  std::string bytes;
  // The target is not touched until the source has been read completely into memory, so a failed
  // read leaves it as it was.
  if (readWholeFile(source, bytes, error) != ReadStatus::Ok) return false;
  return writeFileAtomically(target, bytes, error);
}

bool moveFile(const std::string& source, const std::string& target, std::string* error) {
  std::wstring from, to;
  std::string why;
  // The second conversion runs only if the first succeeded, so why describes the path that failed.
  if (!fileio::toWidePath(source, from, &why) || !fileio::toWidePath(target, to, &why))
    return fail(error, why);
  // The write-through flag makes the call return only after the move has reached the disk.
  if (MoveFileExW(from.c_str(), to.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
    return true;
  return fail(error, lastSystemError());
}

bool deleteFile(const std::string& path, std::string* error) {
  std::wstring wide;
  std::string why;
  if (!fileio::toWidePath(path, wide, &why)) return fail(error, why);
  if (DeleteFileW(wide.c_str())) return true;
  // Taken once, directly after the failure, so that the test and the error text use the same code.
  const DWORD code = GetLastError();
  // A missing parent folder gives the second code; in both cases there is no file left to delete.
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
  return fail(error, fileio::systemErrorText(code));
}

std::optional<std::time_t> fileModificationTime(const std::string& path) {
  std::wstring wide;
  if (!fileio::toWidePath(path, wide, nullptr)) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // FILETIME counts 100 ns steps from 1601-01-01; time_t counts seconds from 1970-01-01.
  ULARGE_INTEGER t{};
  // The two halves are joined through the union because a FILETIME need not be aligned like a
  // 64-bit integer.
  t.LowPart = data.ftLastWriteTime.dwLowDateTime;
  t.HighPart = data.ftLastWriteTime.dwHighDateTime;
  constexpr unsigned long long kEpochDifference = 116444736000000000ULL;
  // The subtraction below is unsigned and would wrap to a huge value for a time before 1970. A
  // time 25,000,000 steps after the epoch gives 2, as fractions of a second are dropped.
  if (t.QuadPart < kEpochDifference) return std::nullopt;
  return static_cast<std::time_t>((t.QuadPart - kEpochDifference) / 10000000ULL);
}

std::string withSeparator(std::string folder) {
  // Either separator is accepted at the end, so "C:/data/" is unchanged while "C:\data" gains a
  // backslash.
  if (!folder.empty() && !isSeparator(folder.back())) folder.push_back('\\');
  return folder;
}

}  // namespace arvena::platform
