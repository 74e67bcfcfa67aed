/*
 * Redraws the stored reports that cover the current layer. ReportsToRefresh gathers definition
 * texts from two places, the drawing's definitions for reports of all layers and the current
 * layer's marks for the others, and DrawReport passes each text to RecalculateReport. The list is
 * complete before drawing starts, because a run rewrites the marks being walked.
 */
#include "macro/reports/report_refresh.h"

#include <cstdio>
#include <string_view>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/reports/do_report.h"

namespace arvena::reports {

namespace {

constexpr std::string_view kReportPrefix = "QvzrR";
constexpr int kMaxReports = 1000;

bool drawingAttribute(std::string_view name, attrib& a) {
  const str12 key = dcal::make<str12>(name);
  return host().atr_sysfind(&key, &a) != 0;
}

std::string reportName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "QvzrR%03d", n);
  return name;
}

}  // namespace

std::vector<std::string> ReportsToRefresh() {
  std::vector<std::string> out;
  attrib a{};
  for (int n = 0; n < kMaxReports && drawingAttribute(reportName(n), a); ++n) {
    // A key of another kind is skipped without ending the walk; a missing key ends it.
    if (a.atrtype != atr_str) continue;
    const std::string text = dcal::str(a.v.str_val);
    if (text.starts_with('A')) out.push_back(text);
  }
  const lgl_addr lyr = host().getlyrcurr();
  for (lgl_addr at = host().atr_lyrfirst(lyr); !dcal::isNil(at);) {
    attrib la{};
    if (!host().atr_get(&la, at)) break;
    // Advances before the tests below, so that each continue moves on to the next attribute.
    at = host().atr_next(&la);
    const std::string name = dcal::str(la.name);
    // A layer that left a report keeps its mark with the value -1 (layer marks cannot be
    // deleted); reports of all layers are already listed.
    if (!name.starts_with(kReportPrefix) || la.atrtype != atr_int || la.v.int_val < 0) continue;
    attrib def{};
    // The mark bears the same name as the definition's key, so it leads straight to the text.
    if (!drawingAttribute(name, def) || def.atrtype != atr_str) continue;
    const std::string text = dcal::str(def.v.str_val);
    if (!text.starts_with('A')) out.push_back(text);
  }
  return out;
}

void DrawReport(const std::string& definition) {
  // Does nothing while the process has no macro locals.
  if (MacroLocals* l = processState().locals) RecalculateReport(*l, definition);
}

void RefreshReports() {
  for (const std::string& d : ReportsToRefresh()) DrawReport(d);
}

}  // namespace arvena::reports
