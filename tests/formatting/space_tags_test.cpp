// Pattern expansion against a drawing: user-field values on the space entity and in the field
// definitions, the label-side wrapper, write-back into the pattern, the label line patterns and
// the scan for name and number tags.
#include "macro/labels/tags/space_tags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "contract/short_string.hpp"
#include "macro/labels/tags/label_patterns.h"
#include "macro/labels/tags/name_number_tags.h"
#include "macro/labels/unit_format_store.h"
#include "macro/labels/unit_tables.h"
#include "macro/model/user_fields.h"
#include "tests/formatting/formatting_host.h"
#include "workbench/files/drawing_file.h"

namespace arvena::labels::tags {
namespace {

// Drawing units in a foot, at 32 to the inch.
constexpr double kFoot = 384.0;

// Fixture for the tests that expand tags. It holds one space record, number 7, name Lab, 20 by 12
// feet, and helpers that put the matching entity, values and field definitions into the drawing.
class SpaceTags : public arvena::testing::FormattingHost {
 protected:
  // The base SetUp must run first: it clears locals_ and opens the settings, and LoadUnitFormats
  // then fills the format table inside locals_.
  void SetUp() override {
    FormattingHost::SetUp();
    LoadUnitFormats();
    // Decimal feet make the expected texts simple: a width of 20 * kFoot expands to "20".
    UnitFormat& dim =
        locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)];
    dim.Type = dimension_type::DecimalFeet;
    std::memset(&rec_, 0, sizeof rec_);
    rec_.len = 255;
    dcal::assign(rec_.Num, "7");
    dcal::assign(rec_.Name, "Lab");
    rec_.hdim = 20 * kFoot;
    rec_.vdim = 12 * kFoot;
  }

  // A polyline in the drawing as the current space entity, on a layer named `layer`.
  void MakeCurrentSpace(const char* layerName, double base, double top) {
    // The layer is made current before the entity is set up and added, so that {lyr} finds its
    // name on the entity.
    const str255 name = dcal::make<str255>(layerName);
    lgl_addr lyr{};
    ASSERT_TRUE(host().lyr_create(&name, &lyr));
    host().lyr_set(lyr);
    // A reference, not a copy: the added entity has to end up in locals_.Ent, where AddSpaceValue
    // attaches values and the label code looks for the current space.
    entity& e = locals_.Ent;
    host().ent_init(&e, entpln);
    e.u.pln.base = base;
    // hite takes the level of the top, not a height above the base: base 10 and hite 19.5 feet
    // make {ceilng} read 9.5.
    e.u.pln.hite = top;
    ASSERT_TRUE(host().ent_add(&e));
  }

  // fill must set the member of a.v that belongs to kind. MakeCurrentSpace has to come first,
  // because the value is attached to the entity it adds.
  void AddSpaceValue(const std::string& tag, int32_t kind, auto fill) {
    attrib a = NewAttribute(std::string(model::kSpaceValuePrefix) + tag, kind);
    fill(a);
    ASSERT_TRUE(host().atr_add2ent(&locals_.Ent, &a));
  }

  // The encoded definition is copied as raw bytes over the value of a string attribute, so it must
  // not be larger than a.v. It is attached to the drawing, not to one space.
  void DefineField(const model::UserFieldDef& def) {
    const model::FieldDefRecord bytes = model::EncodeUserFieldDef(def);
    attrib a = NewAttribute(dcal::view(model::FieldDefName(def.tag)), atr_str);
    std::memcpy(&a.v, bytes.data(), bytes.size());
    ASSERT_TRUE(host().atr_add2sys(&a));
  }

  // Expands a copy with write-back off, so only the returned text counts. With fields false,
  // user-field tags stay as they are while standard tags are still replaced.
  std::string Expand(const std::string& pattern, bool fields = true) {
    str255 p = dcal::make<str255>(pattern);
    return ExpandTags(p, 255, rec_, "L", 0, 0, 0, 0, 0, FormatTarget::Labels, fields, false);
  }

  model::StandardAtr rec_{};
};

TEST_F(SpaceTags, UserFieldValuesComeFromTheSpaceThenFromTheDefinition) {
  MakeCurrentSpace("Ground", 0, 10 * kFoot);
  AddSpaceValue("Fin", atr_str, [](attrib& a) { dcal::assign(a.v.str_val, "Oak"); });
  AddSpaceValue("Occ", atr_int, [](attrib& a) { a.v.int_val = 12; });
  AddSpaceValue("Wd", atr_dis, [](attrib& a) { a.v.dis_val = 2.5 * kFoot; });
  AddSpaceValue("Pt", atr_pnt, [](attrib& a) { a.v.pnt_val = Point{1, 2, 3}; });
  AddSpaceValue("Finish", atr_str, [](attrib& a) { dcal::assign(a.v.str_val, "Tile"); });
  model::UserFieldDef colour;
  colour.tag = "Col";
  colour.desc = "Colour";
  colour.numeric = model::UserFieldType::str;
  colour.defaultValue.text = "Red";
  DefineField(colour);
  // Copied from colour, so only the tag and the default differ.
  model::UserFieldDef fin = colour;  // a definition does not hide the space's own value
  fin.tag = "Fin";
  fin.defaultValue.text = "Pine";
  DefineField(fin);
  model::UserFieldDef seats;
  seats.tag = "Seats";
  seats.numeric = model::UserFieldType::integer;
  seats.defaultValue.integer = 40;
  DefineField(seats);

  // Fin has both a value and a definition, and the value Oak wins over Pine. Wd goes through the
  // Labels dimension format, 960 units giving 2.5. Col and Seats fall back to their defaults; the
  // point value and the unknown tag leave nothing.
  EXPECT_EQ(Expand("{Fin}|{Occ}|{Wd}|{Pt}|{Col}|{Seats}|{Nope}"), "Oak|12|2.5||Red|40|");
  // A tag longer than six characters names no field, even where a shorter one would match the
  // cut attribute name.
  EXPECT_EQ(Expand("[{Finishing}]"), "[]");
  // Finish has exactly six characters, the longest tag that still names a field.
  EXPECT_EQ(Expand("[{Finish}]"), "[Tile]");
  EXPECT_EQ(Expand("{Fin} {nbr}", false), "{Fin} 7");
}

TEST_F(SpaceTags, LabelLinesTakeTheLevelsAndLayerOfThePolyline) {
  MakeCurrentSpace("First Floor", 10 * kFoot, 19.5 * kFoot);
  str255 p = dcal::make<str255>("{lyr}|{fllvl}|{ceilng}|{rarea%}|{darea%}|{count}");
  // {ceilng} is the difference of the two levels, 19.5 - 10. The two percentage tags come out as
  // %%% here, not as figures.
  EXPECT_EQ(ExpandLabelLine(p, 255, rec_, true, true, FormatTarget::Labels),
            "First Floor|10|9.5|%%%|%%%|0");
  // The pattern passed in is overwritten with the result as well.
  EXPECT_EQ(dcal::view(p), "First Floor|10|9.5|%%%|%%%|0");
  EXPECT_EQ(wb::session::menuState().error, "");
}

// With a line as the current entity nothing is expanded: the result is empty, the pattern keeps
// its tags, and the menu error is the text that FormattingHost puts at index 126 - 1 of the
// message lines.
TEST_F(SpaceTags, LabelLinesNeedAPolyline) {
  host().ent_init(&locals_.Ent, entlin);
  str255 p = dcal::make<str255>("{nbr}");
  EXPECT_EQ(ExpandLabelLine(p, 255, rec_, true, true, FormatTarget::Labels), "");
  EXPECT_EQ(dcal::view(p), "{nbr}");
  EXPECT_EQ(wb::session::menuState().error, "The label needs a polyline.");
}

// stored is what the pattern holds after the call; maxLength counts bytes, not characters.
struct WriteBackCase {
  const char* pattern;
  int maxLength;
  bool writeBack;
  const char* stored;
};

// WithParamInterface is used because SpaceTags already derives from the gtest Test class, and
// TestWithParam would bring in a second one.
class WriteBack : public SpaceTags, public ::testing::WithParamInterface<WriteBackCase> {};

TEST_P(WriteBack, StoresTheResultCutToTheMaximum) {
  const WriteBackCase& c = GetParam();
  dcal::assign(rec_.Name, "Büro");
  str255 p = dcal::make<str255>(c.pattern);
  const std::string full =
      ExpandTags(p, c.maxLength, rec_, "L", 0, 0, 0, 0, 0, FormatTarget::Labels, true, c.writeBack);
  EXPECT_EQ(dcal::view(p), c.stored);
  // The returned text is whole in each row; the maximum limits only what is written back.
  EXPECT_EQ(full, "7 Büro");
}

// The full result has 7 bytes, with "ü" in the fourth and fifth. A maximum of 4 would split it, so
// 3 bytes are stored. Zero and negative maximums store an empty text, and one above the capacity
// of the short string cuts nothing here.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteBack,
    ::testing::Values(WriteBackCase{"{nbr} {name}", 255, true, "7 Büro"},
                      WriteBackCase{"{nbr} {name}", 255, false, "{nbr} {name}"},
                      // "ü" takes two bytes: a cut inside it keeps the whole character out.
                      WriteBackCase{"{nbr} {name}", 4, true, "7 B"},
                      WriteBackCase{"{nbr} {name}", 5, true, "7 Bü"},
                      WriteBackCase{"{nbr} {name}", 6, true, "7 Bür"},
                      WriteBackCase{"{nbr} {name}", 0, true, ""},
                      WriteBackCase{"{nbr} {name}", -3, true, ""},
                      WriteBackCase{"{nbr} {name}", 1000, true, "7 Büro"}));

TEST_F(SpaceTags, LongExpansionsAreCutToTheShortString) {
  std::string pattern;
  while (pattern.size() + 6 <= 255) pattern += "{hdim}";
  str255 p = dcal::make<str255>(pattern);
  const std::string full =
      ExpandTags(p, 255, rec_, "L", 0, 0, 0, 0, 0, FormatTarget::Labels, true, true);
  // 42 tags of 6 characters fill 252 of the 255 bytes, and each becomes "20".
  EXPECT_EQ(full.size(), 42u * 2u);
  dcal::assign(rec_.Name, std::string(25, 'W'));
  pattern.clear();
  while (pattern.size() + 6 <= 255) pattern += "{NAME}";
  p = dcal::make<str255>(pattern);
  const std::string names =
      ExpandTags(p, 255, rec_, "L", 0, 0, 0, 0, 0, FormatTarget::Labels, true, true);
  // The return value is a std::string and holds all 1050 characters, while the pattern keeps the
  // first 255. The tag in capitals is expanded too, although ScanNameNumberTags does not count
  // capitals.
  EXPECT_EQ(names, std::string(42 * 25, 'W'));
  EXPECT_EQ(p.len, 255);
  EXPECT_EQ(dcal::view(p), std::string(255, 'W'));
}

TEST_F(SpaceTags, LabelLinePatternsFallBackToOlderNamesThenDefaults) {
  EXPECT_EQ(LabelLinePattern(1), "{nbr} {name}");
  EXPECT_EQ(LabelLinePattern(2), "{hdim} x {vdim}");
  EXPECT_EQ(LabelLinePattern(3), "{area} {aunit}");
  EXPECT_EQ(LabelLinePattern(4), "");
  EXPECT_EQ(LabelLinePattern(5), "");
  EXPECT_EQ(LabelLinePattern(0), "");
  EXPECT_EQ(LabelLinePattern(6), "");
  model::SaveStr("Line2Ptn", "old {nbr}");
  EXPECT_EQ(LabelLinePattern(2), "old {nbr}");
  // The older setting is still stored at this point, so this shows that the current name wins.
  SaveLabelLinePattern(2, "new {name}");
  EXPECT_EQ(LabelLinePattern(2), "new {name}");
  // An empty pattern is stored, not taken for "never stored".
  SaveLabelLinePattern(1, "");
  EXPECT_EQ(LabelLinePattern(1), "");
  model::SaveStr("QvzrLine3Ptn", "!@#$%");
  EXPECT_EQ(LabelLinePattern(3), "{area} {aunit}");
  SaveLabelLinePattern(4, std::string(300, 'x'));
  EXPECT_EQ(LabelLinePattern(4), std::string(255, 'x'));
}

// One row for the scan: the texts to store, and whether {name} and {nbr} should be found. An empty
// {} sets all its pointers to null, so nothing is stored for it.
struct ScanCase {
  const char* name;
  std::array<const char*, 5> lines;  // nullptr: not stored
  std::array<const char*, 10> headings;
  bool expectName, expectNumber;
};

class NameNumberScan : public SpaceTags, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(NameNumberScan, FindsTheExactTags) {
  const ScanCase& c = GetParam();
  for (int n = 1; n <= 5; ++n)
    if (const char* s = c.lines[static_cast<std::size_t>(n - 1)]) SaveLabelLinePattern(n, s);
  for (int n = 1; n <= 10; ++n)
    if (const char* s = c.headings[static_cast<std::size_t>(n - 1)])
      model::SaveStr("QvzrRptHed" + std::to_string(n), s);
  const NameNumberUse use = ScanNameNumberTags();
  EXPECT_EQ(use.name, c.expectName) << c.name;
  EXPECT_EQ(use.number, c.expectNumber) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameNumberScan,
    ::testing::Values(ScanCase{"nothing stored", {}, {}, false, false},
                      ScanCase{"both on line 1", {"{nbr} {name}"}, {}, true, true},
                      ScanCase{"capitals do not count", {"{NBR} {Name}"}, {}, false, false},
                      ScanCase{"last line and last heading",
                               {nullptr, nullptr, nullptr, nullptr, "{name}"},
                               {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, "No. {nbr}"},
                               true,
                               true},
                      ScanCase{"heading only", {}, {"{name}"}, true, false},
                      ScanCase{"older line names are not read", {}, {}, false, false}));

TEST_F(SpaceTags, OlderLineNamesAreNotScanned) {
  model::SaveStr("Line1Ptn", "{nbr} {name}");
  const NameNumberUse use = ScanNameNumberTags();
  EXPECT_FALSE(use.name);
  EXPECT_FALSE(use.number);
}

TEST_F(SpaceTags, SymbolLabelsAreScannedForTheirTexts) {
  // A symbol file with two texts and a line, made from a drawing and then removed from it.
  entity t1{}, t2{}, ln{};
  host().ent_init(&t1, enttxt);
  dcal::assign(t1.u.txt.str, "Room {nbr}");
  host().ent_init(&t2, enttxt);
  dcal::assign(t2.u.txt.str, "{name}");
  host().ent_init(&ln, entlin);
  ln.u.lin.pt2 = Point{10, 0, 0};
  ASSERT_TRUE(host().ent_add(&t1) && host().ent_add(&t2) && host().ent_add(&ln));
  const std::string path = dir("symbols") + "label.dsf";
  std::string error;
  ASSERT_TRUE(wb::saveDrawing(path, &error)) << error;
  // The entities must leave the drawing after saving; otherwise the tags could be found there and
  // not in the symbol file.
  ASSERT_TRUE(host().ent_del(&t1) && host().ent_del(&t2) && host().ent_del(&ln));

  SaveLabelLinePattern(1, "{nbr}");  // not looked at while labels come from the symbol
  model::SaveStr("QvzrLbSymbol", path);
  // This flag switches the scan from line patterns to the symbol file. It is off in the other
  // tests because the fixture zeroes locals_.
  locals_.LabelFromSymbol = true;
  NameNumberUse use = ScanNameNumberTags();
  EXPECT_TRUE(use.name);
  EXPECT_TRUE(use.number);

  model::SaveStr("QvzrLbSymbol", dir("symbols") + "missing.dsf");
  use = ScanNameNumberTags();
  EXPECT_FALSE(use.name);
  EXPECT_FALSE(use.number);
  // A path that is only an extension names no symbol and gives no tags.
  model::SaveStr("QvzrLbSymbol", ".dsf");
  use = ScanNameNumberTags();
  EXPECT_FALSE(use.name);
}

TEST_F(SpaceTags, StartUpLoadsFormatsAndNameNumberUse) {
  SaveLabelLinePattern(2, "{name}");
  model::SaveInt("QvzrVoRType", volume_type::CubicYards);
  // SetUp has already loaded the formats, so they are wiped here to prove that the values below
  // come from the second load.
  std::memset(static_cast<void*>(locals_.NumFormats), 0, sizeof locals_.NumFormats);
  LoadUnitFormats();
  UpdateNameNumberUse();
  EXPECT_TRUE(locals_.NameUsed);
  EXPECT_FALSE(locals_.NumberUsed);
  EXPECT_EQ(locals_.NumFormats[unitFormatIndex(QuantityKind::Volume, FormatTarget::Reports)].Type,
            volume_type::CubicYards);
  // No area setting was stored, so 3 places is the value that loading falls back to.
  EXPECT_EQ(locals_.NumFormats[unitFormatIndex(QuantityKind::Area, FormatTarget::Labels)].DecPl, 3);
}

}  // namespace
}  // namespace arvena::labels::tags
