// The clipboard through the Windows clipboard calls, for a build without Qt: plain text is
// written and read as CF_UNICODETEXT.
#include <windows.h>

#include <cstring>

#include "fileio/wide_path.h"
#include "macro/platform/clipboard.h"

namespace arvena::platform {
namespace {

bool& unavailableForTests() {
  static bool unavailable = false;
  return unavailable;
}

std::wstring wideText(std::string_view text) {
  if (text.empty()) return {};
  const int bytes = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, out.data(), n);
  return out;
}

// The clipboard is held by one window at a time; another program may hold it for a moment.
bool openClipboard() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}

}  // namespace

bool WriteClipboardText(std::string_view text) {
  if (unavailableForTests()) return false;
  const std::wstring wide = wideText(text);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return false;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(p, wide.c_str(), bytes);
  GlobalUnlock(block);
  if (!openClipboard()) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  // Once placed, the block belongs to the clipboard.
  if (!placed) GlobalFree(block);
  return placed;
}

std::string ReadClipboardText() {
  if (!openClipboard()) return {};
  std::string out;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      out = fileio::fromWide(text);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return out;
}

void SetClipboardUnavailable(bool unavailable) {
  unavailableForTests() = unavailable;
}

}  // namespace arvena::platform
