// Rendering cost at growing drawing sizes: a grid of square rooms, each a closed polyline of four
// sides with a label text, rendered to a 1600-pixel image. The cost should grow linearly with the
// number of entities.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <string>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/files/render.h"

namespace {

void ensureGui() {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "bench_render";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// rooms rooms of 10 feet square in a square grid, each with its number as a label.
void buildRooms(int rooms) {
  arvena::wb::resetHost();
  const int perRow = std::max(1, static_cast<int>(std::sqrt(rooms)));
  const double side = 3840;
  for (int i = 0; i < rooms; ++i) {
    const double x = (i % perRow) * side * 1.2;
    const double y = (i / perRow) * side * 1.2;
    entity e{};
    ent_init(&e, entpln);
    e.u.pln.closed = 1;
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}}) {
      pvrec v{};
      polyvert_init(&v);
      v.pnt = Point{x + dx, y + dy, 0};
      polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
    }
    ent_add(&e);
    entity t{};
    ent_init(&t, enttxt);
    t.u.txt.pnt = Point{x + side / 2, y + side / 2, 0};
    t.u.txt.size = 192;
    t.u.txt.aspect = 1;
    t.u.txt.just = just_mid_center;
    dcal::assign(t.u.txt.str, "Room " + std::to_string(i + 1));
    ent_add(&t);
  }
}

void BM_RenderRooms(benchmark::State& state) {
  ensureGui();
  buildRooms(static_cast<int>(state.range(0)));
  arvena::wb::files::RenderOptions options;
  options.width = 1600;
  for (auto _ : state) {
    QImage image = arvena::wb::files::renderImage(options);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RenderRooms)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
