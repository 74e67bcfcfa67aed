// Message and label texts at growing sizes: entries are edited by users, so an entry with tens of
// thousands of placeholders or line marks, or a label file of tens of megabytes, must still cost
// time in proportion to its length.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/host/text_entries.h"

namespace {

using namespace arvena;

// An entry of n placeholders, every other one a "#$", between short words.
std::string Placeholders(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += i % 2 ? "room #$ " : "area $ ";
  return text;
}

void BM_ReplacePlaceholders(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = Placeholders(n);
  const TextArgs args(static_cast<std::size_t>(n), "12.5");
  for (auto _ : state) benchmark::DoNotOptimize(ReplacePlaceholders(text, args));
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReplacePlaceholders)->RangeMultiplier(4)->Range(625, 40000)->Complexity();

// A message box entry of n lines ("|" marks) with a placeholder on each.
void BM_MessageBoxText(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string line;
  for (int i = 0; i < n; ++i) line += "line $|";
  processState().messageLines = {line};
  const TextArgs args(static_cast<std::size_t>(n), "x");
  for (auto _ : state) benchmark::DoNotOptimize(MessageBoxText(1, args));
  processState().messageLines.clear();
  state.SetComplexityN(n);
}
BENCHMARK(BM_MessageBoxText)->RangeMultiplier(4)->Range(625, 40000)->Complexity();

// A label file of the given size in megabytes: lines of labels with hints and placeholders, and
// one long line holding a placeholder every kilobyte. Loads it and takes every entry's text.
void BM_LabelFile(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const auto path = std::filesystem::temp_directory_path() / "bench_message_text.lbl";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::size_t written = 0;
    const std::string entry = "Space $ label|Hint for #$ // comment\r\n";
    while (written < bytes / 2) {
      out << entry;
      written += entry.size();
    }
    const std::string block = std::string(1000, 'x') + " $ ";
    std::string longLine;
    while (written + longLine.size() < bytes) longLine += block;
    out << longLine << "\r\n";
  }
  const TextArgs args{"101", "Office"};
  for (auto _ : state) {
    std::vector<std::string> lines;
    LoadMessageLines(path.string(), true, lines);
    std::size_t total = 0;
    for (const std::string& line : lines)
      total += SplitLabel(ReplacePlaceholders(EntryText(line), args)).label.size();
    benchmark::DoNotOptimize(total);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LabelFile)->Arg(1)->Arg(15)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
