// Reading a whole regular file on Windows: the same refusals as on POSIX systems (a folder, a
// device, a pipe) with the system's calls, and the name converted to the wide form first.
#include <windows.h>

#include "fileio/read_file.h"
#include "fileio/wide_path.h"

namespace arvena::fileio {

namespace {

bool failWith(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

}  // namespace

bool readRegularFile(const std::string& path, std::string& bytes, std::string* error) {
  std::wstring wide;
  std::string why;
  if (!toWidePath(path, wide, &why)) return failWith(error, "cannot open: " + why);
  // A folder is caught before the open, because CreateFileW without FILE_FLAG_BACKUP_SEMANTICS
  // would fail on it with a mere access error.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing name would pass
  // for a folder. Such a name goes on to the open below, which reports the reason.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return failWith(error, "is a folder, not a file");
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return failWith(error, "cannot open: " + systemErrorText(GetLastError()));
  // A device or pipe name can get past the attribute test and open, so the handle itself is asked
  // before the first read.
  const DWORD type = GetFileType(file);
  if (type != FILE_TYPE_DISK) {
    CloseHandle(file);
    return failWith(error, type == FILE_TYPE_PIPE   ? "is a named pipe, not a file"
                           : type == FILE_TYPE_CHAR ? "is a device, not a file"
                                                    : "is not a regular file");
  }
  std::string out;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
    out.reserve(static_cast<std::size_t>(size.QuadPart));
  char buf[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buf, sizeof buf, &got, nullptr)) {
      // Taken before CloseHandle, which can overwrite the thread's last error.
      const DWORD err = GetLastError();
      CloseHandle(file);
      return failWith(error, "cannot read: " + systemErrorText(err));
    }
    // A successful read of 0 bytes is the end of a disk file: 150000 bytes come as 65536, 65536
    // and 18928, then 0.
    if (got == 0) break;
    out.append(buf, got);
  }
  CloseHandle(file);
  bytes = std::move(out);
  return true;
}

}  // namespace arvena::fileio
