/*
 * Runs the export writer against real workbook files and checks what ends up on disk. A typical
 * test makes a workbook, seeds cells through its own application object, attaches a context,
 * writes one file and sheet target from fixed rows, releases the context and then reads the file
 * back with openpyxl or compares its raw bytes. The context carries the result between these
 * steps: its application, the workbook left open and the stopped flag. Message boxes are checked
 * through the fixture's record of them.
 */
#include "macro/excel/export_writer.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "excel_fixture.h"
#include "macro/excel/column_map.h"
#include "macro/excel/sheets.h"
#include "tests/support/file_size_limit.h"

namespace arvena::excel {
namespace {

using automation::Object;
using automation::Variant;
using nlohmann::json;
using testing::ExcelTest;

// openpyxl reads what the export wrote, as an independent reader.
json readWithOpenpyxl(const std::string& file) {
  // The single quotes keep a path with spaces as one argument; the script's error output is
  // dropped so that only its JSON is read.
  const std::string command = "/usr/bin/python3 " + std::string(ARVENA_SOURCE_DIR) +
                              "/tests/xlsx/openpyxl_tool.py read '" + file + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // The output is read to its end before pclose waits for the script; closing the pipe earlier
  // could make the script fail while it is still writing.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  // With exceptions turned off, output that is not JSON comes back as a discarded value, for which
  // is_array() is false.
  return json::parse(out, nullptr, false);
}

// The cells openpyxl read on the named sheet: "B3" -> value.
std::map<std::string, json> cellsOf(const json& sheets, const std::string& name) {
  std::map<std::string, json> cells;
  for (const json& s : sheets) {
    // A sheet that is not in the workbook gives an empty map, the same as a sheet without cells.
    if (s["name"] != name) continue;
    // Each cell arrives as row, column, value with both counted from 1, so 3, 2, "x" is stored as
    // "B3" -> "x".
    for (const json& c : s["cells"])
      cells[ColumnLetters(c[1].get<int>()) + std::to_string(c[0].get<int>())] = c[2];
  }
  return cells;
}

std::string bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The producer of rows already known.
ExportRowsFor fixed(std::vector<ExportRow> rows) {
  // The object passed in is ignored. The lambda is not mutable, so each call returns a copy and
  // the producer can be called more than once.
  return [rows = std::move(rows)](const Object&) { return rows; };
}

class ExportWriter : public ExcelTest {
 protected:
  ExcelContext attach() {
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed attach is
    // recorded and an empty context returned.
    auto context = AttachExcel(ExcelUse::Export, false);
    EXPECT_TRUE(context);
    return context ? std::move(*context) : ExcelContext{};
  }
  static Object openBook(const Object& app, const std::string& file) {
    return automation::call(automation::getObject(app, "Workbooks"), "Open", {file}).asObject();
  }
  static std::int64_t openBooks(const Object& app) {
    return automation::get(automation::getObject(app, "Workbooks"), "Count").asInteger();
  }
  // Fills cells of a sheet of the workbook file with texts and saves it.
  void fill(const std::string& file, const std::string& sheet,
            const std::vector<std::pair<std::string, Variant>>& cells) {
    Object app = server_.createObject("Excel.Application");
    Object book = openBook(app, file);
    Object s = automation::getObject(book, "Worksheets", {sheet});
    for (const auto& [at, value] : cells)
      automation::put(automation::getObject(s, "Range", {at}), "Value", value);
    // Saving first puts the values on disk, and leaves Close with no unsaved changes to ask about.
    automation::call(book, "Save");
    automation::call(book, "Close");
  }
};

TEST_F(ExportWriter, LinkStringsSplitAtTheBarAfterTheFile) {
  const std::string longSheet(300, 's');
  // The bars of a leading |pathxls| belong to the file, so the split comes at the first bar after
  // it; later bars stay in the sheet name. An empty sheet name still counts as a target, a link
  // without that bar does not, and a name of 300 characters is cut to 256.
  const struct {
    std::string link;
    std::optional<std::pair<std::string, std::string>> parts;
  } cases[] = {
      {"/d/rooms.xlsx|Floor 1", {{"/d/rooms.xlsx", "Floor 1"}}},
      {"|pathxls|rooms.xlsx|Floor 1", {{"|pathxls|rooms.xlsx", "Floor 1"}}},
      {"/d/a.xlsx|b|c", {{"/d/a.xlsx", "b|c"}}},
      {"/d/a.xlsx|", {{"/d/a.xlsx", ""}}},
      {"/d/a.xlsx|" + longSheet, {{"/d/a.xlsx", longSheet.substr(0, 256)}}},
      {"/d/rooms.xlsx", std::nullopt},
      {"|pathxls|rooms.xlsx", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto target = SplitLinkTarget(c.link);
    // Stops the test on a mismatch, because c.parts is dereferenced below whenever target holds a
    // value.
    ASSERT_EQ(target.has_value(), c.parts.has_value()) << c.link;
    if (!target) continue;
    EXPECT_EQ(target->file, c.parts->first) << c.link;
    EXPECT_EQ(target->sheet, c.parts->second) << c.link;
  }
  // A name built by ExportFileName must split back into the same file and sheet, including spaces
  // in both.
  const auto back = SplitLinkTarget(ExportFileName("/d/new rooms.xlsx", "Level 2"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->file, "/d/new rooms.xlsx");
  EXPECT_EQ(back->sheet, "Level 2");
}

TEST_F(ExportWriter, FreeRowsCountFromTheTopOrBelowTheLastUsedRow) {
  const std::string file = makeWorkbook("rows.xlsx", {"Empty", "Ten"});
  // Column A ends at row 4 but C10 is used, so the last used row has to be found over all columns.
  fill(file, "Ten", {{"C10", Variant(1.0)}, {"A4", Variant("x")}});
  ExcelContext context = attach();
  Object book = openBook(context.application, file);
  Object empty = automation::getObject(book, "Worksheets", {"Empty"});
  Object ten = automation::getObject(book, "Worksheets", {"Ten"});
  EXPECT_EQ(FirstFreeRow(empty, 0, false), 1);
  EXPECT_EQ(FirstFreeRow(empty, 2, false), 3);
  EXPECT_EQ(FirstFreeRow(empty, 2, true), 3);
  EXPECT_EQ(FirstFreeRow(ten, 2, false), 3);
  // With the last argument true the count starts below the last used row: 10 + 2 + 1 = 13. With
  // false it starts at the top: 0 + 2 + 1 = 3. An empty sheet gives 3 either way.
  EXPECT_EQ(FirstFreeRow(ten, 2, true), 13);
  ReleaseExcel(context, false);
}

TEST_F(ExportWriter, RowsReachTheFileWithNumbersAsNumbersAndOtherSheetsKept) {
  const std::string file = makeWorkbook("export.xlsx", {"Notes", "Rooms"});
  fill(file, "Rooms", {{"A2", Variant("old")}, {"C2", Variant("kept")}, {"D2", Variant(7.0)}});
  fill(file, "Notes", {{"B2", Variant("untouched")}});
  // The first number is the sheet row, and the cells fill columns from A. The two nulls in row 2
  // fall on C2 and D2, which hold values that must survive. TextCell with false lets "101" become
  // a number, while true keeps "0012" as text with its zeros. NumberCell writes its number, and
  // falls back to its text only for NaN.
  const std::vector<ExportRow> rows = {
      {2,
       {TextCell("101", false), TextCell("0012", true), Variant::null(), Variant::null(),
        NumberCell(12.5, "12.5")}},
      {3, {TextCell("Hall", false), NumberCell(std::nan(""), "n/a"), NumberCell(-0.25, "x")}},
  };
  ExcelContext context = attach();
  ASSERT_TRUE(WriteExportTarget(context, {file, "Rooms"}, fixed(rows), false, false));
  EXPECT_FALSE(context.stopped);
  // The writer opened this workbook itself and was not asked to keep it open, so it must have
  // closed it again.
  EXPECT_EQ(openBooks(context.application), 0);
  ReleaseExcel(context, false);

  const json sheets = readWithOpenpyxl(file);
  ASSERT_TRUE(sheets.is_array());
  const auto rooms = cellsOf(sheets, "Rooms");
  const std::map<std::string, json> expected = {
      {"A2", 101.0}, {"B2", "0012"}, {"C2", "kept"}, {"D2", 7.0},
      {"E2", 12.5},  {"A3", "Hall"}, {"B3", "n/a"},  {"C3", -0.25},
  };
  // Comparing whole maps also catches cells that were written where none belong.
  EXPECT_EQ(rooms, expected);
  EXPECT_EQ(cellsOf(sheets, "Notes"), (std::map<std::string, json>{{"B2", "untouched"}}));
}

TEST_F(ExportWriter, DeleteAndReplaceEmptiesCellsWithoutValue) {
  const std::string file = makeWorkbook("replace.xlsx", {"Rooms"});
  fill(file, "Rooms", {{"A5", Variant("old")}, {"B5", Variant("old")}, {"C5", Variant(3.0)}});
  const std::vector<ExportRow> rows = {{5, {Variant("new"), Variant::null(), Variant::null()}}};
  ExcelContext context = attach();
  // Here the fourth argument is true, so the nulls clear B5 and C5; with false they would leave
  // the old values, as in the test above.
  ASSERT_TRUE(WriteExportTarget(context, {file, "Rooms"}, fixed(rows), true, false));
  ReleaseExcel(context, false);
  EXPECT_EQ(cellsOf(readWithOpenpyxl(file), "Rooms"), (std::map<std::string, json>{{"A5", "new"}}));
}

TEST_F(ExportWriter, MissingSheetIsAddedAfterTheLast) {
  const std::string file = makeWorkbook("added.xlsx", {"Rooms"});
  const std::vector<ExportRow> rows = {{1, {Variant("nbr"), Variant("name")}}};
  ExcelContext context = attach();
  ASSERT_TRUE(WriteExportTarget(context, {file, "Level 2"}, fixed(rows), false, false));
  ReleaseExcel(context, false);
  const json sheets = readWithOpenpyxl(file);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[1]["name"], "Level 2");
  EXPECT_EQ(cellsOf(sheets, "Level 2"),
            (std::map<std::string, json>{{"A1", "nbr"}, {"B1", "name"}}));
}

TEST_F(ExportWriter, WorkbookStaysOpenWhenAskedOrAlreadyRunning) {
  const std::string file = makeWorkbook("open.xlsx", {"Rooms"});
  const std::vector<ExportRow> rows = {{1, {Variant("a")}}};
  ExcelContext asked = attach();
  // The last argument asks for the workbook to stay open. It is saved all the same: A1 is found in
  // the file at the end of this test.
  ASSERT_TRUE(WriteExportTarget(asked, {file, "Rooms"}, fixed(rows), false, true));
  EXPECT_EQ(openBooks(asked.application), 1);
  EXPECT_TRUE(asked.workbook);
  ReleaseExcel(asked, false);

  Object running = server_.startRunning(true);
  Object book = openBook(running, file);
  auto context = AttachExcel(ExcelUse::Export, false);
  ASSERT_TRUE(context);
  ASSERT_TRUE(
      WriteExportTarget(*context, {file, "Rooms"}, fixed({{2, {Variant("b")}}}), false, false));
  EXPECT_EQ(openBooks(running), 1);
  // The workbook already open was written, not a second copy of the file.
  EXPECT_EQ(automation::get(automation::getObject(automation::getObject(book, "Worksheets", {1}),
                                                  "Range", {"A2"}),
                            "Value")
                .asText(),
            "b");
  ReleaseExcel(*context, false);
  EXPECT_EQ(cellsOf(readWithOpenpyxl(file), "Rooms"),
            (std::map<std::string, json>{{"A1", "a"}, {"A2", "b"}}));
}

TEST_F(ExportWriter, FailedSaveSaysWhyAndKeepsTheRowsInTheOpenWorkbook) {
  const std::string file = makeWorkbook("full.xlsx", {"Rooms"});
  const std::string before = bytes(file);
  std::vector<ExportRow> rows;
  // The 299 rows make the saved file larger than the empty workbook, whose size is the limit set
  // below.
  for (int r = 1; r < 300; ++r)
    rows.push_back({r, {Variant(r), Variant("a text to grow the file")}});
  ExcelContext context = attach();
  {
    // The limit object lives only in this block, around the write, so the checks and the release
    // after it run without it.
    arvena::testing::FileSizeLimit limit(before.size());
    // A failed save is reported in a message but is no failed target: the call returns true and
    // stopped stays false. The workbook is kept open so that its rows can be read below.
    EXPECT_TRUE(WriteExportTarget(context, {file, "Rooms"}, fixed(rows), false, true));
  }
  EXPECT_FALSE(context.stopped);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, MessageBoxKind::Information);
  EXPECT_NE(boxes_.shown[0].text.find("File too large"), std::string::npos) << boxes_.shown[0].text;
  // The failed save must not leave a shortened or half-written file in place of the old one.
  EXPECT_EQ(bytes(file), before);
  Object sheet = automation::getObject(context.workbook, "Worksheets", {1});
  EXPECT_EQ(automation::get(automation::getObject(sheet, "Range", {"A299"}), "Value").asReal(),
            299);
  ReleaseExcel(context, false);
}

TEST_F(ExportWriter, FailedTargetStopsAndLeavesTheFileAsItWas) {
  const std::string file = makeWorkbook("kept.xlsx", {"Rooms"});
  fill(file, "Rooms", {{"A1", Variant("before")}});
  const std::string before = bytes(file);
  const std::vector<ExportRow> rows = {{1, {Variant("after")}}};

  ExcelContext refused = attach();
  // Excel does not allow a slash in a sheet name, so the missing sheet cannot be added under this
  // one.
  EXPECT_FALSE(WriteExportTarget(refused, {file, "bad/name"}, fixed(rows), false, false));
  EXPECT_TRUE(refused.stopped);
  EXPECT_EQ(boxCount(MessageBoxKind::Information), 1u);
  ReleaseExcel(refused, false);
  EXPECT_EQ(bytes(file), before);

  const std::string missing = dir("books") + "missing.xlsx";
  ExcelContext absent = attach();
  EXPECT_FALSE(WriteExportTarget(absent, {missing, "Rooms"}, fixed(rows), false, false));
  EXPECT_TRUE(absent.stopped);
  // A workbook that cannot be opened is shown as an error, while the refused sheet name above gave
  // an information box; counting by kind keeps the two apart.
  EXPECT_EQ(boxCount(MessageBoxKind::Error), 1u);
  ReleaseExcel(absent, false);
  // A missing workbook is not created by the export.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace arvena::excel
