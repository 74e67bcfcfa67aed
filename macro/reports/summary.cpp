/*
 * Walks the drawing's spaces once per call and hands each record to a callback, which either
 * collects category names or adds up totals. Both uses share the same scan and the same test for a
 * blank category, so the list and the sums agree on which spaces count. The totals then go through
 * FormatSummary, whose texts SummaryClipboardText joins with the captions. Nothing is kept between
 * calls.
 */
#include "macro/reports/summary.h"

#include <algorithm>

#include "contract/short_string.hpp"
#include "macro/host/case_fold.h"
#include "macro/host/host_api.h"
#include "macro/labels/current_format.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"

namespace arvena::reports {
namespace {

// Empty text counts as blank too; a tab does not.
bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

template <typename Fn>
void forEachSpace(SummaryScope scope, Fn&& fn) {
  mode_type mode{};
  model::InitSpaceScan(mode);
  // Any scope value other than 0 or 1 falls through to the current layer.
  host().mode_lyr(&mode, static_cast<std::int32_t>(scope) == 0   ? lyr_all
                         : static_cast<std::int32_t>(scope) == 1 ? lyr_on
                                                                 : lyr_curr);
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    model::StandardAtr rec{};
    if (host().ent_get(&e, a) && e.enttype == entpln && model::ReadSpaceAtr(e, rec)) fn(rec);
  }
}

std::string withUnit(const labels::FormattedNumber& n) {
  return isBlank(n.unit) ? n.number : n.number + " " + n.unit;
}

}  // namespace

SummaryCategories SummaryCategoryList(SummaryScope scope) {
  SummaryCategories out;
  forEachSpace(scope, [&](const model::StandardAtr& rec) {
    const std::string_view category = dcal::view(rec.Category);
    if (isBlank(category)) {
      out.anyBlank = true;
      // Leaves only the callback, so the scan goes on with the next space.
      return;
    }
    for (const std::string& n : out.names)
      if (equalsIgnoringCase(n, category)) return;
    // Copied into a string of its own, because the record lasts for one step of the scan.
    out.names.emplace_back(category);
  });
  std::stable_sort(
      out.names.begin(), out.names.end(),
      [](const std::string& a, const std::string& b) { return foldCase(a) < foldCase(b); });
  return out;
}

SummaryTotals SumSpaces(SummaryScope scope, const CategoryFilter& filter) {
  SummaryTotals t;
  forEachSpace(scope, [&](const model::StandardAtr& rec) {
    const std::string_view category = dcal::view(rec.Category);
    // A return here skips the space before any total has changed.
    switch (filter.kind) {
      case CategoryFilter::Kind::Blank:
        if (!isBlank(category)) return;
        break;
      case CategoryFilter::Kind::Named:
        if (!equalsIgnoringCase(category, filter.name)) return;
        break;
      case CategoryFilter::Kind::All:
        break;
    }
    ++t.count;
    t.area += rec.area;
    t.perimeter += rec.OutlinePerim;
    t.volume += rec.volume;
  });
  return t;
}

SummaryTexts FormatSummary(const SummaryTotals& t) {
  SummaryTexts s;
  s.count = std::to_string(t.count);
  // The sums are formatted, not the single spaces, so any rounding happens once per total.
  s.area = withUnit(labels::FormatArea(AreaKind::Room, FormatTarget::Clipboard, t.area));
  s.perimeter = withUnit(labels::FormatDimension(FormatTarget::Clipboard, t.perimeter));
  s.volume = withUnit(labels::FormatVolume(FormatTarget::Clipboard, t.volume));
  return s;
}

std::string SummaryClipboardText(const std::vector<std::string>& captions,
                                 const SummaryTexts& values) {
  const std::string* v[] = {&values.count, &values.area, &values.perimeter, &values.volume};
  std::string out;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i) out += "\r\n";
    // With two captions given, the third and fourth lines start with the tab; captions past the
    // fourth are ignored.
    out += (i < captions.size() ? captions[i] : std::string()) + "\t" + *v[i];
  }
  return out;
}

}  // namespace arvena::reports
