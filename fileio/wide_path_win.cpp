/*
 * Converts by calling the system twice, first without a buffer to learn the length, then to fill a
 * string of exactly that size. Error texts are fetched in wide form and take the same way back to
 * UTF-8.
 */
#include <windows.h>

#include "fileio/wide_path.h"

namespace arvena::fileio {

bool toWidePath(std::string_view utf8, std::wstring& wide, std::string* error) {
  wide.clear();
  // The system call fails on a length of 0, which would be reported below as invalid UTF-8.
  if (utf8.empty()) return true;
  // NUL is valid UTF-8 and would convert, but a call given c_str() stops there: "a\0b" would open
  // "a".
  if (utf8.find('\0') != std::string_view::npos) {
    if (error) *error = "the file name holds a NUL character";
    return false;
  }
  const int bytes = static_cast<int>(utf8.size());
  // Counts UTF-16 units, not characters: a two-byte letter gives one unit, a four-byte character
  // two.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), bytes, nullptr, 0);
  if (n <= 0) {
    if (error) *error = "the file name is not valid UTF-8 text";
    return false;
  }
  wide.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), bytes, wide.data(), n);
  return true;
}

std::string fromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int units = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data(), n, nullptr, nullptr);
  return out;
}

std::string systemErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  // The system allocates the text, hence the LocalFree below. Inserts such as %1 stay as they are,
  // since no arguments are passed for them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string out;
  if (n > 0 && text) out = fromWide(std::wstring_view(text, n));
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
    out.pop_back();
  if (out.empty()) out = "system error " + std::to_string(code);
  return out;
}

}  // namespace arvena::fileio
