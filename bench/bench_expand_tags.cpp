// Pattern expansion and decimal text at growing sizes: a report expands every column pattern of
// every space, so the cost per pattern and per tag matters.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/labels/decimal_text.h"
#include "macro/labels/tags/expand_tags.h"
#include "macro/labels/unit_tables.h"

namespace {

using namespace arvena;
using namespace arvena::labels;

// The table is flat, three slots to a quantity kind: kind k and target t sit at k * 3 + t, so kind
// 2 with target 1 is slot 7. The literal 3 must stay equal to kFormatTargetCount, or rows would
// overlap or leave gaps.
std::array<UnitFormat, kUnitFormatCount> Formats() {
  std::array<UnitFormat, kUnitFormatCount> f{};
  for (std::size_t k = 0; k < kQuantityKindCount; ++k)
    for (std::size_t t = 0; t < kFormatTargetCount; ++t)
      f[k * 3 + t] = DefaultUnitFormat(static_cast<QuantityKind>(k), t == 0 ? 2 : 0);
  // Slot 0 is kind 0, target 0; set after the loop, which would otherwise overwrite it.
  f[0].Type = dimension_type::DecimalFeet;
  return f;
}

model::StandardAtr Record() {
  model::StandardAtr r;
  // The record is declared without an initialiser, so it is cleared before any field is set.
  std::memset(&r, 0, sizeof r);
  r.len = 255;
  dcal::assign(r.Num, "101");
  dcal::assign(r.Name, "Office");
  r.hdim = 4800;
  r.vdim = 3900;
  // The measures follow from the two sides: area 18,720,000, perimeter 17,400.
  r.area = 4800.0 * 3900.0;
  r.GrossArea = r.area;
  r.OutlinePerim = 2 * (4800.0 + 3900.0);
  r.volume = r.area * 3456;
  return r;
}

// A pattern of n tags taken in turn from a typical label and report vocabulary.
std::string Pattern(int n) {
  static const std::array<const char*, 8> tags{"{nbr}",  "{NAME}",  "{hdim}", "{vdim}",
                                               "{area}", "{aunit}", "{vol}",  "{perim}"};
  std::string p;
  // The index wraps at eight, so 10 tags are the whole list plus its first two.
  for (int i = 0; i < n; ++i) p += std::string(tags[static_cast<std::size_t>(i) % 8]) + " ";
  return p;
}

void BM_ExpandPattern(benchmark::State& state) {
  const auto formats = Formats();
  FormatContext ctx{FormatTable(formats)};
  const model::StandardAtr rec = Record();
  tags::TagInputs in;
  // The inputs hold a pointer to rec, which must outlive the loop.
  in.record = &rec;
  in.layer = "Level 1";
  const std::string pattern = Pattern(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tags::ExpandPattern(pattern, in, ctx, nullptr));
  // Items are tags, not patterns, so rates compare across pattern lengths.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExpandPattern)->RangeMultiplier(2)->Range(1, 32);

void BM_DecimalText(benchmark::State& state) {
  std::mt19937_64 rng(1);
  // The argument is a power of ten: 0 draws values below 1, 12 values up to 10^12.
  std::uniform_real_distribution<double> dist(0.0, std::pow(10.0, state.range(0)));
  std::vector<double> values(1024);
  for (double& v : values) v = dist(rng);
  std::size_t i = 0;
  // Values are drawn beforehand and reused after 1024, keeping the generator out of the timing.
  for (auto _ : state)
    benchmark::DoNotOptimize(DecimalText(values[i++ % values.size()], {3, true, 1, true}));
}
BENCHMARK(BM_DecimalText)->DenseRange(0, 12, 4);

}  // namespace

BENCHMARK_MAIN();
