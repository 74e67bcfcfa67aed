// Writing rows of spaces to a new workbook: the spreadsheet stand-in through the automation calls
// the export makes (Workbooks.Add, one Range Value per row, SaveAs) next to libxlsxwriter writing
// the same cells to a file. Rows x 12 columns: number and name as text, eight measures, two unit
// names.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <vector>

#include "contract/automation.h"
#include "xlsxauto/excel_server.h"

namespace {

using automation::Array;
using automation::Object;
using automation::Variant;

// Two texts, eight measures and two unit names. The Range built in StandInExport spans this many
// cells, so the values gathered for a row must come to the same count.
constexpr int kColumns = 12;

struct RowValues {
  std::string number, name;
  double measures[8];
};

// Depends on i alone, so both benchmarks write identical cells. For i = 100 the number is "R200"
// and measures[2] is 3 * 0.25 + 2 * 1.125 + 0.1 = 3.1; the last term keeps rows apart once i % 97
// wraps.
RowValues rowValues(int i) {
  RowValues row{"R" + std::to_string(100 + i), "Room " + std::to_string(i) + " north wing", {}};
  for (int m = 0; m < 8; ++m) row.measures[m] = (i % 97) * 0.25 + m * 1.125 + i * 1e-3;
  return row;
}

// The process id in the name keeps benchmark processes running at the same time from writing over
// each other's workbook.
std::string outputPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          ("arvena-bench-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

void StandInExport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string file = outputPath("standin.xlsx");
  arvena::xlsx::ExcelServer server;
  for (auto _ : state) {
    // Each pass saves to a path with no file on it; on the first pass there is normally nothing to
    // remove, which is not an error.
    std::filesystem::remove(file);
    Object app = server.createObject("Excel.Application");
    Object book = automation::call(automation::getObject(app, "Workbooks"), "Add").asObject();
    Object sheet = automation::getObject(book, "Worksheets", {1});
    for (int r = 1; r <= rows; ++r) {
      RowValues v = rowValues(r);
      std::vector<Variant> values = {v.number, v.name};
      for (double m : v.measures) values.emplace_back(m);
      values.emplace_back("m");
      values.emplace_back("m2");
      Object first = automation::getObject(sheet, "Cells", {r, 1});
      Object last = automation::getObject(sheet, "Cells", {r, kColumns});
      Object range = automation::getObject(sheet, "Range", {first, last});
      // Array::row makes the array one-dimensional, the form in which the contract writes a single
      // row.
      automation::put(range, "Value", Array::row(std::move(values)));
    }
    automation::call(book, "SaveAs", {file});
    automation::call(book, "Close");
  }
  // The size is that of the last pass's workbook, so it is read before the file is removed.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}

void LibxlsxwriterExport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string file = outputPath("libxlsxwriter.xlsx");
  for (auto _ : state) {
    std::filesystem::remove(file);
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 1; r <= rows; ++r) {
      RowValues v = rowValues(r);
      // libxlsxwriter counts rows and columns from 0 where Cells counts from 1, so r = 1 goes to
      // row 0.
      lxw_row_t row = static_cast<lxw_row_t>(r - 1);
      worksheet_write_string(sheet, row, 0, v.number.c_str(), nullptr);
      worksheet_write_string(sheet, row, 1, v.name.c_str(), nullptr);
      for (int m = 0; m < 8; ++m)
        worksheet_write_number(sheet, row, static_cast<lxw_col_t>(2 + m), v.measures[m], nullptr);
      worksheet_write_string(sheet, row, 10, "m", nullptr);
      worksheet_write_string(sheet, row, 11, "m2", nullptr);
    }
    // Closing is what assembles and writes the file, and it also frees the workbook, so it belongs
    // inside the timed loop.
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}

// Both benchmarks take the same row counts so that their times and bytes can be compared directly.
BENCHMARK(StandInExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LibxlsxwriterExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
