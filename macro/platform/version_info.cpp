/*
 * Reads version numbers from the version resources of loaded modules on Windows; elsewhere the
 * library's version is a build-time constant and the host's is reported as unavailable. On Windows
 * a module handle leads to a file path, the path to a version block, and queries into that block
 * to the values. The pointers those queries return point into the block, so it must stay alive and
 * unchanged while they are used.
 */
#include "macro/platform/version_info.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <vector>
#endif

#ifndef ARVENA_FILE_VERSION
#error "ARVENA_FILE_VERSION must give the library's version as four numbers"
#endif

namespace arvena::platform {

#ifdef _WIN32

namespace {

// The module this code is part of (the plug-in library, not the host executable).
HMODULE ownModule() {
  HMODULE m = nullptr;
  // The function's own address identifies the module that contains it. The reference count is not
  // raised, so the handle must not be freed.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ownModule), &m);
  return m;
}

// A null handle means the executable of the process. An empty result means the path could not be
// read.
std::wstring modulePath(HMODULE m) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(m, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A path that does not fit is cut and n equals the buffer size, so only a smaller n proves it
    // complete; otherwise the buffer doubles, from 260 to 520 and on.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool versionBlock(const std::wstring& path, std::vector<unsigned char>& block) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) return false;
  block.resize(size);
  return GetFileVersionInfoW(path.c_str(), 0, size, block.data()) != 0;
}

std::string narrow(const wchar_t* w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::string ownFileVersion() {
  std::vector<unsigned char> block;
  if (!versionBlock(modulePath(ownModule()), block)) return {};
  // The first translation (language, code page) selects the string table holding FileVersion.
  struct Translation {
    WORD language, codePage;
  };
  Translation* tr = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr),
                      &len) ||
      len < sizeof(Translation))
    return {};
  wchar_t query[64];
  // Both numbers are written as four hex digits: language 0x0409 with code page 0x04B0 selects the
  // table "040904b0".
  std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", tr->language, tr->codePage);
  wchar_t* value = nullptr;
  if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &len) || len == 0)
    return {};
  return narrow(value);
}

bool mainModuleFileVersion(FileVersion& version) {
  std::vector<unsigned char> block;
  if (!versionBlock(modulePath(nullptr), block)) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &len) ||
      len < sizeof(VS_FIXEDFILEINFO))
    return false;
  // Each 32-bit field packs two numbers, the higher-ranking one in the upper half: 0x00010002
  // gives major 1 and minor 2.
  version.major = HIWORD(info->dwFileVersionMS);
  version.minor = LOWORD(info->dwFileVersionMS);
  version.release = HIWORD(info->dwFileVersionLS);
  version.build = LOWORD(info->dwFileVersionLS);
  return true;
}

#else

std::string ownFileVersion() {
  return ARVENA_FILE_VERSION;
}

bool readFileVersion(const std::string&, FileVersion&) {
  return false;
}

// Executables here carry no version resource; the host reports its version through the host API.
bool mainModuleFileVersion(FileVersion&) {
  return false;
}

#endif

}  // namespace arvena::platform
