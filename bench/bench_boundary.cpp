// The room search by boundary on plans drawn with single wall lines running the whole building
// and inner walls ending on them (where the line-end trace fails and the boundary search takes
// over), at about 10^3, 10^4 and 10^5 lines: the cost of one room, and every room traced one click
// each next to GEOS polygonize of the whole plan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/contour_search.h"
#include "macro/host/host_api.h"
#include "tests/contour_search/line_plans.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"

#ifdef ARVENA_BENCH_GEOS
#include <geos_c.h>
#endif

namespace {

using arvena::host;
using arvena::testing::GridLine;
using arvena::testing::LinePlan;

constexpr double kMaxOpening = 1000;

// A square single-line plan of about the given number of lines (one line a room, roughly).
LinePlan MakePlan(long lines) {
  const int side =
      std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(lines)))));
  return arvena::testing::line_plans::SingleLineTJunctions(side, side);
}

void Draw(const LinePlan& plan) {
  arvena::wb::resetHost();
  arvena::gHost = arvena::wb::hostTable();
  for (const GridLine& l : plan.lines) {
    entity e{};
    host().ent_init(&e, entlin);
    e.u.lin.pt1 = Point{l.x1, l.y1, 0};
    e.u.lin.pt2 = Point{l.x2, l.y2, 0};
    host().ent_add(&e);
  }
  host().PGSavevar()->pickradius = 9;
}

// One room a click: near a wall (the trace runs, is turned down, and the boundary search finds the
// room) or far from every wall (the boundary search alone).
void RunPerRoom(benchmark::State& state, std::size_t which) {
  const LinePlan plan = MakePlan(state.range(0));
  Draw(plan);
  std::size_t room = 0;
  long failures = 0;
  const std::size_t rooms = plan.clicks.size() / 4;
  for (auto _ : state) {
    // Rooms taken in a scattered order, so that no room is near the one before.
    const std::size_t r = (room++ * 7919) % rooms;
    entity outline{};
    if (!arvena::geometry::ContourSearch(plan.clicks[4 * r + which], outline, kMaxOpening, 200))
      ++failures;
    state.PauseTiming();
    if (!dcal::isNil(outline.addr)) host().ent_del(&outline);
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(plan.lines.size());
  state.counters["failures"] = static_cast<double>(failures);
  state.SetItemsProcessed(state.iterations());
}

void BM_RoomClickedNearAWall(benchmark::State& state) {
  RunPerRoom(state, 1);
}
void BM_RoomClickedInItsMiddle(benchmark::State& state) {
  RunPerRoom(state, 0);
}
BENCHMARK(BM_RoomClickedNearAWall)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomClickedInItsMiddle)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Every room of the plan, one click each in its middle.
void BM_EveryRoomOneClickEach(benchmark::State& state) {
  const LinePlan plan = MakePlan(state.range(0));
  Draw(plan);
  long failures = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < plan.clicks.size(); i += 4) {
      entity outline{};
      if (!arvena::geometry::ContourSearch(plan.clicks[i], outline, kMaxOpening, 200)) ++failures;
      state.PauseTiming();
      if (!dcal::isNil(outline.addr)) host().ent_del(&outline);
      state.ResumeTiming();
    }
  }
  state.counters["lines"] = static_cast<double>(plan.lines.size());
  state.counters["rooms"] = static_cast<double>(plan.clicks.size() / 4);
  state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_EveryRoomOneClickEach)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

#ifdef ARVENA_BENCH_GEOS
// GEOS: node the whole plan's lines and polygonize them, every room at once.
void BM_GeosPolygonizeWholePlan(benchmark::State& state) {
  const LinePlan plan = MakePlan(state.range(0));
  GEOSContextHandle_t ctx = GEOS_init_r();
  long faces = 0;
  for (auto _ : state) {
    std::vector<GEOSGeometry*> parts;
    for (const GridLine& l : plan.lines) {
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 2, 2);
      GEOSCoordSeq_setXY_r(ctx, seq, 0, l.x1, l.y1);
      GEOSCoordSeq_setXY_r(ctx, seq, 1, l.x2, l.y2);
      parts.push_back(GEOSGeom_createLineString_r(ctx, seq));
    }
    GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_MULTILINESTRING, parts.data(),
                                                    static_cast<unsigned>(parts.size()));
    GEOSGeometry* noded = GEOSUnaryUnion_r(ctx, all);
    const GEOSGeometry* in[] = {noded};
    GEOSGeometry* polys = GEOSPolygonize_r(ctx, in, 1);
    faces = GEOSGetNumGeometries_r(ctx, polys);
    GEOSGeom_destroy_r(ctx, polys);
    GEOSGeom_destroy_r(ctx, noded);
    GEOSGeom_destroy_r(ctx, all);
  }
  GEOS_finish_r(ctx);
  state.counters["lines"] = static_cast<double>(plan.lines.size());
  state.counters["rooms"] = static_cast<double>(faces);
}
BENCHMARK(BM_GeosPolygonizeWholePlan)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

}  // namespace

BENCHMARK_MAIN();
