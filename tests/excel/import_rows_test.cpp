// Reading rows for the import: the unit lengths are read in when a sheet has none, and the
// numbers cells give.
#include "macro/excel/import_rows.h"

#include <gtest/gtest.h>

#include <cstring>

#include "macro/host/process_state.h"
#include "tests/excel/excel_fixture.h"

namespace arvena::testing {
namespace {

class ImportRows : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    std::memset(static_cast<void*>(&block_), 0, sizeof(MacroLocals));
    processState().locals = &block_;
  }
  void TearDown() override {
    processState().locals = nullptr;
    ExcelTest::TearDown();
  }
  MacroLocals block_;
};

// The clipboard's dimension unit by its type: feet and inches read as inches, the custom unit
// by its size.
TEST_F(ImportRows, DefaultUnitFollowsTheClipboardsDimensionFormat) {
  struct Case {
    std::uint8_t type;
    double size;
  };
  const Case cases[] = {{1, 32.0},
                        {2, 384.0},
                        {3, 1259.8425196850394},
                        {4, 12.598425196850394},
                        {5, 1.2598425196850394},
                        {6, 77.5}};
  UnitFormat& clipboard =
      block_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Clipboard)];
  clipboard.CusSz = 77.5;
  for (const Case& c : cases) {
    clipboard.Type = c.type;
    EXPECT_DOUBLE_EQ(excel::ImportDefaultUnit(), c.size) << "type " << int(c.type);
  }
}

TEST_F(ImportRows, NumbersAreReadWholeOrNotAtAll) {
  EXPECT_EQ(excel::ReadReal(" 12.5 "), 12.5);
  EXPECT_EQ(excel::ReadReal("-3e2"), -300.0);
  EXPECT_EQ(excel::ReadReal("12.5 ft"), std::nullopt);
  EXPECT_EQ(excel::ReadReal(""), std::nullopt);
  EXPECT_EQ(excel::ReadReal("nan"), std::nullopt);
  EXPECT_EQ(excel::ReadInteger("42"), 42);
  EXPECT_EQ(excel::ReadInteger("42.0"), 42);
  EXPECT_EQ(excel::ReadInteger("42.5"), std::nullopt);
  EXPECT_EQ(excel::ReadInteger("9999999999"), std::nullopt);
}

TEST_F(ImportRows, CellsReadAsTheGridShowsThem) {
  using automation::Variant;
  EXPECT_EQ(excel::CellText(Variant()), "");
  EXPECT_EQ(excel::CellText(Variant(12.5)), "12.5");
  EXPECT_EQ(excel::CellText(Variant(0.1 + 0.2)), "0.3");
  EXPECT_EQ(excel::CellText(Variant(true)), "TRUE");
  EXPECT_EQ(excel::CellText(Variant("Lab")), "Lab");
  EXPECT_THROW(excel::CellText(Variant::cellError(automation::kCellErrorNotAvailable)),
               automation::AutomationError);
}

// Why a row makes no space: the width and depth must read as numbers above 0, and the row must
// be one a record can link to. Other columns never skip a row.
TEST_F(ImportRows, RowsWithoutASizeOrBeyondTheLinkedRowsAreSkippedWithTheReason) {
  excel::ImportGrid grid(40000, 3);
  grid.setHeader(1, "{hdim}");
  grid.setHeader(2, "{vdim}");
  grid.setHeader(3, "{fllvl}");
  const struct {
    int row;
    const char* hdim;
    const char* vdim;
    const char* fllvl;
    std::optional<std::string> reason;
  } cases[] = {
      {2, "12", "10", "high", std::nullopt},
      {3, "TBD", "10", "", "{hdim} in column A holds \"TBD\", not a number"},
      {4, "12", " ", "", "{vdim} in column B is empty"},
      {5, "12", "0", "", "{vdim} in column B is 0, not above 0"},
      {6, "-1", "3", "", "{hdim} in column A is -1, not above 0"},
      {7, "1,5", "3", "", "{hdim} in column A holds \"1,5\", not a number"},
      {32767, "4", "5", "", std::nullopt},
      {32768, "4", "5", "", "the row lies beyond row 32767, the last row a space can be linked to"},
      {39999, "", "", "", "the row lies beyond row 32767, the last row a space can be linked to"},
  };
  for (const auto& c : cases) {
    grid.setValue(c.row, 1, c.hdim);
    grid.setValue(c.row, 2, c.vdim);
    grid.setValue(c.row, 3, c.fllvl);
    EXPECT_EQ(excel::RowSkipReason(grid, c.row), c.reason) << "row " << c.row;
  }
  grid.setValue(8, 1, "");
  grid.setValue(8, 2, "3");
  grid.uncomputed.insert({8, 1});
  EXPECT_EQ(excel::RowSkipReason(grid, 8), "{hdim} in A8 is a formula without a computed value");
  grid.setValue(9, 1, "4");
  grid.unreadable.insert({9, 2});
  EXPECT_EQ(excel::RowSkipReason(grid, 9), "{vdim} in column B holds an error value");
  // A skipped row is never refused at OK; a row that makes a space is, for a text level.
  EXPECT_EQ(excel::RowProblem(grid, 3, {}), std::nullopt);
  EXPECT_EQ(excel::RowProblem(grid, 2, {}), "Row 2, column C {fllvl}: \"high\" is not a number");
}

// The closing message names the first rows and cells and counts the rest.
TEST_F(ImportRows, NotesNameTheFirstRowsAndCellsAndCountTheRest) {
  std::vector<excel::SkippedRow> skipped;
  for (int r = 1; r <= 25; ++r) skipped.push_back({r, "why " + std::to_string(r)});
  std::vector<std::string> cells;
  for (int r = 1; r <= 22; ++r) cells.push_back("C" + std::to_string(r));
  EXPECT_EQ(excel::ImportNotes({}, {}), "");
  const std::string notes = excel::ImportNotes(skipped, cells);
  EXPECT_NE(notes.find("25 rows were skipped:"), std::string::npos) << notes;
  EXPECT_NE(notes.find("Row 20: why 20"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("Row 21:"), std::string::npos) << notes;
  EXPECT_NE(notes.find("... and 5 more"), std::string::npos) << notes;
  EXPECT_NE(notes.find("22 cells hold a formula without a computed value"), std::string::npos);
  EXPECT_NE(notes.find("C19, C20 and 2 more."), std::string::npos) << notes;
  EXPECT_NE(notes.find("save it there"), std::string::npos) << notes;
  const std::string one = excel::ImportNotes({{4, "why"}}, {});
  EXPECT_EQ(one.find("1 row was skipped:"), 0u) << one;
  EXPECT_EQ(one.find("formula"), std::string::npos) << one;
}

}  // namespace
}  // namespace arvena::testing
