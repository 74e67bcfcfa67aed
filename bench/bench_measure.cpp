// Measuring spaces: MeasureSpace over drawings of 10^2 to 10^4 rooms (turned rectangles, every
// third with a void, every fifth an L-shape), and the outdated check on measured rooms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "contract/dcal.h"
#include "macro/geometry/measure_space.h"
#include "macro/geometry/space_outdated.h"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "macro/record/space_record.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"

namespace {

using arvena::host;

struct Pt {
  double x, y;
};

// Chains the vertices onto a local entity first and adds it to the drawing last, when outline,
// heights and closed flag are complete. The returned copy carries the address that MakeRooms later
// reads the room back by.
entity AddPolyline(const std::vector<Pt>& pts, double base, double hite) {
  entity e{};
  host().ent_init(&e, entpln);
  for (const Pt& p : pts) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = Point{p.x, p.y, 0};
    v.shape = 0;
    dcal_vert_set_marker(&v, 0);
    host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  }
  e.u.pln.base = base;
  e.u.pln.hite = hite;
  // Closing joins the last point to the first, so point lists must not repeat their first corner.
  e.u.pln.closed = 1;
  host().ent_add(&e);
  return e;
}

// Turns the points by ang radians about the origin, then shifts them to at. The list is taken by
// value, so the caller's points stay as they were.
std::vector<Pt> Turned(std::vector<Pt> pts, double ang, Pt at) {
  const double c = std::cos(ang), s = std::sin(ang);
  // Both coordinates are worked out from the old p before it is replaced. With ang 0.01 and at (0,
  // 0), (4000, 0) becomes about (3999.8, 40).
  for (Pt& p : pts) p = Pt{at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c};
  return pts;
}

// A fresh drawing of n rooms on a grid.
std::vector<entity> MakeRooms(int n) {
  // The reset discards the rooms of an earlier run, so entities from a previous call must not be
  // used afterwards.
  arvena::wb::resetHost();
  arvena::gHost = arvena::wb::hostTable();
  std::vector<entity> rooms;
  rooms.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // A hundred rooms to a row, 10000 apart: room 250 stands at (500000, 20000).
    const Pt at{(i % 100) * 10000.0, (i / 100) * 10000.0};
    // Angles run from 0 to 1.56 radians, just short of a quarter turn, and start again at room
    // 157.
    const double ang = 0.01 * (i % 157);
    std::vector<Pt> outline = i % 5 == 0
                                  ? std::vector<Pt>{{0, 0},       {6000, 0},    {6000, 3000},
                                                    {3000, 3000}, {3000, 6000}, {0, 6000}}
                                  : std::vector<Pt>{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    entity room = AddPolyline(Turned(outline, ang, at), 0, 2700);
    if (i % 3 == 0) {
      // The hole gets the room's own angle and position, so it stays inside; its corners, 1000 to
      // 1600 both ways, fit the rectangle and the L alike.
      entity hole = AddPolyline(
          Turned({{1000, 1000}, {1000, 1600}, {1600, 1600}, {1600, 1000}}, ang, at), 0, 0);
      arvena::geometry::AddVoid(room, hole, 3);
      // Read again after AddVoid, so that the copy stored in rooms is the drawing's present state.
      host().ent_get(&room, room.addr);
    }
    rooms.push_back(room);
  }
  return rooms;
}

void BM_MeasureSpace(benchmark::State& state) {
  std::vector<entity> rooms = MakeRooms(static_cast<int>(state.range(0)));
  arvena::model::StandardAtr rec{};
  // Flags is 1 here and 0 in the centre-line benchmark, which also needs a wall thickness.
  rec.Flags = 1;
  for (auto _ : state) {
    for (entity& room : rooms) {
      arvena::geometry::MeasureSpace(room, rec);
      benchmark::DoNotOptimize(rec.hdim);
    }
  }
  // Counted in rooms, so the rate should stay level as the drawing grows.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeasureSpace)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

// Centre-line rooms are measured on an offset copy of their outline.
void BM_MeasureCentreLineSpace(benchmark::State& state) {
  std::vector<entity> rooms = MakeRooms(static_cast<int>(state.range(0)));
  arvena::model::StandardAtr rec{};
  rec.Flags = 0;
  rec.WallThick = 200;
  for (auto _ : state) {
    for (entity& room : rooms) {
      arvena::geometry::MeasureSpace(room, rec);
      benchmark::DoNotOptimize(rec.hdim);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeasureCentreLineSpace)->Arg(10000)->Unit(benchmark::kMillisecond);

// The outdated check of rooms that are current: every exact comparison passes, so each room is
// also copied and turned for its width and depth.
void BM_SpaceOutdated(benchmark::State& state) {
  std::vector<entity> rooms = MakeRooms(static_cast<int>(state.range(0)));
  std::vector<arvena::model::StandardAtr> recs(rooms.size());
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    recs[i].Flags = 1;
    // Matches the height of 2700 the rooms are drawn with.
    recs[i].Height1 = 2700;
    // Records are filled before timing starts, and recs[i] must stay paired with rooms[i].
    arvena::geometry::MeasureSpace(rooms[i], recs[i]);
  }
  for (auto _ : state) {
    int outdated = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      // Summing the results gives the loop a value to keep, so the checks are not optimised away.
      outdated += arvena::geometry::SpaceOutdated(rooms[i], recs[i]) ? 1 : 0;
    }
    benchmark::DoNotOptimize(outdated);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpaceOutdated)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
