// The exchange of linked rows with a workbook of as many rows, through the plug-in against the
// spreadsheet stand-in: writing the rows of n linked spaces back into their workbook (open, one
// Value write per row, save), and importing n rows (open, the sheet read into the import grid
// ten rows a call, one space with its label per row). Each grows with n; 10^3 and 10^4 show how.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QInputDevice>
#include <QVariant>
#include <filesystem>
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
  choice.grid = arvena::excel::LoadImportGrid(sheet, 0, {});
  arvena::excel::CloseAfterReading(*context);
  choice.link = arvena::excel::CompactExcelPath(file) + "|" + kSheet;
  const char* tags[] = {"{nbr}", "{name}", "{hdim}", "{vdim}"};
  for (int c = 1; c <= 4; ++c) choice.grid.at(0, c) = tags[c - 1];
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
    made = arvena::interaction::MakeImportedSpaces(block(x), choice, link);
    state.PauseTiming();
    if (made != n) state.SkipWithError("not every row became a space");
    clearDrawing();
    state.ResumeTiming();
  }
  state.counters["rows"] = n;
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
  if (arvena::interaction::MakeImportedSpaces(block(x), choice, link) != n)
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

BENCHMARK(ImportRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReExportLinkedRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
