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

}  // namespace
}  // namespace arvena::testing
