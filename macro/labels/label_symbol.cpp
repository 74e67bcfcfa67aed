/*
 * Turns the stored symbol path into a name ending in the file's modification time and asks the
 * host to read the symbol under it. ReadLabelSymbol passes the caller's address to the host and
 * reports failure with an error box and false.
 */
#include "macro/labels/label_symbol.h"

#include <cstdio>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_box.h"
#include "macro/model/settings.h"
#include "macro/platform/file_io.h"
#include "macro/platform/line_break.h"
#include "macro/platform/local_time.h"

namespace arvena::labels {

namespace {

constexpr std::size_t kExtensionLength = 4;

// The file's modification time in local time; the current time when it cannot be read.
std::tm fileTime(const std::string& path) {
  return platform::localTime(platform::fileModificationTime(path).value_or(std::time(nullptr)));
}

}  // namespace

std::string DatedSymbolName(std::string_view path, const std::tm& time) {
  std::string name(path);
  // A path of four characters or fewer is kept whole, so the unsigned subtraction cannot wrap.
  if (name.size() > kExtensionLength) name.resize(name.size() - kExtensionLength);
  char digits[64];
  // tm counts years from 1900 and months from 0, hence the corrections: 5 March 2024, 14:07:09
  // gives 240305140709.
  std::snprintf(digits, sizeof digits, "%02d%02d%02d%02d%02d%02d", (time.tm_year + 1900) % 100,
                time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  return name + digits;
}

bool ReadLabelSymbol(lgl_addr& symbol) {
  const std::string path = model::GetSvdStr("QvzrLbSymbol", "");
  const str255 name = dcal::make<str255>(DatedSymbolName(path, fileTime(path)));
  if (host().sym_read(&name, &symbol)) return true;
  ShowErrorBox(std::string("Error opening symbol file") + platform::kLineBreak +
               platform::kLineBreak + "Go to settings and check symbol file name is correct");
  return false;
}

}  // namespace arvena::labels
