/*
 * Runs exports of spaces to workbooks against an Excel server living inside the test and compares
 * the saved cells with openpyxl's reading of them. A test draws rooms, stores a link with its
 * column map, and takes a snapshot with BuildSpaceList, whose order and selection steer the
 * export. WriteLinkTarget fills new rows of one target, while ExportToLinkedRows goes back to the
 * rows held in the records; both work on an attached context that is released before the file is
 * read. ExportSelected is called without a context and hands back the application when the
 * workbook is to stay open.
 */
#include "macro/excel/export_spaces.h"

#include <QCoreApplication>
#include <QVariant>
#include <map>
#include <nlohmann/json.hpp>

#include "macro/excel/column_map.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/message_box.h"
#include "macro/labels/current_format.h"
#include "macro/ui/modal.h"
#include "tests/excel/workbook_files.h"
#include "tests/reports/report_fixture.h"
#include "xlsxauto/excel_server.h"

namespace arvena::excel {
namespace {

using automation::Object;
using nlohmann::json;

// Records the kind of each message and answers true at once, so tests can count messages without a
// dialog waiting for input.
class Boxes : public MessagePresenter {
 public:
  bool present(const MessageBoxRequest& request) override {
    shown.push_back(request.kind);
    return true;
  }
  std::vector<MessageBoxKind> shown;
};

class ExportSpaces : public testing::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // The application object has to exist before the server can be set as its property.
    ASSERT_TRUE(ui::EnsureApplication());
    // The property holds a bare pointer to a fixture member, so TearDown clears it before the
    // server is destroyed.
    qApp->setProperty(automation::kObjectSourceProperty,
                      QVariant::fromValue(static_cast<void*>(&server_)));
    previous_ = SetMessagePresenter(&boxes_);
  }
  void TearDown() override {
    SetMessagePresenter(previous_);
    qApp->setProperty(automation::kObjectSourceProperty, QVariant());
    ReportTest::TearDown();
  }

  // A workbook of one sheet "Rooms" holding a value in A1.
  std::string workbook(const std::string& name) {
    Object app = server_.createObject("Excel.Application");
    Object book = automation::call(automation::getObject(app, "Workbooks"), "Add").asObject();
    Object sheet = automation::getObject(book, "Worksheets", {1});
    // Links in these tests name the sheet "Rooms"; worksheet indexes start at 1.
    automation::put(sheet, "Name", "Rooms");
    // This makes row 1 the last used row, which decides where appended rows begin.
    automation::put(automation::getObject(sheet, "Range", {"A1"}), "Value", "Title");
    const std::string file = dir("books") + name;
    automation::call(book, "SaveAs", {file});
    automation::call(book, "Close");
    return file;
  }

  // Stores the link with a map of the given cells (column A first).
  static int link(const std::string& text, const std::vector<std::string>& cells) {
    // Passing true adds the text when it is not stored yet; the number returned also selects the
    // prefix its map is saved under.
    const int n = LinkIndex(text, true);
    SaveColumnMap(LinkMapPrefix(n), cells, 0);
    return n;
  }

  ExcelContext attach() {
    auto context = AttachExcel(ExcelUse::Export, false);
    EXPECT_TRUE(context);
    // A fatal assertion cannot be used in a function that returns a value, so a failed attach is
    // reported and an empty context returned.
    return context ? std::move(*context) : ExcelContext{};
  }

  std::size_t count(MessageBoxKind kind) const {
    return static_cast<std::size_t>(std::ranges::count(boxes_.shown, kind));
  }

  xlsx::ExcelServer server_;
  Boxes boxes_;
  // Presenter that was active before SetUp, put back by TearDown.
  MessagePresenter* previous_ = nullptr;
};

TEST_F(ExportSpaces, ListMarksSpacesOfTheSameSheetAndRow) {
  useLayer("Floor 1");
  const lgl_addr a = room("1", "Hall", "Circulation", 0);
  const lgl_addr b = room("2", "Office", "Work", 200);
  useLayer("Floor 2");
  const lgl_addr c = room("10", "Store", "Work", 400);
  const lgl_addr d = room("11", "Lab", "Work", 600);
  const int n = link("|pathxls|rooms.xlsx|Rooms", {"{nbr}"});
  linkSpace(a, n, 4);
  linkSpace(c, n, 4);
  linkSpace(d, n, 5);
  linkSpace(b, 7, 4);  // a link number with no stored link

  const SpaceList list = BuildSpaceList();
  ASSERT_EQ(list.entries.size(), 4u);
  EXPECT_TRUE(list.numbersAreNumeric);
  // Spaces 1 and 10 share link n and row 4, so both are marked even though their layers differ.
  // Space 2 also has row 4, but under another link number, and space 11 has row 5.
  const bool dupes[] = {true, false, true, false};
  // The folder mark is shown as readable text; a link number with no stored link gives an empty
  // string.
  const std::string shown[] = {"{Excel Path}rooms.xlsx | Rooms | 4", "",
                               "{Excel Path}rooms.xlsx | Rooms | 4",
                               "{Excel Path}rooms.xlsx | Rooms | 5"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.entries[i].dupeSource, dupes[i]) << i;
    EXPECT_EQ(ShownLinkedRow(list.entries[i]), shown[i]) << i;
    EXPECT_TRUE(list.entries[i].selected);
  }
  EXPECT_EQ(list.entries[2].layerName, "Floor 2");
  EXPECT_EQ(list.entries[1].category, "Work");

  // One number with a letter is enough to turn the flag off for the whole list.
  room("1A", "Annex", "Work", 800);
  EXPECT_FALSE(BuildSpaceList().numbersAreNumeric);
}

TEST_F(ExportSpaces, SortingByNumberIsNumericUntilANumberIsNot) {
  const auto numbers = [](const SpaceList& list) {
    std::vector<std::string> out;
    for (const SpaceListEntry& e : list.entries) out.push_back(e.number);
    return out;
  };
  room("10", "c", "Work", 0);
  room("2", "B", "Work", 200);
  room("1", "a", "Store", 400);
  SpaceList list = BuildSpaceList();
  SortSpaceList(list, SpaceListColumn::Number);
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"1", "2", "10"}));
  SortSpaceList(list, SpaceListColumn::Name);  // letter case counts: "B" before "a"
  // The names are "B" for 2, "a" for 1 and "c" for 10, which gives 2, 1, 10.
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"2", "1", "10"}));
  SortSpaceList(list, SpaceListColumn::Category);
  EXPECT_EQ(list.entries.front().category, "Store");

  room("1A", "d", "Work", 600);
  // The list is a snapshot, so it is built again to take in the new room and work out the numeric
  // flag anew.
  list = BuildSpaceList();
  SortSpaceList(list, SpaceListColumn::Number);
  // Compared as text, "10" comes before "1A" because '0' sorts before 'A', and "2" comes last.
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"1", "10", "1A", "2"}));
}

TEST_F(ExportSpaces, OtherFileFillsRowsBelowTheOnesLeftFreeAndUpdatesLinks) {
  const std::string file = workbook("other.xlsx");
  useLayer("Floor 1");
  const lgl_addr a = room("101", "Hall", "Circulation", 0);
  const lgl_addr b = room("102", "Office", "Work", 200, 300, 100);
  room("103", "Not picked", "Work", 600);
  const std::string target = file + "|Rooms";
  // The second cell has no tag, so column B is left alone and is absent from the expected cells.
  const int n = link(target, {"{nbr}", "B", "{name}", "{area}", "{lyr}"});

  SpaceList list = BuildSpaceList();
  // Space 103 is left out and takes up no row.
  list.entries[2].selected = false;
  std::swap(list.entries[0], list.entries[1]);  // the list order is the row order
  ExcelContext context = attach();
  // Rows are counted below the used ones here: row 1 is used and 2 stay free, so 102 goes to row 4
  // and 101 to row 5. The middle option makes the export store these rows in the records.
  WriteLinkTarget(context, list, target, true, 2, true, {false, true, false});
  EXPECT_FALSE(context.stopped);
  ReleaseExcel(context, false);

  const double unit = labels::AreaUnitSize(FormatTarget::Clipboard, false);
  // Space numbers arrive as numeric cells, not as text, and areas are divided by the size of the
  // area unit.
  const std::map<std::string, json> expected = {
      {"A1", "Title"},   {"A4", 102.0}, {"C4", "Office"}, {"D4", record(b).area / unit},
      {"E4", "Floor 1"}, {"A5", 101.0}, {"C5", "Hall"},   {"D5", record(a).area / unit},
      {"E5", "Floor 1"},
  };
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"), expected);
  EXPECT_EQ(record(b).ExcelRow, 4);
  EXPECT_EQ(record(b).ExcelNdx, n);
  EXPECT_EQ(record(a).ExcelRow, 5);
  // Spaces that were written lose their selection; the third entry was deselected above.
  for (const SpaceListEntry& e : list.entries) EXPECT_FALSE(e.selected);
}

// Rows below 32767 are linked; a space sent to a row beyond it is written there but keeps its
// earlier link (the record's row field cannot hold the row), and one message names it. A record
// holding a negative row (written wrapped by an older import) counts as having no row.
TEST_F(ExportSpaces, RowsBeyondTheLinkableOnesAreWrittenButNotLinked) {
  const std::string file = workbook("far.xlsx");
  useLayer("Floor 1");
  const lgl_addr a = room("101", "Hall", "Circulation", 0);
  const lgl_addr b = room("102", "Office", "Work", 200);
  const std::string target = file + "|Rooms";
  const int n = link(target, {"{nbr}", "{name}"});
  SpaceList list = BuildSpaceList();
  ExcelContext context = attach();
  // Rows 32767 and 32768.
  WriteLinkTarget(context, list, target, true, 32766, false, {false, true, false});
  EXPECT_FALSE(context.stopped);
  ReleaseExcel(context, false);
  // Here the rows are counted from the top of the sheet, not below the title: 32766 are skipped,
  // so the first space lands in row 32767.
  const std::map<std::string, json> expected = {{"A1", "Title"},
                                                {"A32767", 101.0},
                                                {"B32767", "Hall"},
                                                {"A32768", 102.0},
                                                {"B32768", "Office"}};
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"), expected);
  // 32767 is the largest value of a signed 16-bit number and still gets linked; the next row does
  // not.
  EXPECT_EQ(record(a).ExcelRow, 32767);
  EXPECT_EQ(record(a).ExcelNdx, n);
  EXPECT_EQ(record(b).ExcelRow, 0);
  EXPECT_EQ(record(b).ExcelNdx, 0);
  EXPECT_EQ(count(MessageBoxKind::Information), 1u);

  // A row of 34464 wrapped to 16 bits gives this value: 34464 - 65536 = -31072.
  linkSpace(b, n, -31072);
  SpaceList again = BuildSpaceList();
  // Leaves the space with the negative row as the only one to export.
  again.entries[0].selected = false;
  EXPECT_EQ(ShownLinkedRow(again.entries[1]), "");
  ExcelContext second = attach();
  ExportToLinkedRows(second, again, {});
  ReleaseExcel(second, false);
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"), expected);
  // The count includes the message of the first export, so this run adds one.
  EXPECT_EQ(count(MessageBoxKind::Information), 2u) << "the space without a row is reported";
}

TEST_F(ExportSpaces, LinkedRowsAreRewrittenTargetByTarget) {
  const std::string first = workbook("first.xlsx");
  const std::string second = workbook("second.xlsx");
  const lgl_addr a = room("1", "Hall", "Circulation", 0);
  const lgl_addr b = room("2", "Office", "Work", 200);
  const lgl_addr c = room("3", "Store", "Work", 400);
  const lgl_addr unlinked = room("4", "Lab", "Work", 600);
  const int n1 = link(first + "|Rooms", {"{nbr}", "{count}", "{cat}"});
  // The workbook has no sheet "Level 2"; the export has to add it.
  const int n2 = link(second + "|Level 2", {"{name}"});
  // In list order the targets alternate between first, second and first again, so the spaces of
  // one workbook are not neighbours.
  linkSpace(a, n1, 3);
  linkSpace(b, n2, 2);
  linkSpace(c, n1, 6);
  (void)unlinked;
  // The kept cell under a column without value.
  {
    // The note sits in B3, where the "{count}" column of space 1 has no value to write. It has to
    // be saved, because the export opens the file from disk.
    Object app = server_.createObject("Excel.Application");
    Object book =
        automation::call(automation::getObject(app, "Workbooks"), "Open", {first}).asObject();
    automation::put(
        automation::getObject(automation::getObject(book, "Worksheets", {1}), "Range", {"B3"}),
        "Value", "note");
    automation::call(book, "Save");
    automation::call(book, "Close");
  }

  SpaceList list = BuildSpaceList();
  ExcelContext context = attach();
  ExportToLinkedRows(context, list, {});
  EXPECT_FALSE(context.stopped);
  ReleaseExcel(context, false);
  EXPECT_EQ(count(MessageBoxKind::Information), 1u);  // the space without a row

  // Rows 3 and 6 are filled at their linked places with nothing in between, and the note survives
  // because a missing value does not clear the cell.
  EXPECT_EQ(testing::OpenpyxlCells(first, "Rooms"),
            (std::map<std::string, json>{{"A1", "Title"},
                                         {"A3", 1.0},
                                         {"B3", "note"},
                                         {"C3", "Circulation"},
                                         {"A6", 3.0},
                                         {"C6", "Work"}}));
  EXPECT_EQ(testing::OpenpyxlCells(second, "Level 2"),
            (std::map<std::string, json>{{"A2", "Office"}}));
  EXPECT_EQ(record(a).ExcelRow, 3);  // a linked export leaves the links
}

TEST_F(ExportSpaces, ExportLeavesTheWorkbookOpenOnlyWhenTheUserWillOpenIt) {
  const std::string file = workbook("shown.xlsx");
  room("7", "Hall", "Circulation", 0);
  const std::string target = file + "|Rooms";
  link(target, {"{nbr}"});

  SpaceList list = BuildSpaceList();
  // Without the last option the result is an empty object and no started instance remains.
  EXPECT_FALSE(ExportSelected(list, {true, target, 0, true, {}}));
  EXPECT_EQ(server_.liveStartedInstances(), 0u);
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"),
            (std::map<std::string, json>{{"A1", "Title"}, {"A2", 7.0}}));

  // The first export cleared the selection, so a fresh list is needed to export the space again.
  list = BuildSpaceList();
  const Object app = ExportSelected(list, {true, target, 0, true, {false, false, true}});
  ASSERT_TRUE(app);
  ASSERT_EQ(server_.liveStartedInstances(), 1u);
  // Row 2 is now in use, so the same space is added in row 3. The file on disk is up to date
  // although the workbook is still open.
  EXPECT_EQ(testing::OpenpyxlCells(file, "Rooms"),
            (std::map<std::string, json>{{"A1", "Title"}, {"A2", 7.0}, {"A3", 7.0}}));
  EXPECT_TRUE(automation::get(app, "Visible").asBool());
  EXPECT_EQ(automation::get(automation::getObject(app, "Workbooks"), "Count").asInteger(), 1);
}

TEST_F(ExportSpaces, NothingIsWrittenWithoutTheApplication) {
  const std::string file = workbook("none.xlsx");
  const std::string before = testing::FileBytes(file);
  room("7", "Hall", "Circulation", 0);
  link(file + "|Rooms", {"{nbr}"});
  // Set after workbook(), which needs the application itself.
  server_.setCanCreate(false);
  SpaceList list = BuildSpaceList();
  EXPECT_FALSE(ExportSelected(list, {true, file + "|Rooms", 0, false, {}}));
  EXPECT_EQ(count(MessageBoxKind::Error), 1u);
  EXPECT_EQ(testing::FileBytes(file), before);
  // The selection is kept when nothing was written, so the same list can be exported again.
  EXPECT_TRUE(list.entries[0].selected);
}

TEST_F(ExportSpaces, TargetWithoutMapStopsAndLeavesTheWorkbook) {
  const std::string file = workbook("nomap.xlsx");
  const std::string before = testing::FileBytes(file);
  const lgl_addr a = room("1", "Hall", "Circulation", 0);
  const lgl_addr b = room("2", "Office", "Work", 200);
  // Stores the link without saving a map for it, unlike the link() helper.
  const int n = LinkIndex(file + "|Rooms", true);
  linkSpace(a, n, 2);
  linkSpace(b, n, 3);

  SpaceList list = BuildSpaceList();
  ExcelContext context = attach();
  ExportToLinkedRows(context, list, {});
  EXPECT_TRUE(context.stopped);
  // Two spaces share the target, yet the missing map is reported once because the export stops
  // there.
  EXPECT_EQ(count(MessageBoxKind::Information), 1u);
  // A stopped context is still released, and doing so must not save the workbook.
  ReleaseExcel(context, false);
  EXPECT_EQ(testing::FileBytes(file), before);
}

}  // namespace
}  // namespace arvena::excel
