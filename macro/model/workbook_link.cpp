/*
 * Reads numbered workbook links from the drawing's system attributes and turns a raw link into
 * display text. The two functions share no state, and the reader leaves the path mark unexpanded.
 */
#include "macro/model/workbook_link.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::model {

std::optional<std::string> ReadWorkbookLink(int index) {
  if (index <= 0 || !host().atr_sysfind) return std::nullopt;
  const str12 name = dcal::make<str12>("QvzrXL" + std::to_string(index));
  attrib a{};
  if (!host().atr_sysfind(&name, &a) || a.atrtype != atr_str255) return std::nullopt;
  // Byte 0 holds the text's length and the characters start at byte 1, so no terminator is relied
  // on.
  const std::size_t length = a.v.long_val[0];
  return std::string(reinterpret_cast<const char*>(a.v.long_val + 1), length);
}

std::string ShownWorkbookLink(std::string_view link) {
  constexpr std::string_view kPathMark = "|pathxls|";
  std::string shown;
  if (link.starts_with(kPathMark)) {
    shown = "{Excel Path}";
    // Dropped before the loop, or its own bars would be spaced out too: "|pathxls|a.xls|S1" gives
    // "{Excel Path}a.xls | S1".
    link.remove_prefix(kPathMark.size());
  }
  for (char c : link) {
    if (c == '|')
      shown += " | ";
    else
      shown += c;
  }
  return shown;
}

}  // namespace arvena::model
