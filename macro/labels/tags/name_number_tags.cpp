/*
 * Finds out whether the room name and number occur in the label and report texts and keeps the
 * answer as two flags in the shared macro state. One NameNumberUse is passed along and its flags
 * are set but not cleared, which lets the scan end once both are true. The report headings are
 * looked at after the label source, whichever that is.
 */
#include "macro/labels/tags/name_number_tags.h"

#include <string>
#include <string_view>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/labels/tags/label_patterns.h"
#include "macro/model/settings.h"

namespace arvena::labels::tags {
namespace {

constexpr int kMaxSymbolEntities = 1000;
constexpr int kReportColumns = 10;

void note(std::string_view text, NameNumberUse& use) {
  if (text.find("{name}") != std::string_view::npos) use.name = true;
  if (text.find("{nbr}") != std::string_view::npos) use.number = true;
}

bool both(const NameNumberUse& use) {
  return use.name && use.number;
}

// The texts of the label symbol: its file path without the extension names the symbol, and its
// entities lie on the symbol's own definition layer.
void scanSymbol(NameNumberUse& use) {
  const std::string path = model::GetSvdStr("QvzrLbSymbol", "");
  // The last four characters are dropped as the extension, so a path this short leaves no symbol
  // name.
  if (path.size() <= 4) return;
  const DcalFunctions& h = host();
  if (!h.sym_read || !h.mode_init || !h.mode_1lyr || !h.ent_first || !h.ent_next || !h.ent_get)
    return;
  const str255 name = dcal::make<str255>(std::string_view(path).substr(0, path.size() - 4));
  lgl_addr symbol{};
  // An unreadable symbol adds nothing and shows no error box here, unlike in ReadLabelSymbol; the
  // report headings are still scanned.
  if (!h.sym_read(&name, &symbol)) return;
  mode_type mode{};
  h.mode_init(&mode);
  h.mode_1lyr(&mode, symbol);
  int seen = 0;
  // The count includes entities skipped by continue, so the walk ends after 1000 entities of
  // whatever type.
  for (lgl_addr a = h.ent_first(&mode); !dcal::isNil(a) && seen < kMaxSymbolEntities;
       a = h.ent_next(a, &mode), ++seen) {
    entity e{};
    if (!h.ent_get(&e, a) || e.enttype != enttxt) continue;
    note(dcal::view(e.u.txt.str), use);
    if (both(use)) return;
  }
}

}  // namespace

NameNumberUse ScanNameNumberTags() {
  NameNumberUse use;
  if (locals().LabelFromSymbol) {
    scanSymbol(use);
  } else {
    // A line that is not stored reads as a blank, which matches neither tag.
    for (int n = 1; n <= kLabelLineCount && !both(use); ++n)
      note(model::GetSvdStr(LabelLinePatternName(n), " "), use);
  }
  for (int n = 1; n <= kReportColumns && !both(use); ++n)
    note(model::GetSvdStr("QvzrRptHed" + std::to_string(n), " "), use);
  return use;
}

void UpdateNameNumberUse() {
  const NameNumberUse use = ScanNameNumberTags();
  locals().NameUsed = use.name;
  locals().NumberUsed = use.number;
}

}  // namespace arvena::labels::tags
