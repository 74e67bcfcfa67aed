// DXF import of a plan of growing size: rooms in a grid, each a closed polyline with an arc side,
// four wall lines, a door (an insert of a block of a line and an arc, turned) and a label text,
// about seven entities a room. The cost should grow linearly with the number of entities; a plan
// of 10^6 entities should import in under 8 s and 400 MB. The process's peak resident memory is
// reported as a counter: run one size per process (--benchmark_filter=BM_DxfImport/1000000$) for
// the figure of that size; it includes the DXF text the benchmark holds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <string>

#include "workbench/api/host_state.h"
#include "workbench/dxf/dxf_import.h"

namespace {

void pair(std::string& out, int code, const std::string& value) {
  out += std::to_string(code);
  out += '\n';
  out += value;
  out += '\n';
}

void pair(std::string& out, int code, double value) {
  pair(out, code, std::to_string(value));
}

void line(std::string& out, double x1, double y1, double x2, double y2) {
  pair(out, 0, "LINE");
  pair(out, 8, "Walls");
  pair(out, 10, x1);
  pair(out, 20, y1);
  pair(out, 11, x2);
  pair(out, 21, y2);
}

// A plan in millimetres with about entities entities after the doors are exploded.
std::string plan(int entities) {
  const int rooms = std::max(1, entities / 7);
  const int perRow = std::max(1, static_cast<int>(std::sqrt(rooms)));
  std::string out;
  pair(out, 0, "SECTION");
  pair(out, 2, "HEADER");
  pair(out, 9, "$INSUNITS");
  pair(out, 70, "4");
  pair(out, 0, "ENDSEC");
  pair(out, 0, "SECTION");
  pair(out, 2, "BLOCKS");
  pair(out, 0, "BLOCK");
  pair(out, 8, "0");
  pair(out, 2, "Door");
  pair(out, 70, "0");
  pair(out, 10, 0.0);
  pair(out, 20, 0.0);
  line(out, 0, 0, 900, 0);
  pair(out, 0, "ARC");
  pair(out, 8, "0");
  pair(out, 10, 0.0);
  pair(out, 20, 0.0);
  pair(out, 40, 900.0);
  pair(out, 50, 0.0);
  pair(out, 51, 90.0);
  pair(out, 0, "ENDBLK");
  pair(out, 0, "ENDSEC");
  pair(out, 0, "SECTION");
  pair(out, 2, "ENTITIES");
  const double side = 4000;
  for (int i = 0; i < rooms; ++i) {
    const double x = (i % perRow) * side * 1.2, y = (i / perRow) * side * 1.2;
    pair(out, 0, "LWPOLYLINE");
    pair(out, 8, "Rooms");
    pair(out, 90, "4");
    pair(out, 70, "1");
    const double corners[4][3] = {{0, 0, 0}, {side, 0, 0.2}, {side, side, 0}, {0, side, 0}};
    for (const auto& c : corners) {
      pair(out, 10, x + c[0]);
      pair(out, 20, y + c[1]);
      pair(out, 42, c[2]);
    }
    line(out, x - 100, y - 100, x + side + 100, y - 100);
    line(out, x + side + 100, y - 100, x + side + 100, y + side + 100);
    line(out, x + side + 100, y + side + 100, x - 100, y + side + 100);
    pair(out, 0, "INSERT");
    pair(out, 8, "Doors");
    pair(out, 2, "Door");
    pair(out, 10, x);
    pair(out, 20, y + 500);
    pair(out, 50, 90.0);
    pair(out, 0, "TEXT");
    pair(out, 8, "Text");
    pair(out, 10, x + side / 2);
    pair(out, 20, y + side / 2);
    pair(out, 40, 200.0);
    pair(out, 1, "Room " + std::to_string(i + 1));
  }
  pair(out, 0, "ENDSEC");
  pair(out, 0, "EOF");
  return out;
}

void BM_DxfImport(benchmark::State& state) {
  const std::string bytes = plan(static_cast<int>(state.range(0)));
  std::size_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    arvena::wb::resetHost();
    state.ResumeTiming();
    arvena::wb::dxf::ImportSummary summary;
    std::string error;
    if (!arvena::wb::dxf::importDxf(bytes, summary, &error)) state.SkipWithError(error.c_str());
    read = summary.read;
  }
  state.counters["entities"] = static_cast<double>(read);
  state.counters["dxf_MB"] = static_cast<double>(bytes.size()) / 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.SetComplexityN(static_cast<int64_t>(read));
}
BENCHMARK(BM_DxfImport)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
