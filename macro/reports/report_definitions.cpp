/*
 * Keeps report definitions as system attributes of the drawing and translates between their text
 * and the values the program uses. ReportKey turns an index into the attribute name that the
 * lookups, walks and writes share. A text such as "CNRooms" splits into selection C, grouping N
 * and the name "Rooms", and DefinitionTextOf joins the parts again. Letters are not checked when a
 * text is split; the letter functions map unfamiliar ones to a default.
 */
#include "macro/reports/report_definitions.h"

#include <cstdio>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"

namespace arvena::reports {
namespace {

bool findSystem(std::string_view key, attrib& a) {
  const str12 name = dcal::make<str12>(key);
  return host().atr_sysfind(&name, &a);
}

}  // namespace

std::string ReportKey(int index) {
  char digits[8];
  // The remainder keeps the number within three digits: 7 gives QvzrR007, and 1000 wraps to
  // QvzrR000.
  std::snprintf(digits, sizeof digits, "%03d", index % kMaxReports);
  return std::string("QvzrR") + digits;
}

std::optional<std::string> ReadDefinition(int index) {
  attrib a{};
  // A stored empty text comes back as an empty string, distinct from the missing result.
  if (!findSystem(ReportKey(index), a) || a.atrtype != atr_str) return std::nullopt;
  return dcal::str(a.v.str_val);
}

bool AnyReportDefinition() {
  attrib a{};
  // Testing key 000 is enough for FindReportDefinition's kind of walk, which stops at the first
  // missing key.
  return findSystem(ReportKey(0), a);
}

ReportDefinition FindReportDefinition(std::string_view name) {
  for (int i = 0; i < kMaxReports; ++i) {
    attrib a{};
    if (!findSystem(ReportKey(i), a)) return ReportDefinition{ReportKey(i), i, -1};
    // An attribute of another kind still occupies its key, so the walk passes over it and its
    // index is not offered as free.
    if (a.atrtype != atr_str) continue;
    const std::string text = dcal::str(a.v.str_val);
    if (text.size() < 2 || !equalsIgnoringCase(std::string_view(text).substr(2), name)) continue;
    int scope = report_scope::Unknown;
    switch (text[0]) {
      case 'C':
        scope = report_scope::CurrentLayer;
        break;
      case 'O':
        scope = report_scope::LayersOn;
        break;
      case 'A':
        scope = report_scope::AllLayers;
        break;
      case 'R':
        scope = report_scope::Picked;
        break;
      default:
        break;
    }
    return ReportDefinition{ReportKey(i), i, scope};
  }
  return ReportDefinition{ReportKey(kMaxReports - 1), kMaxReports - 1, -1};
}

std::optional<DefinitionText> ParseDefinitionText(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  DefinitionText d;
  d.selection = text[0];
  d.grouping = text[1];
  d.name = std::string(text.substr(2));
  return d;
}

std::string DefinitionTextOf(const DefinitionText& d) {
  std::string text{d.selection, d.grouping};
  // The cut keeps the whole text within 80 bytes, two letters plus 78 of name.
  text += dcal::utf8Cut(d.name, kReportNameMax);
  return text;
}

bool WriteDefinition(std::string_view key, std::string_view text) {
  attrib a{};
  if (findSystem(key, a)) {
    // The kind is set as well, so an attribute of another kind under this key becomes a
    // definition.
    a.atrtype = atr_str;
    dcal::assign(a.v.str_val, text);
    return host().atr_update(&a);
  }
  host().atr_init(&a, atr_str);
  a.name = dcal::make<str12>(key);
  dcal::assign(a.v.str_val, text);
  return host().atr_add2sys(&a);
}

std::vector<ListedReport> ListReportDefinitions() {
  // Gaps are tolerated here, unlike in FindReportDefinition. After key 000, a report at 010 is
  // still found past nine missing keys, but one at 011 is not, since the tenth ends the walk.
  constexpr int kMissingRun = 10;
  std::vector<ListedReport> out;
  int missing = 0;
  for (int i = 0; i < kMaxReports && missing < kMissingRun; ++i) {
    const auto text = ReadDefinition(i);
    attrib a{};
    // ReadDefinition gives the same empty result for a missing key and for another kind, so the
    // key is looked up again. Only a missing one adds to the run.
    if (!findSystem(ReportKey(i), a)) {
      ++missing;
      continue;
    }
    missing = 0;
    if (!text) continue;
    if (auto d = ParseDefinitionText(*text)) out.push_back(ListedReport{i, *d});
  }
  return out;
}

std::string DrawnTitle(std::string_view key) {
  // A title is always the table's first row.
  const str12 name = dcal::make<str12>(std::string(key) + "0");
  mode_type mode{};
  host().mode_init(&mode);
  host().mode_lyr(&mode, lyr_all);
  host().mode_atr(&mode, &name);
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    attrib at{};
    if (!host().ent_get(&e, a) || e.enttype != enttxt) continue;
    if (!host().atr_entfind(&e, &name, &at) || at.atrtype != atr_str255) continue;
    // Both values have to match, so a first row that is not a title is passed over.
    if (at.v.long_val[0] == 255 && at.v.long_val[1] == static_cast<std::uint8_t>(RowType::Title))
      return dcal::str(e.u.txt.str);
  }
  return {};
}

char SelectionLetter(int scope) {
  switch (scope) {
    case report_scope::CurrentLayer:
      return 'C';
    case report_scope::LayersOn:
      return 'O';
    case report_scope::AllLayers:
      return 'A';
    default:
      // Covers 4 to 6 and also Unknown. The exact mode is not kept: 5 is stored as R and read back
      // as 4.
      return 'R';
  }
}

int ScopeOfLetter(char letter) {
  switch (letter) {
    case 'C':
      return report_scope::CurrentLayer;
    case 'O':
      return report_scope::LayersOn;
    case 'A':
      return report_scope::AllLayers;
    default:
      return report_scope::Picked;
  }
}

char GroupingLetter(Grouping g) {
  switch (g) {
    case Grouping::ByLayer:
      return 'L';
    // C means category here but current layer in the selection position, so the order of the two
    // letters matters.
    case Grouping::ByCategory:
      return 'C';
    default:
      return 'N';
  }
}

Grouping GroupingOfLetter(char letter) {
  switch (letter) {
    case 'L':
      return Grouping::ByLayer;
    case 'C':
      return Grouping::ByCategory;
    default:
      return Grouping::None;
  }
}

}  // namespace arvena::reports
