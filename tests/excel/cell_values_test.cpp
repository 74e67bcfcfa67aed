/*
 * Checks how a tag such as "area" becomes a spreadsheet cell's value: a number in the target's
 * units, a text, or null. The tests build a space's facts and a set of units by hand and pass both
 * to StandardCellValue, or to CellValue when the fields stored on a space entity count too. Others
 * check how CurrentCellUnits and LengthUnitName choose and name the length unit from the
 * clipboard's format or a sheet's own unit. Those that call CurrentCellUnits must first put zeroed
 * format records into the process state and take them out again before the records are freed.
 */
#include "macro/excel/cell_values.h"

#include <cstring>
#include <memory>
#include <numbers>

#include "contract/short_string.hpp"
#include "excel_fixture.h"
#include "macro/host/macro_locals.h"
#include "macro/host/process_state.h"
#include "macro/labels/current_format.h"
#include "macro/model/user_fields.h"

namespace arvena::excel {
namespace {

using automation::Variant;
using automation::VariantKind;
using testing::ExcelTest;

using CellValues = ExcelTest;

void expectSame(const Variant& actual, const Variant& expected, std::string_view tag) {
  // The kind is compared first, so the text "101" cannot pass for the number 101. For kinds other
  // than Real and Text, such as null, agreement of the kind is the whole test. A failed assertion
  // leaves only this helper, so the caller goes on to its next case.
  ASSERT_EQ(actual.kind(), expected.kind()) << tag;
  if (expected.kind() == VariantKind::Real) {
    EXPECT_DOUBLE_EQ(actual.asReal(), expected.asReal()) << tag;
  } else if (expected.kind() == VariantKind::Text) {
    EXPECT_EQ(actual.asText(), expected.asText()) << tag;
  }
}

// A space of 4 x 3 metres in millimetre-sized units, written in metres (areas in square metres).
SpaceFacts sampleSpace() {
  SpaceFacts s;
  dcal::assign(s.record.Num, "101");
  // The trailing blanks and tab must be gone from the cell, which expects plain "Office".
  dcal::assign(s.record.Name, "Office \t ");
  dcal::assign(s.record.Category, "Work");
  s.record.hdim = 4000;
  s.record.vdim = 3000;
  // Outline and void are kept apart so that their sum can be checked: (14000 + 2000) / 1000 = 16
  // for "perim", 14 and 2 for the single parts.
  s.record.OutlinePerim = 14000;
  s.record.VoidPerim = 2000;
  // The net area is smaller than the gross area by the void's 1e6, which is the 1.0 expected for
  // "varea".
  s.record.area = 11e6;
  s.record.GrossArea = 12e6;
  s.record.OutlinePerimArea = 28e6;
  s.record.VoidPerimArea = 4e6;
  s.record.volume = 22e9;
  s.layer = "Floor 1";
  // Both levels are measured from the same zero, while the "ceilng" cell gives the height above
  // the floor: (3000 - 500) / 1000 = 2.5.
  s.floorLevel = 500;
  s.ceilingLevel = 3000;
  return s;
}

CellUnits metres() {
  CellUnits u;
  u.length = 1000;
  u.area = 1e6;
  // The three area divisors differ on purpose: a value divided by the wrong one is out by a factor
  // of ten or more and fails. The walls' 32e6 over 1e4 gives the 3200 expected for "parea".
  u.wallArea = 1e4;   // walls in an alternate unit
  u.fieldArea = 1e5;  // user-field areas in another unit again
  u.volume = 1e9;
  u.lengthLabel = "m";
  u.areaLabel = "m2";
  u.alternateAreaLabel = "dm2";
  u.volumeLabel = "m3";
  // The share uses the net area: 11e6 / 44e6 = 0.25. The gross area would give about 0.27.
  u.reportTotalArea = 44e6;
  u.drawingTotalArea = 0;  // no total: the share cannot be formed
  return u;
}

TEST_F(CellValues, StandardTagsGiveNumbersInTheTargetsUnitsAndTexts) {
  const SpaceFacts space = sampleSpace();
  const CellUnits units = metres();
  // The tags are accepted in either case. "sdim" and "Ldim" give the shorter and the longer of the
  // two dimensions. A share without a total and a group without a grouping give an empty text,
  // while "count" gives null because one space has no count of its own.
  const struct {
    std::string_view tag;
    Variant value;
  } cases[] = {
      {"nbr", Variant("101")},     {"NAME", Variant("Office")}, {"hdim", Variant(4.0)},
      {"vdim", Variant(3.0)},      {"sdim", Variant(3.0)},      {"Ldim", Variant(4.0)},
      {"perim", Variant(16.0)},    {"operim", Variant(14.0)},   {"vperim", Variant(2.0)},
      {"dunit", Variant("m")},     {"area", Variant(11.0)},     {"oarea", Variant(12.0)},
      {"varea", Variant(1.0)},     {"aunit", Variant("m2")},    {"parea", Variant(3200.0)},
      {"oparea", Variant(2800.0)}, {"vparea", Variant(400.0)},  {"aaunit", Variant("dm2")},
      {"vol", Variant(22.0)},      {"vunit", Variant("m3")},    {"rarea%", Variant(0.25)},
      {"darea%", Variant("")},     {"lyr", Variant("Floor 1")}, {"cat", Variant("Work")},
      {"grp", Variant("")},        {"fllvl", Variant(0.5)},     {"ceilng", Variant(2.5)},
      {"count", Variant::null()},
  };
  for (const auto& c : cases) {
    const auto value = StandardCellValue(c.tag, space, units);
    ASSERT_TRUE(value) << c.tag;
    expectSame(*value, c.value, c.tag);
  }
  // A tag outside the standard set gives no value at all, which differs from a null value. Braces
  // are not stripped here, so the caller has to pass the bare tag.
  EXPECT_FALSE(StandardCellValue("occ", space, units));
  EXPECT_FALSE(StandardCellValue("{area}", space, units));
}

TEST_F(CellValues, GroupTagFollowsTheReportsGrouping) {
  const SpaceFacts space = sampleSpace();
  CellUnits units = metres();
  // With no grouping set, the same tag gave an empty text in the standard table above.
  units.grouping = reports::Grouping::ByLayer;
  EXPECT_EQ(StandardCellValue("grp", space, units)->asText(), "Floor 1");
  units.grouping = reports::Grouping::ByCategory;
  EXPECT_EQ(StandardCellValue("GRP", space, units)->asText(), "Work");
}

TEST_F(CellValues, LengthUnitsAreNamedByTheirSize) {
  // The names compared below come from the label file, so it has to be in the support folder
  // before it is loaded. copy_file throws if the target exists already, so the folder must start
  // without it.
  std::filesystem::copy_file(std::string(ARVENA_SOURCE_DIR) + "/support/Arvena.lbl",
                             dir("support") + "mervane/Arvena.lbl");
  ASSERT_TRUE(LoadMessageFiles("Arvena", true));
  // Sizes are in drawing units. The added 0.000001 shows that a size needs to match only within a
  // tolerance. 77 is the fallback size passed to the call and so takes the fallback name "clip";
  // 100 matches nothing and gives "?units?".
  const struct {
    double size;
    std::string name;
  } cases[] = {
      {384.0, LabelText(355).label},
      {32.0, LabelText(322).label},
      {1.2598425196850394, LabelText(356).label},
      {12.598425196850394 + 0.000001, LabelText(357).label},
      {1259.8425196850394, LabelText(255).label},
      {100.0, "?units?"},
      {77.0, "clip"},
  };
  for (const auto& c : cases) EXPECT_EQ(LengthUnitName(c.size, 77.0, "clip"), c.name) << c.size;
  // Labels that all came back alike would make the table above pass without proving anything.
  EXPECT_NE(LabelText(355).label, LabelText(322).label);
  // A metre is named "Meters", not by the "Custom" entry of the unit lists.
  EXPECT_EQ(LengthUnitName(1259.8425196850394, 77.0, "clip"), "Meters");
}

TEST_F(CellValues, SheetUnitWinsOverTheClipboardsLengthUnit) {
  // The format records as a fresh start leaves them.
  auto locals = std::make_unique<MacroLocals>();
  std::memset(static_cast<void*>(locals.get()), 0, sizeof(MacroLocals));
  processState().locals = locals.get();
  // Declared after locals and therefore destroyed before it, so the process state lets go of the
  // pointer before the memory is freed, also when an assertion ends the test early.
  struct Restore {
    ~Restore() { processState().locals = nullptr; }
  } restore;
  const double clipboard = labels::DimensionUnitSize(FormatTarget::Clipboard);
  EXPECT_EQ(CurrentCellUnits(std::nullopt).length, clipboard);
  // A fresh start's clipboard format has no unit text: the unit is still named.
  EXPECT_FALSE(CurrentCellUnits(std::nullopt).lengthLabel.empty());
  // Picks a size that differs from the clipboard's, whatever that is, so the sheet's unit cannot
  // match by chance.
  const double other = clipboard == 100.0 ? 200.0 : 100.0;
  const CellUnits sheet = CurrentCellUnits(other);
  EXPECT_EQ(sheet.length, other);
  EXPECT_EQ(sheet.lengthLabel, "?units?");
  // A sheet's unit replaces the length only; areas still follow the clipboard's format.
  EXPECT_EQ(sheet.area, labels::AreaUnitSize(FormatTarget::Clipboard, false));
}

// The unit cell names the sheet's length unit whatever the clipboard's format: a drawing in feet
// and inches (whose format carries no unit text) names its foot, a labelled unit keeps its label.
TEST_F(CellValues, UnitCellNamesTheLengthUnitOfEveryClipboardFormat) {
  std::filesystem::copy_file(std::string(ARVENA_SOURCE_DIR) + "/support/Arvena.lbl",
                             dir("support") + "mervane/Arvena.lbl");
  ASSERT_TRUE(LoadMessageFiles("Arvena", true));
  auto locals = std::make_unique<MacroLocals>();
  std::memset(static_cast<void*>(locals.get()), 0, sizeof(MacroLocals));
  processState().locals = locals.get();
  struct Restore {
    ~Restore() { processState().locals = nullptr; }
  } restore;
  // A reference into the records the process state points to, so each change in the loop is seen
  // by the next CurrentCellUnits call.
  UnitFormat& clipboard =
      locals->NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Clipboard)];
  // Without a sheet unit the format's own text wins, and an empty text falls back to the name of
  // the unit's size. With a sheet unit the size decides, even against a labelled format: "mm" with
  // 384 is named like the foot.
  const struct {
    std::uint8_t type;
    const char* unitText;
    std::optional<double> sheetUnit;
    std::string name;
  } cases[] = {
      {dimension_type::FeetInches, "", std::nullopt, LabelText(355).label},
      {dimension_type::FeetInches, "", 32.0, LabelText(322).label},
      {dimension_type::FeetInches, "", 384.0, LabelText(355).label},
      {dimension_type::DecimalFeet, "ft", std::nullopt, "ft"},
      {dimension_type::Meters, "m", std::nullopt, "m"},
      {dimension_type::Meters, "", std::nullopt, LabelText(255).label},
      {dimension_type::Millimeters, "mm", 384.0, LabelText(355).label},
  };
  for (const auto& c : cases) {
    clipboard.Type = c.type;
    dcal::assign(clipboard.UntDp, c.unitText);
    const CellUnits units = CurrentCellUnits(c.sheetUnit);
    // The type is a one-byte integer, which a stream would print as a character, hence the
    // conversion to int.
    EXPECT_EQ(units.lengthLabel, c.name) << "type " << int(c.type) << " \"" << c.unitText << "\"";
    EXPECT_FALSE(units.lengthLabel.empty());
    SpaceFacts space = sampleSpace();
    // The label must also reach the cell itself by way of the "dunit" tag.
    EXPECT_EQ(StandardCellValue("dunit", space, units)->asText(), c.name);
  }
}

TEST_F(CellValues, UserFieldsGiveTheSpacesValueElseTheDefault) {
  entity space{};
  // A plain line serves as the space. CellValue reads the field values from this entity, while the
  // standard tags come from the facts passed beside it.
  host().ent_init(&space, entlin);
  space.u.lin.pt2 = Point{10, 0, 0};
  ASSERT_TRUE(host().ent_add(&space));
  const auto putField = [&](const model::UserFieldValue& v) {
    ASSERT_TRUE(model::WriteSpaceFieldValue(space, v));
  };
  using model::UserFieldType;
  // The braces hold the text, the whole number and the real number in turn, and the type decides
  // which one is used.
  putField({"occ", UserFieldType::integer, {"", 12, 0}});
  putField({"fin", UserFieldType::str, {"0012", 0, 0}});
  putField({"wall", UserFieldType::dis, {"", 0, 2500}});
  putField({"turn", UserFieldType::ang, {"", 0, std::numbers::pi / 2}});
  putField({"floor", UserFieldType::area, {"", 0, 3e6}});
  model::UserFieldDef def;
  // The saved list defines only "seats", and the space has no value for it, so its default is
  // used. The other fields are found on the space although this list does not name them.
  def.tag = "seats";
  def.numeric = UserFieldType::rl;
  def.defaultValue.real = 1.5;
  model::UserFieldDefList list;
  list.items.push_back(def);
  model::SaveUserFieldDefs(list);

  const SpaceFacts facts = sampleSpace();
  const CellUnits units = metres();
  // The apostrophe makes the spreadsheet keep "0012" as text with its zeros. Angles are stored in
  // radians and given in degrees, so pi / 2 becomes 90. The area field uses its own divisor: 3e6 /
  // 1e5 = 30. A tag known nowhere gives null, and "area" falls to the standard tags.
  const struct {
    std::string_view tag;
    Variant value;
  } cases[] = {
      {"occ", Variant(12.0)},    {"fin", Variant("'0012")}, {"wall", Variant(2.5)},
      {"turn", Variant(90.0)},   {"floor", Variant(30.0)},  {"seats", Variant(1.5)},
      {"none", Variant::null()}, {"area", Variant(11.0)},
  };
  for (const auto& c : cases) {
    expectSame(CellValue(c.tag, space, facts, units), c.value, c.tag);
  }
}

}  // namespace
}  // namespace arvena::excel
