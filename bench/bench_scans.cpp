// Scan costs at growing drawing sizes: the nearest entity to a point, attribute scans that return
// k entities, and box scans. Each drawing is a grid of short lines; every 1000th line carries one
// attribute the attribute scans look for, and the first 100 lines another.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace {

using arvena::wb::document;

constexpr double kSpacing = 100.0;

// Fills the open drawing with n lines on a square grid (once per size).
void buildGrid(int64_t n) {
  static int64_t built = -1;
  if (built == n) return;
  arvena::wb::resetHost({});
  auto& doc = document();
  doc.setUndoLimit(0);
  const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int64_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i % side) * kSpacing;
    const double y = static_cast<double>(i / side) * kSpacing;
    entity e;
    ent_init(&e, entlin);
    e.u.lin.pt1 = Point{x, y, 0};
    e.u.lin.pt2 = Point{x + 40, y + 10, 0};
    ent_add(&e);
    if (i % 1000 == 0) {
      attrib a;
      atr_init(&a, atr_int);
      a.name = dcal::make<str12>("zr~Sparse");
      a.v.int_val = static_cast<int32_t>(i);
      atr_add2ent(&e, &a);
    }
    if (i < 100) {
      attrib a;
      atr_init(&a, atr_int);
      a.name = dcal::make<str12>("zr~Fixed");
      atr_add2ent(&e, &a);
    }
  }
  PGSavevar()->pickradius = 4;
  built = n;
}

void BM_EntNear(benchmark::State& state) {
  buildGrid(state.range(0));
  mode_type m;
  mode_init(&m);
  const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(state.range(0)))));
  int64_t i = 0;
  for (auto _ : state) {
    const double x = static_cast<double>((i * 7919) % side) * kSpacing + 20;
    const double y = static_cast<double>((i * 104729) % side) * kSpacing + 5;
    entity e;
    benchmark::DoNotOptimize(ent_near(&e, x, y, &m, false));
    ++i;
  }
}
BENCHMARK(BM_EntNear)->RangeMultiplier(10)->Range(1000, 1000000);

// Picks that follow a cursor moving along the drawing: each one near the one before, as a user
// picks, so that the figures show the search itself rather than cold memory.
void BM_EntNearLocal(benchmark::State& state) {
  buildGrid(state.range(0));
  mode_type m;
  mode_init(&m);
  const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(state.range(0)))));
  int64_t i = 0;
  for (auto _ : state) {
    const double x = static_cast<double>(i % side) * kSpacing + 20;
    const double y = static_cast<double>((i / side) % side) * kSpacing + 5;
    entity e;
    benchmark::DoNotOptimize(ent_near(&e, x, y, &m, false));
    ++i;
  }
}
BENCHMARK(BM_EntNearLocal)->RangeMultiplier(10)->Range(1000, 1000000);

// An attribute scan over the whole drawing that returns k = n / 1000 entities.
void BM_AttributeScan(benchmark::State& state) {
  buildGrid(state.range(0));
  const str12 name = dcal::make<str12>("zr~Sparse");
  int64_t found = 0;
  for (auto _ : state) {
    mode_type m;
    mode_init(&m);
    mode_lyr(&m, 2);
    mode_atr(&m, &name);
    found = 0;
    for (lgl_addr a = ent_first(&m); !isnil(a); a = ent_next(a, &m)) ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["k"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * found);
}
BENCHMARK(BM_AttributeScan)->RangeMultiplier(10)->Range(1000, 1000000);

// An attribute scan that returns the same k = 100 entities at every size.
void BM_AttributeScanFixedK(benchmark::State& state) {
  buildGrid(state.range(0));
  const str12 name = dcal::make<str12>("zr~Fixed");
  int64_t found = 0;
  for (auto _ : state) {
    mode_type m;
    mode_init(&m);
    mode_lyr(&m, 2);
    mode_atr(&m, &name);
    found = 0;
    for (lgl_addr a = ent_first(&m); !isnil(a); a = ent_next(a, &m)) ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["k"] = static_cast<double>(found);
}
BENCHMARK(BM_AttributeScanFixedK)->RangeMultiplier(10)->Range(1000, 1000000);

// A box of 10 x 10 grid cells: about 100 entities whatever the size of the drawing.
void BM_BoxScan(benchmark::State& state) {
  buildGrid(state.range(0));
  const Point c1{0, 0, 0}, c2{10 * kSpacing - 1, 10 * kSpacing - 1, 0};
  int64_t found = 0;
  for (auto _ : state) {
    mode_type m;
    mode_init(&m);
    mode_box(&m, &c1, &c2);
    found = 0;
    for (lgl_addr a = ent_first(&m); !isnil(a); a = ent_next(a, &m)) ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["k"] = static_cast<double>(found);
}
BENCHMARK(BM_BoxScan)->RangeMultiplier(10)->Range(1000, 1000000);

}  // namespace

BENCHMARK_MAIN();
