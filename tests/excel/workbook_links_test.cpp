/*
 * Checks that link texts of the form path|sheet live in numbered attributes, QvzrXL1 onwards,
 * whose number LinkIndex returns. The link tests set up or inspect these attributes through the
 * fixture, while the last test turns paths into their |pathxls| form and back without them.
 */
#include "macro/excel/workbook_links.h"

#include "excel_fixture.h"

namespace arvena::excel {
namespace {

using testing::ExcelTest;

using WorkbookLinks = ExcelTest;

// Number 1 is taken by an integer, so the search must step over it rather than stop there.
TEST_F(WorkbookLinks, FoundByExactTextPastLinksOfAnotherKind) {
  putAttribute("QvzrXL1", atr_int, [](attrib& a) { a.v.int_val = 1; });
  putLongText("QvzrXL2", "|pathxls|a.xlsx|Rooms");
  putLongText("QvzrXL3", "|pathxls|b.xlsx|Rooms");
  EXPECT_EQ(LinkIndex("|pathxls|b.xlsx|Rooms", false), 3);
  EXPECT_EQ(LinkIndex("|pathxls|a.xlsx|Rooms", true), 2);
  // Asking for creation adds nothing when the text is already stored.
  EXPECT_FALSE(attribute("QvzrXL4"));
}

TEST_F(WorkbookLinks, MissingLinkIsCreatedOnlyWhenAsked) {
  putLongText("QvzrXL1", "/d/a.xlsx|Rooms");
  // 0 means not found, as link numbers start at 1.
  EXPECT_EQ(LinkIndex("/d/c.xlsx|Rooms", false), 0);
  EXPECT_FALSE(attribute("QvzrXL2"));
  EXPECT_EQ(LinkIndex("/d/c.xlsx|Rooms", true), 2);
  EXPECT_EQ(longText("QvzrXL2"), "/d/c.xlsx|Rooms");
  EXPECT_EQ(LinkIndex("/d/c.xlsx|Rooms", false), 2);
}

TEST_F(WorkbookLinks, LinksDifferingInLetterCaseAreTwoLinks) {
  EXPECT_EQ(LinkIndex("/d/Rooms.xlsx|Floor 1", true), 1);
  EXPECT_EQ(LinkIndex("/d/rooms.xlsx|floor 1", true), 2);
  EXPECT_EQ(LinkIndex("/d/Rooms.xlsx|Floor 1", true), 1);
  EXPECT_EQ(longText("QvzrXL2"), "/d/rooms.xlsx|floor 1");
}

// The link has 3 + 300 + 2 = 305 characters, so the cut drops the sheet name, and texts differing
// only after character 255 share number 1.
TEST_F(WorkbookLinks, LongLinkIsCutTo255BeforeStorageAndComparison) {
  const std::string link = "/d/" + std::string(300, 'x') + "|S";
  EXPECT_EQ(LinkIndex(link, true), 1);
  EXPECT_EQ(longText("QvzrXL1"), link.substr(0, 255));
  EXPECT_EQ(LinkIndex(link.substr(0, 255) + "other", false), 1);
}

TEST_F(WorkbookLinks, SheetUnitSizeIsADistanceOrNone) {
  putAttribute("QvzrXL1UD", atr_dis, [](attrib& a) { a.v.dis_val = 25.4; });
  // The same number stored as a plain real does not count as a unit size.
  putAttribute("QvzrXL2UD", atr_rl, [](attrib& a) { a.v.rl_val = 25.4; });
  EXPECT_EQ(SheetUnitSize(1), 25.4);
  EXPECT_EQ(SheetUnitSize(2), std::nullopt);
  EXPECT_EQ(SheetUnitSize(3), std::nullopt);
}

TEST_F(WorkbookLinks, PathsBelowTheExcelFolderUseThePlaceholder) {
  const std::string folder = dir("excel");
  std::string shouted = folder;
  for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The folder matches whatever its letter case, but the rest of the path keeps its own.
  const struct {
    std::string path;
    std::string compact;
  } cases[] = {
      {folder + "rooms.xlsx", "|pathxls|rooms.xlsx"},
      {shouted + "Rooms.xlsx", "|pathxls|Rooms.xlsx"},
      {dir("other") + "rooms.xlsx", dir("other") + "rooms.xlsx"},
      {"rooms.xlsx", "rooms.xlsx"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompactExcelPath(c.path), c.compact) << c.path;

  EXPECT_EQ(ExpandExcelPath("|pathxls|sub/rooms.xlsx"), folder + "sub/rooms.xlsx");
  // The placeholder is expanded only at the start of the path and in lower case.
  EXPECT_EQ(ExpandExcelPath("/d/|pathxls|rooms.xlsx"), "/d/|pathxls|rooms.xlsx");
  EXPECT_EQ(ExpandExcelPath("|PATHXLS|rooms.xlsx"), "|PATHXLS|rooms.xlsx");
}

}  // namespace
}  // namespace arvena::excel
