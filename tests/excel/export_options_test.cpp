/*
 * Checks where the starting values of an Excel export come from. PrepareExportOptions opens the
 * workbook, or makes it when the path does not exist, and returns its sheets, a column map and the
 * number of rows to leave above. The map is that of the link to the first sheet if there is one,
 * otherwise the stored default map. Settings and links are stored state, so a test saves them
 * before the call that has to see them.
 */
#include "macro/excel/export_options.h"

#include <nlohmann/json.hpp>

#include "excel_fixture.h"
#include "macro/excel/column_map.h"
#include "macro/excel/workbook_links.h"
#include "macro/host/host_paths.h"
#include "macro/model/settings.h"
#include "tests/excel/workbook_files.h"

namespace arvena::excel {
namespace {

using nlohmann::json;
using testing::ExcelTest;

class ExportOptionsTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    // A first cell of "{nbr}" in a later result shows that the default map was used.
    SaveColumnMap(kDefaultMapPrefix, {"{nbr}", "{name}"}, 0);
  }
};

TEST_F(ExportOptionsTest, ExistingWorkbookListsItsSheetsWithTheDefaultMap) {
  const std::string file = makeWorkbook("plan.xlsx", {"Plan", "Rooms"});
  const std::string before = testing::FileBytes(file);
  model::SaveInt(kRowsAboveSetting, 3);
  const auto options = PrepareExportOptions(file);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->sheets, (std::vector<std::string>{"Plan", "Rooms"}));
  // Two cells were stored, so column C has none and reads back as its own letter; the size check
  // guards index 2.
  ASSERT_GE(options->map.size(), 3u);
  EXPECT_EQ(options->map[0], "{nbr}");
  EXPECT_EQ(options->map[1], "{name}");
  EXPECT_EQ(options->map[2], "C");
  EXPECT_EQ(options->rowsAbove, 3);
  // Preparing ends the Excel instance it started and does not save the workbook again.
  EXPECT_EQ(server_.liveStartedInstances(), 0u);
  EXPECT_EQ(testing::FileBytes(file), before);
}

TEST_F(ExportOptionsTest, LinkOfTheFirstSheetBringsItsOwnMap) {
  const std::string file = makeWorkbook("linked.xlsx", {"Rooms", "Other"});
  const std::string link = AcceptExportOptions(file, "Rooms", {"B", "{area}"});
  EXPECT_EQ(link, file + "|Rooms");
  const int n = LinkIndex(link, false);
  ASSERT_GT(n, 0);
  EXPECT_EQ(LoadColumnMap(LinkMapPrefix(n))[1], "{area}");

  const auto options = PrepareExportOptions(file);
  ASSERT_TRUE(options);
  // A cell without a tag reads back as the letter of its own column: "B" was stored for column A
  // and comes back as "A".
  EXPECT_EQ(options->map[0], "A");
  EXPECT_EQ(options->map[1], "{area}");
  // A link of another sheet of the workbook does not count.
  AcceptExportOptions(makeWorkbook("second.xlsx", {"Plan", "Rooms"}), "Rooms", {"{vol}"});
  // The first sheet here is "Plan" and the link names "Rooms", so the default map applies.
  EXPECT_EQ(PrepareExportOptions(dir("books") + "second.xlsx")->map[0], "{nbr}");
}

TEST_F(ExportOptionsTest, NewWorkbookIsMadeBlankOrFromTheTemplate) {
  const std::string blank = dir("books") + "blank.xlsx";
  // The file does not exist yet; preparing the options is what creates it on disk.
  const auto plain = PrepareExportOptions(blank);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->sheets, (std::vector<std::string>{"Sheet1"}));
  EXPECT_EQ(testing::OpenpyxlSheets(blank), (std::vector<std::string>{"Sheet1"}));

  const std::string templ = makeWorkbook("template.xlsx", {"Cover", "Data"});
  const std::string templBytes = testing::FileBytes(templ);
  model::SaveStr(kTemplateSetting, templ);
  const std::string made = dir("books") + "made.xlsx";
  const auto fromTemplate = PrepareExportOptions(made);
  ASSERT_TRUE(fromTemplate);
  EXPECT_EQ(fromTemplate->sheets, (std::vector<std::string>{"Cover", "Data"}));
  EXPECT_EQ(testing::OpenpyxlSheets(made), (std::vector<std::string>{"Cover", "Data"}));
  // The new workbook takes over the template's sheets while the template itself stays byte for
  // byte the same.
  EXPECT_EQ(testing::FileBytes(templ), templBytes);
  EXPECT_EQ(boxes_.shown.size(), 0u);
}

TEST_F(ExportOptionsTest, UnusableTemplateGivesABlankWorkbookAndSaysSo) {
  model::SaveStr(kTemplateSetting, dir("books") + "gone.xlsx");
  const std::string made = dir("books") + "instead.xlsx";
  const auto options = PrepareExportOptions(made);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->sheets, (std::vector<std::string>{"Sheet1"}));
  // A missing template does not cancel the export: one error is shown and the workbook is made
  // blank.
  EXPECT_EQ(boxCount(MessageBoxKind::Error), 1u);
  EXPECT_EQ(testing::OpenpyxlSheets(made), (std::vector<std::string>{"Sheet1"}));
}

TEST_F(ExportOptionsTest, RefusedWorkbookLeavesTheSheetsEmptyAndNoApplicationCancels) {
  const std::string damaged = dir("books") + "damaged.xlsx";
  {
    std::ofstream out(damaged, std::ios::binary);
    out << "not a workbook";
  }
  const auto options = PrepareExportOptions(damaged);
  ASSERT_TRUE(options);
  // A file Excel refuses still yields options, with no sheets but with the default map, and is not
  // overwritten.
  EXPECT_TRUE(options->sheets.empty());
  EXPECT_EQ(boxCount(MessageBoxKind::Information), 1u);
  EXPECT_EQ(options->map[0], "{nbr}");
  EXPECT_EQ(testing::FileBytes(damaged), "not a workbook");

  server_.setCanCreate(false);
  // Without an Excel application there is no result at all, unlike the refused file above.
  EXPECT_FALSE(PrepareExportOptions(damaged));
}

TEST_F(ExportOptionsTest, StoredDefaultsAreWhatTheNextExportStartsFrom) {
  const std::string templ = makeWorkbook("defaults.xlsx", {"Summary"});
  StoreExcelDefaults({templ, 4, {"B", "{lyr}"}});
  const ExcelDefaults loaded = LoadExcelDefaults();
  EXPECT_EQ(loaded.templatePath, templ);
  EXPECT_EQ(loaded.rowsAbove, 4);
  EXPECT_EQ(loaded.map[1], "{lyr}");

  const auto options = PrepareExportOptions(dir("books") + "fresh.xlsx");
  ASSERT_TRUE(options);
  EXPECT_EQ(options->sheets, (std::vector<std::string>{"Summary"}));
  EXPECT_EQ(options->rowsAbove, 4);
  EXPECT_EQ(options->map[0], "A");
  EXPECT_EQ(options->map[1], "{lyr}");

  // The dialog's grid holds every column: a grid without tags clears the map.
  StoreExcelDefaults({"", -3, std::vector<std::string>(kMapColumns, "")});
  // A negative row count reads back as 0.
  EXPECT_EQ(LoadExcelDefaults().rowsAbove, 0);
  // The "{lyr}" stored earlier is gone, so column B falls back to its letter.
  EXPECT_EQ(LoadExcelDefaults().map[1], "B");
}

TEST_F(ExportOptionsTest, TemplatePathsExpandTheirFolderMarks) {
  // The mark stands for a folder path that already ends in its separator, as the file name follows
  // directly.
  EXPECT_EQ(ExpandTemplatePath("|pathdfd|t.xlsx"), HostPath(path_drawings) + "t.xlsx");
  EXPECT_EQ(ExpandTemplatePath("|pathxls|t.xlsx"), ExpandExcelPath("|pathxls|t.xlsx"));
  EXPECT_EQ(ExpandTemplatePath("/d/t.xlsx"), "/d/t.xlsx");
}

}  // namespace
}  // namespace arvena::excel
