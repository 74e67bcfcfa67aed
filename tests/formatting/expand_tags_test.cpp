// Pattern expansion over a space record with a table of format records and a stand-in for the
// user fields: tag vocabulary, capitals, repeats, user-field tags and broken patterns.
#include "macro/labels/tags/expand_tags.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "contract/short_string.hpp"
#include "macro/labels/tags/field_value_text.h"
#include "macro/labels/tags/percent_text.h"
#include "macro/labels/tags/tag_table.h"
#include "macro/labels/unit_tables.h"

namespace arvena::labels::tags {
namespace {

// Lengths count 32 units to the inch, so a foot is 12 × 32 = 384 and a metre 32 / 0.0254, about
// 1259.84. Areas scale by the square and volumes by the cube.
constexpr double kFoot = 384.0;
constexpr double kSqFt = kFoot * kFoot;
constexpr double kMetre = 32.0 / 0.0254;

// Stands in for the user fields with a map keyed by the text between the braces: "{Fin}" looks up
// "Fin". A missing key gives nullopt, which makes the expander drop the tag. Lookups are counted
// before the search, so misses count too.
class FakeFields : public UserFieldSource {
 public:
  std::map<std::string, std::string> values;
  int lookups = 0;
  std::optional<std::string> ValueText(std::string_view tag) override {
    ++lookups;
    auto it = values.find(std::string(tag));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// The callback has no argument for passing state, so the counter is global. It outlives a test,
// which must set it to 0 before counting.
int gHostCalls = 0;
// Writes "H" and the distance cut to a whole number of units, so a test can tell host text from
// the formatter's own: 12.5 feet become "H4800".
void DCAL_CALL CountingDistance(double d, str255* out) {
  ++gHostCalls;
  dcal::assign(*out, "H" + std::to_string(static_cast<long long>(d)));
}

class ExpandTagsTest : public ::testing::Test {
 protected:
  // Builds the same formats and room for each test; tests then change single fields. The expected
  // texts below are worked out from these numbers.
  void SetUp() override {
    // The index k * 3 + t has to agree with unitFormatIndex, which Labels() uses; a different
    // number or order of targets would put the defaults in the wrong records.
    for (std::size_t k = 0; k < kQuantityKindCount; ++k)
      for (std::size_t t = 0; t < kFormatTargetCount; ++t)
        formats[k * 3 + t] = DefaultUnitFormat(static_cast<QuantityKind>(k), 0);
    // Labels: decimal feet, square metres (main), square feet (alternate), cubic feet.
    Labels(QuantityKind::Dimension).Type = dimension_type::DecimalFeet;
    Labels(QuantityKind::Dimension).DecPl = 2;
    dcal::assign(Labels(QuantityKind::Dimension).UntDp, "ft");
    Labels(QuantityKind::Area) = DefaultUnitFormat(QuantityKind::Area, area_type::SquareMeters);
    Labels(QuantityKind::Area).DecPl = 2;
    Labels(QuantityKind::AlternateArea) =
        DefaultUnitFormat(QuantityKind::AlternateArea, area_type::SquareFeet);
    Labels(QuantityKind::AlternateArea).DecPl = 0;
    dcal::assign(Labels(QuantityKind::Volume).UntDp, "cf");
    Labels(QuantityKind::Volume).DecPl = 1;
    ctx.formats = FormatTable(formats);
    // Sends wall areas to the alternate format, so they appear in square feet while room areas
    // stay in square metres.
    ctx.alternate.wallAreas = true;

    std::memset(&rec, 0, sizeof rec);
    rec.len = 255;
    dcal::assign(rec.Num, "101");
    // The blank at the end is deliberate: "{name}" must give "Office" without it.
    dcal::assign(rec.Name, "Office ");
    dcal::assign(rec.Category, "Work");
    rec.hdim = 12.5 * kFoot;
    rec.vdim = 10 * kFoot;
    rec.area = 12.25 * kMetre * kMetre;
    // 0.75 square metres above the room area; that difference is what "{varea}" shows.
    rec.GrossArea = 13 * kMetre * kMetre;
    // Outline and void measures are stored apart and added for the totals: 45 + 4 = 49 feet for
    // "{perim}", 405 + 36 = 441 square feet for "{parea}".
    rec.OutlinePerim = 45 * kFoot;
    rec.VoidPerim = 4 * kFoot;
    rec.OutlinePerimArea = 405 * kSqFt;
    rec.VoidPerimArea = 36 * kSqFt;
    rec.volume = 1102.5 * kSqFt * kFoot;

    in.record = &rec;
    in.layer = "Level 1";
    in.floorLevel = 2 * kFoot;
    // "{ceilng}" shows the height above the floor and not this level: 11 - 2 = 9 feet.
    in.ceilingLevel = 11 * kFoot;
  }

  UnitFormat& Labels(QuantityKind k) { return formats[unitFormatIndex(k, FormatTarget::Labels)]; }

  // Passing false hands over a null source, which switches user-field handling off: unknown tags
  // then stay in the text instead of being dropped.
  std::string Expand(std::string_view pattern, bool withFields = true) {
    return ExpandPattern(pattern, in, ctx, withFields ? &fields : nullptr);
  }

  // Must be declared before ctx, whose initialiser reads this array; members are initialised in
  // declaration order.
  std::array<UnitFormat, kUnitFormatCount> formats{};
  FormatContext ctx{FormatTable(formats)};
  model::StandardAtr rec{};
  TagInputs in;
  FakeFields fields;
};

struct PatternCase {
  const char* pattern;
  const char* expected;
};

class Patterns : public ExpandTagsTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(Patterns, ExpandToTheExpectedText) {
  // The value of "Brace" looks like a built-in tag, to show that text coming from a field is not
  // expanded again.
  fields.values = {{"Fin", "Oak"}, {"Occ", "12"}, {"Brace", "{nbr}"}};
  EXPECT_EQ(Expand(GetParam().pattern), GetParam().expected) << GetParam().pattern;
}

// "{{nbr}" and "{{Fin}}" differ because built-in tags are replaced first. In "{{nbr}" only "{nbr}"
// is replaced and the spare brace stays. In "{{Fin}}" the field tag runs from the first opening to
// the first closing brace, so "{Fin" is looked up, not found and dropped, leaving "}".
INSTANTIATE_TEST_SUITE_P(
    Table, Patterns,
    ::testing::Values(
        PatternCase{"{nbr} - {NAME}", "101 - OFFICE"}, PatternCase{"{nbr} {name}", "101 Office"},
        PatternCase{"{Area} {aunit}", "12.25 m2"}, PatternCase{"{AREA} {AUNIT}", "12.25 M2"},
        PatternCase{"{area}/{area}", "12.25/12.25"},
        PatternCase{"{hdim} x {vdim} {dunit}", "12.5 x 10 ft"},
        PatternCase{"{sdim} {ldim}", "10 12.5"}, PatternCase{"{dunit}", "ft"},
        PatternCase{"{perim} {operim} {vperim}", "49 45 4"},
        PatternCase{"{oarea} {varea}", "13 0.75"},
        // Wall areas are written with the alternate format (switch on).
        PatternCase{"{parea} {oparea} {vparea} {aaunit}", "441 405 36 S.F."},
        PatternCase{"{aaunit}", "S.F."}, PatternCase{"{vol} {vunit}", "1,102.5 cf"},
        PatternCase{"{VUNIT}", "CF"}, PatternCase{"{lyr}", "Level 1"},
        PatternCase{"{LYR}", "LEVEL 1"}, PatternCase{"{cat}/{grp}", "Work/Work"},
        PatternCase{"{fllvl} {ceilng}", "2 9"},
        // Percentages of zero totals, as in every label, and the count.
        PatternCase{"{rarea%} {darea%} {count}", "%%% %%% 0"},
        // Mixed case matches; only a tag without lower-case letters asks for capitals.
        PatternCase{"{NaMe}", "Office"}, PatternCase{"{nBR}", "101"},
        // User-field tags: values, unknown tags dropped, unmatched braces kept.
        PatternCase{"{Fin} floor", "Oak floor"}, PatternCase{"{Colour} rest", " rest"},
        PatternCase{"{nbr} {", "101 {"}, PatternCase{"{nbr} {Fin", "101 {Fin"},
        PatternCase{"a}b{nbr}c}", "a}b101c}"}, PatternCase{"{}x", "x"},
        PatternCase{"{{nbr}", "{101"}, PatternCase{"{{Fin}}", "}"},
        PatternCase{"{Occ}{Occ}", "1212"},
        // A field value is not searched again for tags.
        PatternCase{"{Brace}!", "{nbr}!"}, PatternCase{"", ""},
        PatternCase{"plain text", "plain text"},
        PatternCase{"Raum {nbr} – Größe {area}", "Raum 101 – Größe 12.25"}));

TEST_F(ExpandTagsTest, WithoutUserFieldsBracesStay) {
  EXPECT_EQ(Expand("{nbr} {Fin} {", false), "101 {Fin} {");
  EXPECT_EQ(fields.lookups, 0);
}

TEST_F(ExpandTagsTest, CapitalsFollowUnicode) {
  dcal::assign(rec.Name, "Büro élevé");
  EXPECT_EQ(Expand("{NAME}"), "BÜRO ÉLEVÉ");
  EXPECT_EQ(Expand("{name}"), "Büro élevé");
}

TEST_F(ExpandTagsTest, NameTrimsTrailingBlanksAndControlCharacters) {
  dcal::assign(rec.Name, "Store \t\r\n  ");
  EXPECT_EQ(Expand("[{name}]"), "[Store]");
  // Only the name is trimmed; the number keeps its blanks on both sides.
  dcal::assign(rec.Num, " 7 ");
  EXPECT_EQ(Expand("[{nbr}]"), "[ 7 ]");
}

TEST_F(ExpandTagsTest, ValuesHoldingTheirOwnTagDoNotLoop) {
  dcal::assign(rec.Name, "{name}{NAME}");
  // The source is off because the tags left in the result would otherwise be looked up as user
  // fields and dropped.
  EXPECT_EQ(Expand("{name}", false), "{name}{NAME}");
  // A value may hold a later tag, which is then replaced in its turn.
  dcal::assign(rec.Name, "A {nbr} {area}");
  // "{nbr}" stays because it is the first entry of the tag table and its turn is over when the
  // name is put in; "{area}" is still to come.
  EXPECT_EQ(Expand("{name}", false), "A {nbr} 12.25");
}

TEST_F(ExpandTagsTest, SquareRoomShowsItsWidthForBothDimensions) {
  rec.hdim = rec.vdim = 3 * kFoot;
  EXPECT_EQ(Expand("{sdim}|{ldim}"), "3|3");
  // Now hdim is the smaller side. The fixture's room has hdim as the larger one, so both orders
  // are covered.
  rec.vdim = 3.5 * kFoot;
  EXPECT_EQ(Expand("{sdim}|{ldim}"), "3|3.5");
}

TEST_F(ExpandTagsTest, BlankCategoryGroupsByLayer) {
  dcal::assign(rec.Category, "   ");
  // Blanks alone count as no category for "{grp}", yet "{cat}" still writes them as stored.
  EXPECT_EQ(Expand("{grp}|{cat}"), "Level 1|   ");
  dcal::assign(rec.Category, "");
  EXPECT_EQ(Expand("{GRP}"), "LEVEL 1");
}

TEST_F(ExpandTagsTest, PercentagesOfReportAndDrawingTotals) {
  // Dividing by the wanted share makes the percentages 45.678 and 5.4321, which three significant
  // digits turn into 45.7 and 5.43.
  in.reportTotalArea = rec.area / 0.45678;
  in.drawingTotalArea = rec.area / 0.054321;
  // The largest 16-bit unsigned value, expected without a sign or a thousands separator.
  in.count = 65535;
  EXPECT_EQ(Expand("{rarea%}|{darea%}|{count}"), "45.70|5.43|65535");
}

TEST_F(ExpandTagsTest, EachQuantityIsFormattedOnce) {
  // Changed after SetUp built ctx.formats, which is not rebuilt here, so the test needs the table
  // to see later edits of the array.
  Labels(QuantityKind::Dimension).Type = dimension_type::CurrentScale;
  ctx.hostDistance = &CountingDistance;
  gHostCalls = 0;
  // Capitals share the value already formatted, and "{dunit}" adds no call. Its text is empty in
  // the host's format, although the record holds "ft", hence the blank at the end.
  EXPECT_EQ(Expand("{hdim} {HDIM} {hdim} {dunit}"), "H4800 H4800 H4800 ");
  EXPECT_EQ(gHostCalls, 1);
  gHostCalls = 0;
  // The dimension unit alone formats the perimeter.
  EXPECT_EQ(Expand("{dunit}{perim}"), "H18816");
  EXPECT_EQ(gHostCalls, 1);
}

TEST_F(ExpandTagsTest, LongPatternsOfTagsExpandWhole) {
  std::string pattern;
  while (pattern.size() + 6 <= 255) pattern += "{area}";
  // 42 tags of 6 characters; one more would pass 255.
  ASSERT_EQ(pattern.size(), 252u);
  std::string expected;
  for (std::size_t i = 0; i < pattern.size() / 6; ++i) expected += "12.25";
  EXPECT_EQ(Expand(pattern), expected);
  // Unbalanced braces everywhere in a full-length pattern.
  const std::string braces(255, '{');
  // With no closing brace there is no tag, so the text must come back unchanged.
  EXPECT_EQ(Expand(braces), braces);
  const std::string closing(255, '}');
  EXPECT_EQ(Expand(closing), closing);
}

TEST(TagTable, HoldsTheTwentyEightTagsInOrder) {
  ASSERT_EQ(TagTable.size(), 28u);
  EXPECT_EQ(TagTable.front().tag, "{nbr}");
  EXPECT_EQ(TagTable.back().tag, "{count}");
  int readable = 0;
  for (const TagEntry& e : TagTable) {
    EXPECT_EQ(e.tag.front(), '{');
    EXPECT_EQ(e.tag.back(), '}');
    EXPECT_FALSE(e.description.empty());
    if (e.importMark == 'R') ++readable;
  }
  // nbr, name, hdim, vdim, cat, fllvl and ceilng are read back by the workbook import.
  EXPECT_EQ(readable, 7);
  EXPECT_EQ(EntryOf(Tag::grp).importMark, ' ');
  EXPECT_EQ(FindTag("{RAREA%}"), Tag::rareaPct);
  // The table spells this tag "{ceilng}", so the full word is not found.
  EXPECT_EQ(FindTag("{ceiling}"), std::nullopt);
}

struct PercentCase {
  double area, total;
  const char* expected;
};

class Percentages : public ::testing::TestWithParam<PercentCase> {};

// Rounding to three significant digits comes first, so large values lose whole units: 123.456 of
// 10 is 1234.56 percent, then 1230, written "1230.00". A zero total, or a quotient that overflows
// to infinity, gives "%%%".
TEST_P(Percentages, RoundToThreeDigitsThenShowTwoDecimals) {
  EXPECT_EQ(PercentText(GetParam().area, GetParam().total), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Percentages,
    ::testing::Values(PercentCase{45.678, 100, "45.70"}, PercentCase{5.4321, 100, "5.43"},
                      PercentCase{1, 1, "100.00"}, PercentCase{2, 3, "66.70"},
                      PercentCase{0.012345, 100, "0.01"}, PercentCase{123.456, 10, "1230.00"},
                      PercentCase{0, 50, "0.00"}, PercentCase{5, 0, "%%%"},
                      PercentCase{0, 0, "%%%"}, PercentCase{1e308, 1e-308, "%%%"}));

TEST_F(ExpandTagsTest, FieldValuesAreWrittenByType) {
  using model::UserFieldType;
  ctx.alternate.userFieldAreas = true;
  ctx.angleStyle = 3;
  // Fills the real, integer and text slots on every call, so the type alone decides which one is
  // written. It captures ctx by reference and therefore follows the switch changed further down.
  auto text = [&](UserFieldType type, double real, int integer, const char* s) {
    model::UserFieldValue v;
    v.numeric = type;
    v.value.real = real;
    v.value.integer = integer;
    v.value.text = s;
    return FieldValueText(v, ctx, FormatTarget::Labels);
  };
  EXPECT_EQ(text(UserFieldType::str, 0, 0, "Oak"), "Oak");
  EXPECT_EQ(text(UserFieldType::integer, 0, -42, ""), "-42");
  EXPECT_EQ(text(UserFieldType::rl, 0.1, 0, ""), "0.1");
  // Plain reals get no thousands separator, unlike the area below.
  EXPECT_EQ(text(UserFieldType::rl, 1234567.5, 0, ""), "1234567.5");
  EXPECT_EQ(text(UserFieldType::dis, 6 * kFoot, 0, ""), "6");
  // Angles are held in radians; π / 6 is written as 30 degrees under the angle style set above.
  EXPECT_EQ(text(UserFieldType::ang, 3.141592653589793 / 6, 0, ""), "30");
  // Area fields use the alternate (square feet, no places) format when their switch is on.
  EXPECT_EQ(text(UserFieldType::area, 1234.4 * kSqFt, 0, ""), "1,234");
  ctx.alternate.userFieldAreas = false;
  EXPECT_EQ(text(UserFieldType::area, kMetre * kMetre * 2.5, 0, ""), "2.5");
}

}  // namespace
}  // namespace arvena::labels::tags
