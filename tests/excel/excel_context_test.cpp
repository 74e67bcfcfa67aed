/*
 * Checks how the macro takes hold of the spreadsheet application and lets it go. AttachExcel uses
 * a running application or starts a hidden one, and the context it returns carries the
 * application, the workbook and what has to be put back. An export ends with ReleaseExcel, a read
 * with CloseAfterReading, and the outcome of both depends on whether the application was already
 * running. The later tests use such a context to find or add sheets and to measure their used
 * area.
 */
#include "macro/excel/excel_context.h"

#include "excel_fixture.h"
#include "macro/excel/sheets.h"

namespace arvena::excel {
namespace {

using automation::Object;
using testing::ExcelTest;

class Attach : public ExcelTest {
 protected:
  static bool flag(const Object& app, const char* member) {
    return automation::get(app, member).asBool();
  }
  static std::int64_t state(const Object& app) {
    return automation::get(app, "WindowState").asInteger();
  }
  static std::int64_t openBooks(const Object& app) {
    return automation::get(automation::getObject(app, "Workbooks"), "Count").asInteger();
  }
  static Object open(const Object& app, const std::string& file) {
    return automation::call(automation::getObject(app, "Workbooks"), "Open", {file}).asObject();
  }
};

TEST_F(Attach, ExportStartsAHiddenInstanceAndReleaseEndsIt) {
  {
    auto context = AttachExcel(ExcelUse::Export, false);
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->wasRunning);
    // An export switches alerts off, so that no prompt of the application can hold it up.
    EXPECT_FALSE(flag(context->application, "DisplayAlerts"));
    EXPECT_FALSE(flag(context->application, "Visible"));
    EXPECT_FALSE(context->savedDisplayAlerts);
    EXPECT_EQ(server_.liveStartedInstances(), 1u);
    ReleaseExcel(*context, false);
    // Release without opening empties the reference in the context, which lets the started
    // instance end.
    EXPECT_FALSE(context->application);
  }
  // Counted after the block, when the context is gone too and can no longer hold the instance.
  EXPECT_EQ(server_.liveStartedInstances(), 0u);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(Attach, ExportToOpenShowsAStartedInstance) {
  auto context = AttachExcel(ExcelUse::Export, true);
  ASSERT_TRUE(context);
  EXPECT_TRUE(flag(context->application, "Visible"));
  EXPECT_FALSE(flag(context->application, "DisplayAlerts"));
  ReleaseExcel(*context, true);
  ASSERT_TRUE(context->application);
  // An instance that is kept for the user gets its alerts switched back on, although the export
  // ran with them off.
  EXPECT_TRUE(flag(context->application, "DisplayAlerts"));
  EXPECT_TRUE(flag(context->application, "Visible"));
}

TEST_F(Attach, ExportIntoAMinimizedRunningApplicationRestoresItsStates) {
  const Object running = server_.startRunning(false);
  // The three states are set before attaching. Alerts and screen updating start opposite to what
  // an export sets, so both the change and the restoring can be seen.
  automation::put(running, "WindowState", kWindowMinimized);
  automation::put(running, "ScreenUpdating", false);
  automation::put(running, "DisplayAlerts", true);

  auto context = AttachExcel(ExcelUse::Export, false);
  ASSERT_TRUE(context);
  EXPECT_TRUE(context->wasRunning);
  EXPECT_FALSE(flag(running, "DisplayAlerts"));
  EXPECT_TRUE(flag(running, "ScreenUpdating"));
  // The window stays minimized during an export that will not open the workbook; the next test
  // shows the other case.
  EXPECT_EQ(state(running), kWindowMinimized);
  ReleaseExcel(*context, false);
  EXPECT_TRUE(flag(running, "DisplayAlerts"));
  EXPECT_FALSE(flag(running, "Visible"));
  EXPECT_EQ(state(running), kWindowMinimized);
  // A running application's screen updating stays as the export left it.
  EXPECT_TRUE(flag(running, "ScreenUpdating"));
  // In contrast to a started instance, a running application stays referenced in the context after
  // release.
  EXPECT_TRUE(context->application);
}

TEST_F(Attach, ExportToOpenRestoresAMinimizedWindow) {
  const Object running = server_.startRunning(false);
  automation::put(running, "WindowState", kWindowMinimized);
  // Alerts start switched off here, which tells restoring the saved value apart from simply
  // switching them on.
  automation::put(running, "DisplayAlerts", false);
  auto context = AttachExcel(ExcelUse::Export, true);
  ASSERT_TRUE(context);
  // The window is already back to normal after attaching, before the release.
  EXPECT_EQ(state(running), kWindowNormal);
  ReleaseExcel(*context, true);
  EXPECT_FALSE(flag(running, "DisplayAlerts"));
  EXPECT_TRUE(flag(running, "Visible"));
}

TEST_F(Attach, ReadingKeepsAStartedInstanceHiddenAndLeavesARunningOneAlone) {
  auto started = AttachExcel(ExcelUse::Read, false);
  ASSERT_TRUE(started);
  EXPECT_FALSE(flag(started->application, "Visible"));
  // Reading leaves alerts on, where an export switches them off.
  EXPECT_TRUE(flag(started->application, "DisplayAlerts"));

  // The first context still holds its own started instance, yet the second attach picks the
  // running application.
  const Object running = server_.startRunning(true);
  auto found = AttachExcel(ExcelUse::Read, false);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->wasRunning);
  EXPECT_TRUE(flag(running, "Visible"));
}

// The same failure is shown as information when reading and as an error when exporting.
TEST_F(Attach, NoApplicationShowsMessage62) {
  server_.setCanCreate(false);
  EXPECT_FALSE(AttachExcel(ExcelUse::Read, false));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, MessageBoxKind::Information);
  EXPECT_TRUE(boxes_.shown[0].text.starts_with("Excel could not complete the operation."));
  // The text must be longer than its fixed first sentence, so a reason follows it.
  EXPECT_GT(boxes_.shown[0].text.size(),
            std::string("Excel could not complete the operation.").size());

  boxes_.shown.clear();
  EXPECT_FALSE(AttachExcel(ExcelUse::Export, false));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].kind, MessageBoxKind::Error);
}

TEST_F(Attach, NoObjectSourceShowsMessage62) {
  // Without this property the plug-in has nowhere to get objects from. Even a read then reports an
  // error, not the information shown when creating the application fails.
  qApp->setProperty(automation::kObjectSourceProperty, QVariant());
  EXPECT_FALSE(AttachExcel(ExcelUse::Read, false));
  EXPECT_EQ(boxCount(MessageBoxKind::Error), 1u);
}

TEST_F(Attach, WorkbookOpenInAVisibleRunningApplicationStaysOpen) {
  const std::string file = makeWorkbook("rooms.xlsx", {"Rooms"});
  const Object running = server_.startRunning(true);
  // Opened before attaching, as a user would have done, so the workbook does not belong to the
  // read.
  open(running, file);

  auto context = AttachExcel(ExcelUse::Read, false);
  ASSERT_TRUE(context);
  context->workbook = open(context->application, file);
  CloseAfterReading(*context);
  EXPECT_FALSE(context->workbook);
  // Opening the same file a second time adds no second workbook, and closing after reading gives
  // up just the reference.
  EXPECT_EQ(openBooks(running), 1);
}

TEST_F(Attach, WorkbookIsClosedWhenTheApplicationWasHiddenOrStarted) {
  const std::string file = makeWorkbook("rooms.xlsx", {"Rooms"});
  const Object running = server_.startRunning(false);
  open(running, file);
  auto hidden = AttachExcel(ExcelUse::Read, false);
  ASSERT_TRUE(hidden);
  hidden->workbook = open(hidden->application, file);
  CloseAfterReading(*hidden);
  // In a hidden application the workbook is closed even though it was open before the read.
  EXPECT_EQ(openBooks(running), 0);

  // With the running application gone, the next attach has to start its own.
  server_.stopRunning();
  {
    auto started = AttachExcel(ExcelUse::Read, false);
    ASSERT_TRUE(started);
    started->workbook = open(started->application, file);
    CloseAfterReading(*started);
    EXPECT_EQ(openBooks(started->application), 0);
  }
  EXPECT_EQ(server_.liveStartedInstances(), 0u);
}

// Gives each test a saved workbook with two sheets, opened in an application attached for reading.
class Sheets : public Attach {
 protected:
  void SetUp() override {
    Attach::SetUp();
    file_ = makeWorkbook("plan.xlsx", {"Rooms", "Floor 2"});
    context_ = AttachExcel(ExcelUse::Read, false);
    // A failed attach stops the setup here, before the empty context is used to open the workbook.
    ASSERT_TRUE(context_);
    book_ = open(context_->application, file_);
  }
  std::string file_;
  // Declared before the workbook, so it is destroyed after it and the application outlives its
  // workbook.
  std::optional<ExcelContext> context_;
  Object book_;
};

TEST_F(Sheets, FoundByExactName) {
  EXPECT_EQ(FindSheet(book_, "Rooms", false), 1);
  EXPECT_EQ(FindSheet(book_, "Floor 2", false), 2);
  // Zero means not found. Names are compared with their letter case, and without the last argument
  // set no sheet is added, as the count of 2 confirms.
  EXPECT_EQ(FindSheet(book_, "rooms", false), 0);
  EXPECT_EQ(automation::get(automation::getObject(book_, "Worksheets"), "Count").asInteger(), 2);
}

TEST_F(Sheets, MissingSheetIsAddedLastWithItsName) {
  EXPECT_EQ(FindSheet(book_, "Offices", true), 3);
  EXPECT_EQ(automation::get(automation::getObject(book_, "WorkSheets", {3}), "Name").asText(),
            "Offices");
  // A second call finds the sheet just added and returns the same position.
  EXPECT_EQ(FindSheet(book_, "Offices", true), 3);
}

TEST_F(Sheets, NameTheApplicationRefusesRaisesItsError) {
  EXPECT_THROW(FindSheet(book_, "a/b", true), automation::AutomationError);
  // Another sheet's name in other letter case is not found, and the application refuses it.
  EXPECT_THROW(FindSheet(book_, "ROOMS", true), automation::AutomationError);
}

TEST_F(Sheets, LastUsedRowAndColumn) {
  const Object sheet = automation::getObject(book_, "WorkSheets", {1});
  // An empty sheet gives zero for both, so the first free row is the result plus one.
  EXPECT_EQ(LastUsedRow(sheet), 0);
  EXPECT_EQ(LastUsedColumn(sheet), 0);
  // The lowest row and the rightmost column come from different cells, (7, 2) and (3, 5), so
  // neither result can be read from one last cell.
  automation::put(automation::getObject(sheet, "Cells", {7, 2}), "Value", "x");
  automation::put(automation::getObject(sheet, "Cells", {3, 5}), "Value", 1.5);
  EXPECT_EQ(LastUsedRow(sheet), 7);
  EXPECT_EQ(LastUsedColumn(sheet), 5);

  // And in the file once saved and opened again.
  automation::call(book_, "Save");
  automation::call(book_, "Close");
  book_ = open(context_->application, file_);
  const Object reopened = automation::getObject(book_, "WorkSheets", {1});
  EXPECT_EQ(LastUsedRow(reopened), 7);
  EXPECT_EQ(LastUsedColumn(reopened), 5);
}

}  // namespace
}  // namespace arvena::excel
