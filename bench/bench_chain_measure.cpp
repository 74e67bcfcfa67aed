// Chain measures of space outlines at growing sizes: a many-sided outer loop with arc sides and a
// growing number of voids, as the host measures them for every space refresh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "workbench/geometry/chain_measure.h"

namespace {

namespace geo = arvena::wb::geometry;

pvrec vertex(double x, double y, double bulge = 0) {
  pvrec v{};
  v.pnt = Point{x, y, 0};
  v.shape = bulge != 0 ? 1 : 0;
  v.bulge = bulge;
  return v;
}

pvrec marked(double x, double y, uint16_t m) {
  pvrec v = vertex(x, y);
  dcal_vert_set_marker(&v, m);
  return v;
}

// n vertices on the outer loop (every third side an arc) and n / 8 square voids.
std::vector<pvrec> outline(int n) {
  std::vector<pvrec> chain;
  const double r = 100000;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    chain.push_back(vertex(r * std::cos(a), r * std::sin(a), i % 3 == 0 ? 0.05 : 0));
  }
  const int voids = n / 8;
  for (int k = 0; k < voids; ++k) {
    const double cx = -50000 + 100000.0 * k / std::max(voids, 1), cy = 0, s = 50;
    chain.push_back(marked(chain[0].pnt.x, chain[0].pnt.y, 1));
    chain.push_back(vertex(cx, cy));
    chain.push_back(vertex(cx, cy + s));
    chain.push_back(vertex(cx + s, cy + s));
    chain.push_back(vertex(cx + s, cy));
    chain.push_back(marked(cx, cy, 2));
  }
  return chain;
}

void BM_ChainArea(benchmark::State& state) {
  const auto chain = outline(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(geo::chainArea(chain));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chain.size()));
}

void BM_ChainPerimeter(benchmark::State& state) {
  const auto chain = outline(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(geo::chainPerimeter(chain));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chain.size()));
}

void BM_ChainCentroid(benchmark::State& state) {
  const auto chain = outline(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(geo::chainCentroid(chain));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chain.size()));
}

BENCHMARK(BM_ChainArea)->RangeMultiplier(8)->Range(8, 32768);
BENCHMARK(BM_ChainPerimeter)->RangeMultiplier(8)->Range(8, 32768);
BENCHMARK(BM_ChainCentroid)->RangeMultiplier(8)->Range(8, 32768);

}  // namespace

BENCHMARK_MAIN();
