/*
 * Keeps a drawing's sheet links and their unit sizes in numbered system attributes, and swaps the
 * host's Excel folder in workbook paths for a mark and back. The number LinkIndex returns is the
 * key to the rest: the attribute names for the link's text and for its unit size are both built
 * from it. Nothing is held in memory between calls.
 */
#include "macro/excel/workbook_links.h"

#include <cstring>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/host/host_paths.h"

namespace arvena::excel {

namespace {

constexpr std::size_t kLinkMax = 255;

std::optional<attrib> systemAttribute(const std::string& name) {
  if (!host().atr_sysfind) return std::nullopt;
  // The longest name, that of link 9999 with its "UD", has exactly 12 characters, so a larger
  // kMaxLinks would outgrow the str12.
  const str12 n = dcal::make<str12>(name);
  attrib a{};
  if (!host().atr_sysfind(&n, &a)) return std::nullopt;
  return a;
}

std::string linkName(int n) {
  return "QvzrXL" + std::to_string(n);
}

// Byte 0 holds the length and the text follows it. The view points into a, which must outlive it.
std::string_view longText(const attrib& a) {
  return {reinterpret_cast<const char*>(a.v.long_val + 1), a.v.long_val[0]};
}

bool addLink(int n, std::string_view link) {
  if (!host().atr_init || !host().atr_add2sys) return false;
  attrib a{};
  host().atr_init(&a, atr_str255);
  a.name = dcal::make<str12>(linkName(n));
  // The length has a single byte, so the link must already be cut to kLinkMax, as LinkIndex does.
  a.v.long_val[0] = static_cast<std::uint8_t>(link.size());
  std::memcpy(a.v.long_val + 1, link.data(), link.size());
  return host().atr_add2sys(&a);
}

std::string excelFolder() {
  return HostPath(path_excel);
}

}  // namespace

std::optional<std::string> ReadWorkbookLink(int link) {
  if (link <= 0) return std::nullopt;
  const auto a = systemAttribute(linkName(link));
  if (!a || a->atrtype != atr_str255) return std::nullopt;
  return std::string(longText(*a));
}

std::string ShownWorkbookLink(std::string_view link) {
  std::string shown;
  if (link.starts_with(kExcelFolderMark)) {
    shown = "{Excel Path}";
    // The mark goes before the loop, which would otherwise space out its own bars:
    // "|pathxls|Plans.xls|Rooms" reads "{Excel Path}Plans.xls | Rooms".
    link.remove_prefix(kExcelFolderMark.size());
  }
  for (char c : link) {
    if (c == '|')
      shown += " | ";
    else
      shown += c;
  }
  return shown;
}

int LinkIndex(std::string_view link, bool create) {
  const std::string_view wanted = dcal::utf8Cut(link, kLinkMax);
  for (int n = 1; n <= kMaxLinks; ++n) {
    const auto a = systemAttribute(linkName(n));
    // The first free number ends the search, which relies on links being numbered without gaps. An
    // attribute of another kind keeps its number and is passed over.
    if (!a) return create && addLink(n, wanted) ? n : 0;
    if (a->atrtype == atr_str255 && longText(*a) == wanted) return n;
  }
  return 0;
}

std::optional<double> SheetUnitSize(int link) {
  const auto a = systemAttribute(linkName(link) + "UD");
  if (!a || a->atrtype != atr_dis) return std::nullopt;
  return a->v.dis_val;
}

bool StoreSheetUnitSize(int link, double size) {
  if (!host().atr_init || !host().atr_add2sys) return false;
  std::optional<attrib> a = systemAttribute(linkName(link) + "UD");
  if (a && a->atrtype == atr_dis) {
    a->v.dis_val = size;
    return host().atr_update && host().atr_update(&*a);
  }
  // An attribute of another kind is deleted first, so that the name is free for the distance.
  if (a && host().atr_delsys) host().atr_delsys(&*a);
  attrib fresh{};
  host().atr_init(&fresh, atr_dis);
  fresh.name = dcal::make<str12>(linkName(link) + "UD");
  fresh.v.dis_val = size;
  return host().atr_add2sys(&fresh);
}

std::string CompactExcelPath(std::string_view path) {
  const std::string folder = excelFolder();
  // An empty folder would match the start of every path, so it is ruled out first.
  if (folder.empty() || path.size() < folder.size() ||
      !equalsIgnoringCase(path.substr(0, folder.size()), folder))
    return std::string(path);
  return std::string(kExcelFolderMark) + std::string(path.substr(folder.size()));
}

std::string ExpandExcelPath(std::string_view path) {
  if (!path.starts_with(kExcelFolderMark)) return std::string(path);
  return excelFolder() + std::string(path.substr(kExcelFolderMark.size()));
}

}  // namespace arvena::excel
