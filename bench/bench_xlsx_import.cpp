// The exchange of linked rows with a workbook of as many rows, through the plug-in against the
// spreadsheet stand-in: reading a sheet of n rows into the import grid (beside openpyxl's
// read-only mode reading the same file), making one space with its label per row, the whole
// import with its dialog (its peak memory), and writing the rows of n linked spaces back into
// their workbook (open, one Value write per row, save).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QInputDevice>
#include <QTableView>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "contract/automation.h"
#include "contract/short_string.hpp"
#include "macro/app/entry_point.h"
#include "macro/excel/export_spaces.h"
#include "macro/excel/import_rows.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/interaction/import_spaces.h"
#include "macro/ui/import_dialog.h"
#include "macro/ui/message_presenter.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/session/dialog_driver.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/plugin_session.h"
#include "workbench/session/session_folder.h"
#include "xlsxauto/excel_server.h"

namespace {

namespace fs = std::filesystem;
using arvena::host;
using automation::Array;
using automation::Object;
using automation::Variant;

// Qt's list of input devices outlives the devices the dialogs make on it.
const bool deviceListMade = [] {
  (void)QInputDevice::devices();
  return true;
}();

std::int32_t DCAL_CALL inProcessMain(std::int32_t hostState, std::int32_t action, void* block,
                                     void*) {
  return arvena::MacroMain(hostState, action, static_cast<arvena::MacroLocals*>(block));
}

constexpr const char* kSheet = "Rooms";

// A started plug-in on an empty drawing with the stand-in handed over, and the workbook path.
struct Exchange {
  arvena::xlsx::ExcelServer server;
  std::unique_ptr<arvena::wb::session::ScriptedDialogDriver> driver;
  std::unique_ptr<arvena::wb::session::PluginSession> session;
  std::string book;

  bool start(std::string& error) {
    // The host's clock runs, as a real host's does: link tags take the time of their making.
    arvena::wb::HostSetup s = arvena::bench::benchHostSetup();
    s.clockRuns = true;
    arvena::wb::resetHost(s);
    arvena::gHost = arvena::wb::hostTable();
    arvena::wb::session::resetMenuState();
    if (!arvena::wb::session::installSupportFiles(ARVENA_SOURCE_DIR "/support", s.macroDir, &error))
      return false;
    arvena::wb::session::ensureApplication();
    arvena::ui::InstallMessagePresenter();
    qApp->setProperty(automation::kObjectSourceProperty,
                      QVariant::fromValue(static_cast<void*>(&server)));
    driver = std::make_unique<arvena::wb::session::ScriptedDialogDriver>();
    session = std::make_unique<arvena::wb::session::PluginSession>(&inProcessMain);
    book = s.excelDir + "rooms.xlsx";
    return session->start(&error);
  }
  ~Exchange() {
    if (session) session->finish();
    qApp->setProperty(automation::kObjectSourceProperty, QVariant());
    fs::remove_all(arvena::bench::benchHostRoot());
  }
};

// The workbook of n rooms below a header: number, name, width and depth in feet.
void writeRooms(arvena::xlsx::ExcelServer& server, const std::string& file, int n) {
  Object app = server.createObject("Excel.Application");
  Object book = automation::call(automation::getObject(app, "Workbooks"), "Add").asObject();
  Object sheet = automation::getObject(book, "Worksheets", {1});
  automation::put(sheet, "Name", kSheet);
  const auto row = [&](int r, std::vector<Variant> values) {
    Object first = automation::getObject(sheet, "Cells", {r, 1});
    Object last = automation::getObject(sheet, "Cells", {r, static_cast<int>(values.size())});
    automation::put(automation::getObject(sheet, "Range", {first, last}), "Value",
                    Array::row(std::move(values)));
  };
  row(1, {"Number", "Name", "Width", "Depth"});
  for (int i = 1; i <= n; ++i)
    row(i + 1, {100 + i, "Room " + std::to_string(i), 10.0 + i % 7, 8.0 + i % 5});
  automation::call(book, "SaveAs", {file});
  automation::call(book, "Close");
}

// The sheet as the import dialog hands it back, rows 2..n+1 chosen, lengths in feet.
arvena::excel::ImportChoice readChoice(const std::string& file, int n) {
  auto context = arvena::excel::AttachExcel(arvena::excel::ExcelUse::Read, false);
  arvena::excel::ImportChoice choice;
  if (!context) return choice;
  Object books = automation::getObject(context->application, "Workbooks");
  context->workbook = automation::call(books, "Open", {file}).asObject();
  Object sheet = automation::getObject(context->workbook, "WorkSheets", {kSheet});
  auto grid =
      std::make_shared<arvena::excel::ImportGrid>(arvena::excel::LoadImportGrid(sheet, 0, {}));
  arvena::excel::CloseAfterReading(*context);
  choice.link = arvena::excel::CompactExcelPath(file) + "|" + kSheet;
  const char* tags[] = {"{nbr}", "{name}", "{hdim}", "{vdim}"};
  for (int c = 1; c <= 4; ++c) grid->setHeader(c, tags[c - 1]);
  choice.grid = std::move(grid);
  choice.firstRow = 2;
  choice.lastRow = n + 1;
  choice.unitSize = 384.0;
  return choice;
}

// Deletes every polyline and text of the drawing.
void clearDrawing() {
  for (std::int32_t type : {entpln, enttxt}) {
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    host().mode_enttype(&m, type);
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a);) {
      const lgl_addr next = host().ent_next(a, &m);
      entity e{};
      if (host().ent_get(&e, a)) host().ent_del(&e);
      a = next;
    }
  }
}

arvena::MacroLocals& block(Exchange& x) {
  return *static_cast<arvena::MacroLocals*>(x.session->block());
}

// The rows of n rooms below a header that a record can link to: rows 2..min(n + 1, 32767).
int linkableRows(int n) {
  return std::min(n + 1, arvena::excel::kLastLinkedRow) - 1;
}

// The peak resident memory of the process so far, in MB.
double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Reading the sheet as the import dialog does: the workbook opened, the used area found and its
// rows read into the import grid ten rows a call.
void ReadSheet(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Exchange x;
  std::string error;
  if (!x.start(error)) return state.SkipWithError(error.c_str());
  writeRooms(x.server, x.book, n);
  for (auto _ : state) {
    const arvena::excel::ImportChoice choice = readChoice(x.book, n);
    if (choice.grid->sheetRows() != n + 1) state.SkipWithError("the sheet was not read whole");
  }
  state.counters["rows"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}

// openpyxl's read-only mode reading every row's values of the same workbook, timed inside
// Python (the interpreter's start and openpyxl's import left out), CPU time.
void OpenpyxlReadOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Exchange x;
  std::string error;
  if (!x.start(error)) return state.SkipWithError(error.c_str());
  writeRooms(x.server, x.book, n);
  const std::string command =
      "/usr/bin/python3 -c 'import sys, time, openpyxl\n"
      "t = time.process_time()\n"
      "book = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
      "rows = sum(1 for _ in book[\"Rooms\"].iter_rows(values_only=True))\n"
      "print(time.process_time() - t, rows)' '" +
      x.book + "'";
  for (auto _ : state) {
    FILE* python = ::popen(command.c_str(), "r");
    double seconds = 0;
    int rows = 0;
    if (!python || std::fscanf(python, "%lf %d", &seconds, &rows) != 2) {
      if (python) ::pclose(python);
      return state.SkipWithError("openpyxl could not be run");
    }
    ::pclose(python);
    if (rows != n + 1) return state.SkipWithError("openpyxl did not read every row");
    state.SetIterationTime(seconds);
  }
  state.counters["rows"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}

// Making the spaces of the rows read (the link stored, one space with its outline, record, fill
// and label per row); the reading is left out. Items are spaces.
void MakeSpaces(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Exchange x;
  std::string error;
  if (!x.start(error)) return state.SkipWithError(error.c_str());
  writeRooms(x.server, x.book, n);
  const arvena::excel::ImportChoice choice = readChoice(x.book, n);
  long made = 0;
  for (auto _ : state) {
    const int link = arvena::interaction::StoreImportLink(choice);
    made = arvena::interaction::MakeImportedSpaces(block(x), choice, link).made;
    state.PauseTiming();
    if (made != linkableRows(n)) state.SkipWithError("not every linkable row became a space");
    clearDrawing();
    state.ResumeTiming();
  }
  state.counters["spaces"] = static_cast<double>(made);
  state.SetItemsProcessed(state.iterations() * made);
}

// The whole import of n rows: the sheet read, the spaces made.
void ImportRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Exchange x;
  std::string error;
  if (!x.start(error)) return state.SkipWithError(error.c_str());
  writeRooms(x.server, x.book, n);
  long made = 0;
  for (auto _ : state) {
    const arvena::excel::ImportChoice choice = readChoice(x.book, n);
    const int link = arvena::interaction::StoreImportLink(choice);
    made = arvena::interaction::MakeImportedSpaces(block(x), choice, link).made;
    state.PauseTiming();
    if (made != linkableRows(n)) state.SkipWithError("not every linkable row became a space");
    clearDrawing();
    state.ResumeTiming();
  }
  state.counters["rows"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}

// The import with its dialog as a person has it: the dialog shown on the sheet and painted, the
// columns tagged, every row chosen, OK, the spaces made. The counter is the process's peak
// resident memory: run it alone (--benchmark_filter=ImportWithDialog) for the import's own peak.
void ImportWithDialog(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Exchange x;
  std::string error;
  if (!x.start(error)) return state.SkipWithError(error.c_str());
  writeRooms(x.server, x.book, n);
  long made = 0;
  for (auto _ : state) {
    auto context = arvena::excel::AttachExcel(arvena::excel::ExcelUse::Read, false);
    if (!context) return state.SkipWithError("no application");
    Object books = automation::getObject(context->application, "Workbooks");
    context->workbook = automation::call(books, "Open", {x.book}).asObject();
    arvena::excel::ImportChoice choice;
    {
      arvena::ui::TImportXL dialog(context->workbook, x.book,
                                   arvena::excel::CompactExcelPath(x.book));
      dialog.resize(900, 600);
      dialog.show();
      QApplication::processEvents();
      const QImage shown = dialog.grab().toImage();
      if (shown.isNull()) state.SkipWithError("the dialog was not painted");
      const char* tags[] = {"{nbr}", "{name}", "{hdim}", "{vdim}"};
      for (int c = 1; c <= 4; ++c) dialog.SetColumnTag(c, tags[c - 1]);
      dialog.SelectRows(2, n + 1);
      dialog.accept();
      if (dialog.result() != QDialog::Accepted) return state.SkipWithError("OK was refused");
      choice = dialog.Choice();
    }
    arvena::excel::CloseAfterReading(*context);
    context.reset();
    choice.unitSize = 384.0;
    const int link = arvena::interaction::StoreImportLink(choice);
    made = arvena::interaction::MakeImportedSpaces(block(x), choice, link).made;
    state.PauseTiming();
    if (made != linkableRows(n)) state.SkipWithError("not every linkable row became a space");
    clearDrawing();
    state.ResumeTiming();
  }
  state.counters["rows"] = n;
  state.counters["peak_MB"] = peakMegabytes();
  state.SetItemsProcessed(state.iterations() * n);
}

void ReExportLinkedRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Exchange x;
  std::string error;
  if (!x.start(error)) return state.SkipWithError(error.c_str());
  writeRooms(x.server, x.book, n);
  const arvena::excel::ImportChoice choice = readChoice(x.book, n);
  const int link = arvena::interaction::StoreImportLink(choice);
  if (arvena::interaction::MakeImportedSpaces(block(x), choice, link).made != n)
    return state.SkipWithError("not every row became a space");
  for (auto _ : state) {
    arvena::excel::SpaceList list = arvena::excel::BuildSpaceList();
    arvena::excel::ExportSelected(list, arvena::excel::ExportRequest{});
  }
  state.counters["rows"] = n;
  state.counters["bytes"] = static_cast<double>(fs::file_size(x.book));
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(ReadSheet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenpyxlReadOnly)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MakeSpaces)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportRows)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportWithDialog)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReExportLinkedRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
