// Bringing every label of a drawing up to date: RefreshAllSpaces over 10^3, 10^4 and 10^5
// labelled spaces (each with three text lines from the built-in patterns), every space refreshed.
// The cost per space should not grow with the drawing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_host.h"
#include "contract/short_string.hpp"
#include "macro/geometry/measure_space.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/labels/label_attributes.h"
#include "macro/labels/label_refresh.h"
#include "macro/labels/space_label.h"
#include "macro/labels/tags/label_patterns.h"
#include "macro/labels/unit_format_store.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace {

using namespace arvena;

MacroLocals gLocals;

// A host whose folders lie in a fresh temporary folder, with every label setting stored in the
// drawing so that no setting is looked up in the ini file.
void freshHost() {
  bench::freshPluginHost(gLocals);
  for (int n = 1; n <= 5; ++n) {
    const std::string style = "QvzrSl" + std::to_string(n);
    model::SaveRl(style + "Siz", 96.0);
    model::SaveRl(style + "Asp", 1.0);
    model::SaveRl(style + "Sln", 0.0);
    model::SaveInt(style + "Wgt", 1);
    model::SaveInt(style + "Clr", 1);
    model::SaveStr(style + "Font", "Romans");
    model::SaveRl("QvzrSpBlw" + std::to_string(n), 0.25);
    labels::tags::SaveLabelLinePattern(n, labels::tags::DefaultLabelLinePattern(n));
  }
  model::SaveBln("zrQVCommas", true);
  gLocals.LabelAlign = label_align::Centre;
  gLocals.AutoPlace = true;
}

entity rectangle(double x, double y, double w, double h) {
  entity e{};
  host().ent_init(&e, entpln);
  const Point pts[] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
  for (const Point& p : pts) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = p;
    host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  }
  e.u.pln.closed = 1;
  host().ent_add(&e);
  return e;
}

// n spaces in rows of 100, each labelled and linked as space creation leaves it.
void drawLabelledSpaces(int n) {
  static int drawn = -1;
  if (drawn == n) return;
  freshHost();
  for (int i = 0; i < n; ++i) {
    const double x = (i % 100) * 5000.0, y = (i / 100) * 4000.0;
    char tag[13];
    std::snprintf(tag, sizeof tag, "zr~L%05d%03d", i / 1000, i % 1000);
    host().stopgroup();
    entity s = rectangle(x, y, 4000, 3000);
    model::StandardAtr rec{};
    model::InitStandardAtr(rec, tag, "Room", 0, 0, s.u.pln.hite - s.u.pln.base,
                           model::CeilingMode::Flat, "Office", std::to_string(i), {});
    geometry::MeasureSpace(s, rec);
    model::WriteSpaceAtr(s, rec);
    gLocals.Ent = s;
    const int count = labels::CreateSpaceLabel(gLocals, rec);
    labels::AttachLinkTag(s, tag, count);
    labels::FinishLabelPlacement(gLocals);
  }
  drawn = n;
}

void BM_RefreshAllSpaces(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  drawLabelledSpaces(n);
  for (auto _ : state) labels::RefreshAllSpaces(gLocals, false);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RefreshAllSpaces)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
