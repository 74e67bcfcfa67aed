// Stored user-field definitions and the values attributes carry, without a drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/model/user_fields.h"

namespace arvena::model {
namespace {

// Checks the byte form of user-field definitions and the way single values travel in attributes. A
// definition is encoded to a fixed record, altered where a test needs damage, and decoded together
// with the attribute name, which supplies the tag. Values go through StoreFieldValue into an
// attribute and come back only when the expected type agrees with the attribute's kind. The tests
// also cover the cutting of texts and names and the lookup of a definition by tag.
UserFieldDef def(std::string tag, std::string desc, UserFieldType type, UserFieldData dflt) {
  UserFieldDef d;
  d.tag = std::move(tag);
  d.desc = std::move(desc);
  d.numeric = type;
  d.defaultValue = std::move(dflt);
  return d;
}

TEST(UserFieldRecord, EachTypeRoundTripsWithItsLetter) {
  struct Case {
    UserFieldDef d;
    char letter;
  };
  // Each default uses only the member that belongs to its type and leaves the others empty or
  // zero. Comparing all three after decoding shows that a value did not also land in a wrong
  // member.
  const Case cases[] = {
      {def("FIN", "Floor finish", UserFieldType::str, {"Oak parquet", 0, 0.0}), 'S'},
      {def("OCC", "Occupancy", UserFieldType::integer, {"", -42, 0.0}), 'I'},
      {def("LUX", "Light level", UserFieldType::rl, {"", 0, 312.5}), 'R'},
      {def("SILL", "Sill height", UserFieldType::dis, {"", 0, 28.0}), 'D'},
      {def("ROT", "Grid angle", UserFieldType::ang, {"", 0, 0.7853981633974483}), 'A'},
      {def("WIN", "Window area", UserFieldType::area, {"", 0, 20736.0}), 'E'},
  };
  for (const Case& c : cases) {
    const FieldDefRecord r = EncodeUserFieldDef(c.d);
    // The record is a string of 80 bytes after its length byte: the type letter at 1, the title's
    // length at 2, up to 30 title bytes from 3, and the default from 33.
    EXPECT_EQ(r[0], 80) << c.d.tag;
    EXPECT_EQ(r[1], c.letter) << c.d.tag;
    EXPECT_EQ(r[2], c.d.desc.size()) << c.d.tag;
    // The tag is not part of the record. It is what follows the six-character prefix in the
    // attribute's name, so the decoder needs both.
    const auto back = DecodeUserFieldDef("QvzrUF" + c.d.tag, r);
    ASSERT_TRUE(back) << c.d.tag;
    EXPECT_EQ(back->tag, c.d.tag);
    EXPECT_EQ(back->desc, c.d.desc);
    EXPECT_EQ(back->numeric, c.d.numeric);
    EXPECT_FALSE(back->deleted);
    EXPECT_EQ(back->defaultValue.text, c.d.defaultValue.text);
    EXPECT_EQ(back->defaultValue.integer, c.d.defaultValue.integer);
    EXPECT_EQ(back->defaultValue.real, c.d.defaultValue.real);
  }
}

TEST(UserFieldRecord, NumbersSitAtTheStartOfTheDefault) {
  const FieldDefRecord ri = EncodeUserFieldDef(def("N", "n", UserFieldType::integer, {"", 77, 0}));
  std::int32_t i;
  // The number is stored raw at 33, the place where a text default has its length byte.
  std::memcpy(&i, ri.data() + 33, 4);
  EXPECT_EQ(i, 77);
  const FieldDefRecord rd = EncodeUserFieldDef(def("D", "d", UserFieldType::dis, {"", 0, 9.5}));
  double d;
  std::memcpy(&d, rd.data() + 33, 8);
  EXPECT_EQ(d, 9.5);
  const FieldDefRecord rs = EncodeUserFieldDef(def("S", "s", UserFieldType::str, {"abc", 0, 0}));
  EXPECT_EQ(rs[33], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rs.data() + 34), 3), "abc");
}

TEST(UserFieldRecord, UnknownTypeLettersReadAsText) {
  // The lower-case i and r are here because the letter is matched by case: only the capitals mean
  // integer and real.
  for (char letter : {'S', 'Z', 'i', 'r', '?', '\0', '\x7F'}) {
    FieldDefRecord r = EncodeUserFieldDef(def("T", "t", UserFieldType::str, {"dflt", 0, 0}));
    r[1] = static_cast<std::uint8_t>(letter);
    const auto d = DecodeUserFieldDef("QvzrUFT", r);
    ASSERT_TRUE(d) << int(letter);
    EXPECT_EQ(d->numeric, UserFieldType::str) << int(letter);
    EXPECT_EQ(d->defaultValue.text, "dflt") << int(letter);
  }
}

TEST(UserFieldRecord, TagComesFromTheAttributeName) {
  // The record was made for tag X, yet each case below expects the tag from its own name, which
  // shows that X is not kept.
  const FieldDefRecord r = EncodeUserFieldDef(def("X", "t", UserFieldType::str, {}));
  struct Case {
    const char* name;
    bool found;
    const char* tag;
  };
  // Twelve characters less the six of the prefix leave six for the tag, so GH is lost. In the last
  // case the two bytes begin a three-byte character, and dropping them leaves no tag at all.
  const Case cases[] = {
      {"QvzrUFArea2", true, "Area2"},
      {"QvzrUFABCDEF", true, "ABCDEF"},
      {"QvzrUFABCDEFGH", true, "ABCDEF"},  // a name past 12 characters gives 6 of them
      {"QvzrUF", false, ""},               // no tag
      {"QvzrUF\xE2\x82", false, ""},       // only part of a character
  };
  for (const Case& c : cases) {
    const auto d = DecodeUserFieldDef(c.name, r);
    ASSERT_EQ(d.has_value(), c.found) << c.name;
    if (d) {
      EXPECT_EQ(d->tag, c.tag) << c.name;
    }
  }
}

TEST(UserFieldRecord, DamagedLengthsAreCutNotFollowed) {
  const FieldDefRecord good =
      EncodeUserFieldDef(def("T", "Title", UserFieldType::str, {"Default", 0, 0}));
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t byte;
    std::size_t descSize;
    std::size_t textSize;
  };
  // A length is believed only as far as its field and the whole string reach. With string length 4
  // the title, starting at 3, keeps bytes 3 and 4, hence 2. With 32 the five-letter title is still
  // whole, but the default at 33 lies outside and becomes empty.
  const Case cases[] = {
      {"title length past its 30 bytes", 2, 255, 30, 7},
      {"text default length past its 25 bytes", 33, 200, 5, 25},
      {"string ends inside the title", 0, 4, 2, 0},
      {"string ends before the default", 0, 32, 5, 0},
  };
  for (const Case& c : cases) {
    // Each case damages one byte of a fresh copy, so the damage does not add up from case to case.
    FieldDefRecord r = good;
    r[c.at] = c.byte;
    const auto d = DecodeUserFieldDef("QvzrUFT", r);
    ASSERT_TRUE(d) << c.what;
    EXPECT_EQ(d->desc.size(), c.descSize) << c.what;
    EXPECT_EQ(d->defaultValue.text.size(), c.textSize) << c.what;
  }
}

TEST(UserFieldRecord, ValuesWithoutATypeLetterAreRefused) {
  FieldDefRecord r = EncodeUserFieldDef(def("T", "t", UserFieldType::integer, {}));
  // With string length 0 even the type letter at 1 lies outside the string, so there is no
  // definition to return. An empty input fails in the same way.
  r[0] = 0;
  EXPECT_FALSE(DecodeUserFieldDef("QvzrUFT", r));
  EXPECT_FALSE(DecodeUserFieldDef("QvzrUFT", {}));
  const std::vector<std::uint8_t> twoBytes = {80, 'I'};  // claims 80 bytes, holds one
  const auto d = DecodeUserFieldDef("QvzrUFT", twoBytes);
  // One letter is enough for a definition. The title and the default, which the input does not
  // reach, come back empty and zero.
  ASSERT_TRUE(d);
  EXPECT_EQ(d->numeric, UserFieldType::integer);
  EXPECT_EQ(d->defaultValue.integer, 0);
  EXPECT_EQ(d->desc, "");
}

attrib attributeOfKind(std::int32_t kind) {
  attrib a{};
  a.atrtype = kind;
  return a;
}

TEST(UserFieldValues, AttributeKindsMapToFieldTypes) {
  struct Case {
    UserFieldType type;
    std::int32_t kind;
  };
  // The kinds do not follow the order of the field types and leave gaps, so the number of one
  // cannot simply be cast to the other.
  const Case cases[] = {
      {UserFieldType::str, 2}, {UserFieldType::integer, 0}, {UserFieldType::rl, 1},
      {UserFieldType::dis, 3}, {UserFieldType::ang, 4},     {UserFieldType::area, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributeKindOf(c.type), c.kind);
    EXPECT_EQ(FieldTypeOfKind(c.kind), c.type);
  }
  EXPECT_FALSE(FieldTypeOfKind(5));  // a point carries no field value
  EXPECT_FALSE(FieldTypeOfKind(-1));
  EXPECT_FALSE(FieldTypeOfKind(9));
}

TEST(UserFieldValues, StoredValuesReadBackByType) {
  const UserFieldValue values[] = {
      {"FIN", UserFieldType::str, {"Tiles", 0, 0.0}},
      {"OCC", UserFieldType::integer, {"", 12, 0.0}},
      {"LUX", UserFieldType::rl, {"", 0, -0.125}},
      {"SILL", UserFieldType::dis, {"", 0, 30.0}},
      {"ROT", UserFieldType::ang, {"", 0, 1.25}},
      {"WIN", UserFieldType::area, {"", 0, 1e6}},
  };
  for (const UserFieldValue& v : values) {
    attrib a{};
    // The attribute starts zeroed, and StoreFieldValue sets its kind along with its value, so the
    // caller need not choose one.
    StoreFieldValue(a, v);
    EXPECT_EQ(a.atrtype, AttributeKindOf(v.numeric)) << v.tag;
    const auto back = FieldValueOfType(v.tag, v.numeric, a);
    ASSERT_TRUE(back) << v.tag;
    EXPECT_EQ(back->tag, v.tag);
    EXPECT_EQ(back->numeric, v.numeric);
    EXPECT_EQ(back->value.text, v.value.text);
    EXPECT_EQ(back->value.integer, v.value.integer);
    EXPECT_EQ(back->value.real, v.value.real);
    // Any other expected type refuses the attribute.
    for (int t = 0; t < 6; ++t) {
      const auto other = static_cast<UserFieldType>(t);
      if (other != v.numeric) {
        EXPECT_FALSE(FieldValueOfType(v.tag, other, a)) << v.tag << t;
      }
    }
  }
}

TEST(UserFieldValues, TextsAreCutToTwentyFiveBytes) {
  attrib a = attributeOfKind(atr_str);
  // The text goes into the attribute directly, past the cut in StoreFieldValue, so here it is the
  // reading side that must shorten 60 bytes to 25.
  dcal::assign(a.v.str_val, std::string(60, 'w'));
  const auto v = FieldValueFromAttribute("T", a);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->value.text, std::string(25, 'w'));

  // 24 letters and a two-byte letter make 26 bytes. Cutting at 25 would split the last letter, so
  // only the 24 are stored.
  UserFieldValue longer{"T", UserFieldType::str, {std::string(24, 'a') + "\xC3\xA9", 0, 0.0}};
  StoreFieldValue(a, longer);
  EXPECT_EQ(dcal::str(a.v.str_val), std::string(24, 'a'));
}

TEST(UserFieldValues, AttributesOfOtherKindsCarryNoValue) {
  attrib a = attributeOfKind(atr_pnt);
  a.v.pnt_val = Point{1, 2, 3};
  EXPECT_FALSE(FieldValueFromAttribute("P", a));
  // A kind that stands for no field type is refused just like a point.
  a.atrtype = 77;
  EXPECT_FALSE(FieldValueFromAttribute("P", a));
}

TEST(UserFieldValues, AttributeNamesKeepTwelveCharacters) {
  EXPECT_EQ(dcal::str(FieldDefName("Finish")), "QvzrUFFinish");
  EXPECT_EQ(dcal::str(SpaceValueName("Finish")), "QvzrCFFinish");
  // Prefix and tag share twelve characters, so a tag has six. Finishes and Finish therefore get
  // the same attribute name, and tags must differ within their first six characters.
  EXPECT_EQ(dcal::str(SpaceValueName("Finishes")), "QvzrCFFinish");
}

TEST(UserFieldList, FindIgnoresLetterCase) {
  UserFieldDefList list;
  list.items.push_back(def("Fin", "f", UserFieldType::str, {}));
  list.items.push_back(def("Occ", "o", UserFieldType::integer, {}));
  // The result is the index in the list, or -1 when no tag matches; an empty tag also matches
  // nothing.
  EXPECT_EQ(list.find("OCC"), 1);
  EXPECT_EQ(list.find("fin"), 0);
  EXPECT_EQ(list.find("lux"), -1);
  EXPECT_EQ(list.find(""), -1);
}

}  // namespace
}  // namespace arvena::model
