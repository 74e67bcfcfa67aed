// The atomic writer on Windows: the same steps as on POSIX systems with the system's own calls.
// The temporary file is created with CREATE_NEW (never opening something already there), written,
// flushed with FlushFileBuffers and closed; it then replaces the target with ReplaceFileW, which
// keeps the replaced file's attributes and access rights as the POSIX writer keeps permission
// bits, or, for a new target, is renamed with MoveFileExW and MOVEFILE_WRITE_THROUGH so that the
// call returns only once the rename is on disk. Names are converted from UTF-8 to the system's
// wide form; a name that does not convert is refused before anything is created.
// rand_s is declared only when asked for before the C library headers.
#define _CRT_RAND_S
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "fileio/atomic_write.h"
#include "fileio/wide_path.h"

namespace arvena::fileio {

namespace {

constexpr int kNameAttempts = 100;

bool failWith(std::string* error, const std::string& what, const std::string& why) {
  if (error) *error = what + ": " + why;
  return false;
}

bool failWithCode(std::string* error, const std::string& what, DWORD code) {
  return failWith(error, what, systemErrorText(code));
}

std::size_t lastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

std::string folderOf(const std::string& path) {
  const auto at = lastSeparator(path);
  if (at == std::string::npos) return ".";
  return path.substr(0, at + 1);
}

std::string nameOf(const std::string& path) {
  const auto at = lastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Twelve letters or digits from the system's random source (rand_s draws on RtlGenRandom).
std::string randomSuffix() {
  static constexpr char kAlphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s;
  for (int i = 0; i < 12; ++i) {
    unsigned int r = 0;
    rand_s(&r);
    s += kAlphabet[r % (sizeof kAlphabet - 1)];
  }
  return s;
}

bool writeAll(HANDLE file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    done += written;
  }
  return true;
}

bool isRegularFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string name = nameOf(path);
  if (name.empty() || name == "." || name == "..")
    return failWith(error, "cannot write " + path, "the name is a folder, not a file");
  std::wstring target;
  std::string why;
  if (!toWidePath(path, target, &why)) return failWith(error, "cannot write " + path, why);

  std::string tmp;
  std::wstring wideTmp;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD code = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    tmp = folderOf(path) + "." + name + "." + randomSuffix() + ".tmp";
    if (!toWidePath(tmp, wideTmp, &why)) return failWith(error, "cannot write " + path, why);
    file = CreateFileW(wideTmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    code = GetLastError();
    if (file == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
      break;
  }
  if (file == INVALID_HANDLE_VALUE)
    return failWithCode(error, "cannot create a temporary file beside " + path, code);

  const auto abandon = [&](const std::string& what) {
    const DWORD err = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    DeleteFileW(wideTmp.c_str());
    return failWithCode(error, what, err);
  };
  if (!writeAll(file, bytes)) return abandon("cannot write " + path);
  if (!FlushFileBuffers(file)) return abandon("cannot flush " + path + " to disk");
  const HANDLE closing = file;
  file = INVALID_HANDLE_VALUE;
  if (!CloseHandle(closing)) return abandon("cannot write " + path);

  if (isRegularFile(target)) {
    if (ReplaceFileW(target.c_str(), wideTmp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr))
      return true;
    // A target that went away meanwhile is written as a new file below.
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return abandon("cannot put " + path + " in place");
  }
  if (!MoveFileExW(wideTmp.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return abandon("cannot put " + path + " in place");
  return true;
}

}  // namespace arvena::fileio
