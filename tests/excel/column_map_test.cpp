/*
 * Checks that a map of 420 spreadsheet columns survives being stored as up to ten text attributes,
 * each holding 42 slots of six characters. The tests build a grid of cells, save it under a
 * prefix, then look at the raw attributes or load the map again. An unmapped column is a blank
 * slot when stored and its own letters when loaded. The default map also goes to the ini file,
 * which supplies it when the drawing has no such attribute.
 */
#include "macro/excel/column_map.h"

#include "excel_fixture.h"
#include "macro/model/ini_file.h"

namespace arvena::excel {
namespace {

using testing::ExcelTest;

// The letters count in base 26 without a zero digit, so Z is followed by AA. Column 420 is 16 * 26
// + 4, giving P (16) and D (4).
TEST(ColumnLetters, LettersOfColumns) {
  const struct {
    int column;
    const char* letters;
  } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {420, "PD"}};
  for (const auto& c : cases) EXPECT_EQ(ColumnLetters(c.column), c.letters) << c.column;
}

class ColumnMap : public ExcelTest {
 protected:
  // 420 cells showing letters, with the given columns (1-based) mapped.
  static std::vector<std::string> grid(std::vector<std::pair<int, std::string>> mapped) {
    std::vector<std::string> cells;
    for (int c = 1; c <= kMapColumns; ++c) cells.push_back(ColumnLetters(c));
    // Columns count from 1 and the vector from 0, so a mapped column must lie between 1 and
    // kMapColumns.
    for (auto& [column, cell] : mapped) cells[column - 1] = cell;
    return cells;
  }
  static std::string chunkOf(std::vector<std::string> tags) {
    std::string chunk;
    // A tag may not be longer than kSlotWidth: the difference is unsigned and would wrap to a huge
    // count of blanks.
    for (auto& t : tags) chunk += t + std::string(kSlotWidth - t.size(), ' ');
    return chunk;
  }
};

TEST_F(ColumnMap, SavedChunksHoldSixCharacterSlotsAndLoadBack) {
  const std::string prefix = LinkMapPrefix(4);
  SaveColumnMap(prefix, grid({{1, "{nbr}"}, {3, "{rarea%}"}, {44, "{hdim}"}, {420, "{UF1}"}}), 0);

  const auto chunk0 = longText("QvzrXL4C0");
  ASSERT_TRUE(chunk0);
  EXPECT_EQ(chunk0->size(), 255u);
  EXPECT_EQ(*chunk0, chunkOf({"nbr", "", "rarea%"}) + std::string(255 - 18, ' '));
  // Chunk 0 ends with column 42, so column 44 is the second slot of chunk 1.
  EXPECT_EQ(longText("QvzrXL4C1")->substr(0, 12), chunkOf({"", "hdim"}));
  // Column 420 is 9 * 42 + 42, the last slot of chunk 9, at offset 246. Its six characters and the
  // three left over after 42 slots make the nine compared.
  EXPECT_EQ(longText("QvzrXL4C9")->substr(41 * 6, 9), "UF1      ");
  for (int k = 2; k <= 8; ++k)
    EXPECT_FALSE(attribute("QvzrXL4C" + std::to_string(k))) << "chunk " << k << " has no tag";

  const auto cells = LoadColumnMap(prefix);
  ASSERT_EQ(cells.size(), 420u);
  EXPECT_EQ(cells[0], "{nbr}");
  EXPECT_EQ(cells[1], "B");
  EXPECT_EQ(cells[2], "{rarea%}");
  EXPECT_EQ(cells[43], "{hdim}");
  EXPECT_EQ(cells[419], "{UF1}");
  EXPECT_EQ(cells[418], "PC");
}

TEST_F(ColumnMap, ShortChunkWrongKindAndMissingChunksLeaveColumnsUnmapped) {
  putLongText("QvzrXL2C0", "  name");  // only column A's slot
  // Chunks 1 and 2 begin at columns 43 and 85, cells 42 and 84 below, so a number read as text
  // would show there.
  putAttribute("QvzrXL2C1", atr_int, [](attrib& a) { a.v.int_val = 7; });
  putAttribute("QvzrXL2C2", atr_dis, [](attrib& a) { a.v.dis_val = 1.5; });
  const auto cells = LoadColumnMap(LinkMapPrefix(2));
  EXPECT_EQ(cells[0], "{name}");
  EXPECT_EQ(cells[1], "B");
  EXPECT_EQ(cells[41], "AP");
  EXPECT_EQ(cells[42], "AQ");
  EXPECT_EQ(cells[84], ColumnLetters(85));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ColumnMap, ChunkWithOnlyBlanksIsDeletedNotStored) {
  const std::string prefix = LinkMapPrefix(1);
  SaveColumnMap(prefix, grid({{2, "{area}"}}), 0);
  ASSERT_TRUE(longText("QvzrXL1C0"));
  SaveColumnMap(prefix, grid({}), 0);
  EXPECT_FALSE(attribute("QvzrXL1C0"));
}

TEST_F(ColumnMap, CellTextIsCutToATagOfSixCharacters) {
  // "{" + seven characters: the cell is cut to eight characters, the tag to six.
  SaveColumnMap(LinkMapPrefix(1), grid({{1, "{abcdefgh}"}, {2, "x{nbr}"}}), 0);
  // The second cell has its brace after an "x", so it counts as unmapped and its slot stays blank.
  EXPECT_EQ(longText("QvzrXL1C0")->substr(0, 12), "abcdef      ");
}

TEST_F(ColumnMap, ImportGridStartsAtItsSecondColumnAndLeavesLaterChunks) {
  const std::string prefix = LinkMapPrefix(3);
  putLongText("QvzrXL3C1", chunkOf({"keep"}));
  // The import grid: a row-number column, then columns A..E.
  SaveColumnMap(prefix, {"", "A", "{nbr}", "C", "D", "{name}"}, 1);
  EXPECT_EQ(longText("QvzrXL3C0")->substr(0, 30), chunkOf({"", "nbr", "", "", "name"}));
  // Six cells reach no further than chunk 0. A full grid, as in the blank-chunk test, covers every
  // chunk and clears those without tags.
  EXPECT_EQ(longText("QvzrXL3C1"), chunkOf({"keep"}));
}

TEST_F(ColumnMap, DefaultMapAlsoGoesToTheIniFileLinkMapsDoNot) {
  SaveColumnMap(kDefaultMapPrefix, grid({{1, "{nbr}"}}), 0);
  SaveColumnMap(LinkMapPrefix(1), grid({{1, "{nbr}"}}), 0);
  const model::IniFile ini(model::MacroIniPath());
  const auto section = model::SettingsSection();
  ASSERT_TRUE(ini.read(section, "QvzrXLdftC0"));
  EXPECT_TRUE(ini.read(section, "QvzrXLdftC0")->starts_with("nbr"));
  EXPECT_FALSE(ini.read(section, "QvzrXL1C0"));

  // A new drawing starts from the default map kept in the ini file.
  auto stored = attribute("QvzrXLdftC0");
  ASSERT_TRUE(stored);
  // With the attribute gone, the tag can come back only from the ini file.
  host().atr_delsys(&*stored);
  EXPECT_EQ(LoadColumnMap(kDefaultMapPrefix)[0], "{nbr}");
}

}  // namespace
}  // namespace arvena::excel
