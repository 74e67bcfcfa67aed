// Object snapping as the cursor moves: one look-up of every snap kind (end point, midpoint,
// crossing, centre, nearest) on plans of 10^3 to 10^5 wall lines, with the reach the window uses
// (ten pixels at a view that shows a few rooms). The look-up goes through the drawing's spatial
// index, so its time should not grow with the plan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/desktop/snapping.h"
#include "workbench/drawing/document.h"

namespace {

constexpr double kSide = 12 * 384.0;  // rooms 12 feet square

// A plan of `lines` wall lines: a grid of rooms, each drawn as four lines, with an arc door
// swing in every room.
int buildPlan(int lines) {
  arvena::wb::resetHost();
  arvena::wb::document().setUndoLimit(0);
  const int rooms = std::max(1, lines / 4);
  const int perRow = std::max(1, static_cast<int>(std::sqrt(rooms)));
  for (int i = 0; i < rooms; ++i) {
    const double x = (i % perRow) * kSide;
    const double y = (i / perRow) * kSide;
    const Point corners[] = {
        {x, y, 0}, {x + kSide, y, 0}, {x + kSide, y + kSide, 0}, {x, y + kSide, 0}};
    for (int k = 0; k < 4; ++k) {
      entity e{};
      ent_init(&e, entlin);
      e.u.lin.pt1 = corners[k];
      e.u.lin.pt2 = corners[(k + 1) % 4];
      ent_add(&e);
    }
  }
  arvena::wb::document().closeStep();
  return perRow;
}

// range(0): lines. The cursor walks round the rooms of the middle of the plan, near corners,
// along walls and inside rooms, 8 units per pixel and a reach of 10 pixels.
void BM_SnapLookup(benchmark::State& state) {
  const int perRow = buildPlan(static_cast<int>(state.range(0)));
  arvena::wb::desktop::SnapSettings all;
  all.nearest = true;
  const double reach = 10 * 8.0;
  const double middle = (perRow / 2) * kSide;
  const Point cursors[] = {{middle + 20, middle - 30, 0},
                           {middle + kSide / 2 + 7, middle + 40, 0},
                           {middle + kSide / 3, middle + kSide / 3, 0},
                           {middle + kSide - 50, middle + kSide + 12, 0},
                           {middle - 35, middle + kSide / 2, 0}};
  std::size_t i = 0, found = 0;
  // The index settles the plan's insertions at its first query, outside the timing.
  benchmark::DoNotOptimize(arvena::wb::desktop::findObjectSnap(cursors[0], reach, all));
  for (auto _ : state) {
    const auto r = arvena::wb::desktop::findObjectSnap(cursors[i++ % 5], reach, all);
    found += r.has_value();
    benchmark::DoNotOptimize(r);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SnapLookup)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
