// Reports over large drawings: a report grouped by category drawn again in place (its rows built,
// the old table found and removed, the new one drawn) over 10^3, 10^4 and 10^5 spaces, whose cost
// should grow no worse than n log n; and every one of 20 stored reports drawn again over 10^4
// spaces.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "bench/bench_host.h"
#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/labels/unit_format_store.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/record/space_record.h"
#include "macro/reports/do_report.h"
#include "macro/reports/report_definitions.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace {

using namespace arvena;

MacroLocals gLocals;

void freshHost() {
  bench::freshPluginHost(gLocals);
  for (int n = 6; n <= 11; ++n) model::SaveRl("QvzrSl" + std::to_string(n) + "Siz", 12.0);
  dcal::assign(gLocals.ReportAlign, "LLRRRRRRRRLL");
  gLocals.RptLineColour = 0;
}

// n rooms in a grid, numbered, in 20 categories, with their records; measured by hand so that
// the setup stays short.
void drawSpaces(int n) {
  freshHost();
  const int perRow = 300;
  for (int i = 0; i < n; ++i) {
    const double x = (i % perRow) * 120.0;
    const double y = (i / perRow) * 120.0;
    entity e{};
    host().ent_init(&e, entpln);
    const Point pts[] = {{x, y, 0}, {x + 100, y, 0}, {x + 100, y + 80, 0}, {x, y + 80, 0}};
    for (const Point& p : pts) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = p;
      host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
    }
    e.u.pln.closed = 1;
    host().ent_add(&e);
    model::StandardAtr rec{};
    model::InitStandardAtr(rec, "zr~B" + std::to_string(i), "Room", 0, 0, 0,
                           model::CeilingMode::Flat, "Cat " + std::to_string(i % 20),
                           std::to_string((i * 7919) % n), {});
    rec.area = 8000;
    rec.OutlinePerim = 360;
    rec.hdim = 100;
    rec.vdim = 80;
    model::WriteSpaceAtr(e, rec);
  }
  gLocals.ReportSel.mode = report_selection_mode::AllLayers;
  host().mode_init(&gLocals.ReportSel.scan);
  host().mode_lyr(&gLocals.ReportSel.scan, lyr_all);
}

void BM_GroupedReportRedrawnInPlace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  drawSpaces(n);
  reports::RunReport(gLocals, {"Schedule", "Rooms", reports::Grouping::ByCategory, false});
  const std::string definition = reports::ReadDefinition(0).value_or("");
  gLocals.ReportSel.mode = report_selection_mode::None;
  for (auto _ : state) {
    if (reports::RecalculateReport(gLocals, definition) != reports::ReportOutcome::Redrawn)
      state.SkipWithError("the report was not redrawn in place");
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GroupedReportRedrawnInPlace)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

void BM_RecalculateTwentyReports(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  drawSpaces(n);
  for (int r = 0; r < 20; ++r) {
    const auto g = static_cast<reports::Grouping>(r % 3 == 0 ? 0 : r % 3 == 1 ? 23 : 24);
    reports::RunReport(gLocals, {"Report " + std::to_string(r), "", g, false});
  }
  gLocals.ReportSel.mode = report_selection_mode::None;
  for (auto _ : state) benchmark::DoNotOptimize(reports::RecalculateAllReports(gLocals));
  state.SetItemsProcessed(state.iterations() * n * 20);
}
BENCHMARK(BM_RecalculateTwentyReports)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
