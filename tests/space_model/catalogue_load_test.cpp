// Loading the catalogue from a drawing: field definitions, categories, defaults met in any order,
// older category records, damaged records, and the lists' release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "contract/short_string.hpp"
#include "macro/model/catalogue_loader.h"
#include "macro/model/catalogue_store.h"
#include "tests/space_model/space_model_fixture.h"

namespace arvena::model {
namespace {

using CatalogueLoadTest = SpaceModelTest;

std::vector<std::string> NamesOf(const CategoryList& list) {
  std::vector<std::string> names;
  for (const CategoryDef& c : list.items) names.push_back(c.Standard.name);
  return names;
}

TEST_F(CatalogueLoadTest, ReadsDefinitionsCategoriesAndDefaults) {
  AddFieldDef(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
  AddFieldDef(Field("OCC", UserFieldType::integer, {"", 4, 0}));
  AddCategoryRecord("DD", Category("Office", 11));
  AddCategoryRecord("D!", Category("circulation", 12));
  AddCategoryRecord("D\"", Category("Archive", 13));
  AddCategoryDefault("DD", {"FIN", UserFieldType::str, {"Oak", 0, 0}});
  AddCategoryDefault("D!", {"OCC", UserFieldType::integer, {"", 0, 0}});

  LoadCategories();
  const UserFieldDefList& f = Fields();
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_EQ(f.items[0].tag, "FIN");
  EXPECT_EQ(f.items[0].defaultValue.text, "Carpet");
  EXPECT_EQ(f.items[1].numeric, UserFieldType::integer);
  EXPECT_EQ(f.items[1].defaultValue.integer, 4);

  const CategoryList& c = Categories();
  EXPECT_EQ(NamesOf(c), (std::vector<std::string>{"Archive", "circulation", "Office"}));
  const CategoryDef& office = c.items[static_cast<std::size_t>(FindCategoryByCode(c, "DD"))];
  EXPECT_EQ(office.Standard.FillColor, 11);
  EXPECT_FALSE(office.updated);
  ASSERT_EQ(office.Custom.size(), 1u);
  EXPECT_EQ(office.Custom[0].tag, "FIN");
  EXPECT_EQ(office.Custom[0].value.text, "Oak");
  EXPECT_EQ(c.items[static_cast<std::size_t>(FindCategoryByCode(c, "D!"))].Custom.size(), 1u);
  EXPECT_TRUE(c.items[static_cast<std::size_t>(FindCategoryByCode(c, "D\""))].Custom.empty());
}

// Definitions are listed by their stored positions, whatever order the drawing holds them in;
// those stored without a position follow in the drawing's order.
TEST_F(CatalogueLoadTest, FieldsAreListedByTheirStoredPositions) {
  const auto field = [](const char* tag, std::uint16_t position) {
    UserFieldDef d = Field(tag, UserFieldType::str);
    d.position = position;
    return d;
  };
  for (const UserFieldDef& d : {field("OLD1", 0), field("THIRD", 3), field("FIRST", 1),
                                field("OLD2", 0), field("SECOND", 2)})
    AddFieldDef(d);
  LoadCategories();
  std::vector<std::string> tags;
  for (const UserFieldDef& d : Fields().items) tags.push_back(d.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "OLD1", "OLD2"}));
}

TEST_F(CatalogueLoadTest, DefaultsMetBeforeTheirCategoryJoinItLater) {
  AddCategoryDefault("D!", {"LUX", UserFieldType::rl, {"", 0, 500.0}});
  AddCategoryDefault("D!", {"SILL", UserFieldType::dis, {"", 0, 30.0}});
  AddCategoryDefault("ZZ", {"LUX", UserFieldType::rl, {"", 0, 1.0}});  // no such category
  AddCategoryRecord("D!", Category("Lab"));
  LoadCategories();
  const CategoryList& c = Categories();
  ASSERT_EQ(c.items.size(), 1u);
  const auto& custom = c.items[0].Custom;
  ASSERT_EQ(custom.size(), 2u);
  EXPECT_EQ(custom[0].tag, "LUX");
  EXPECT_EQ(custom[0].value.real, 500.0);
  EXPECT_EQ(custom[1].numeric, UserFieldType::dis);
  // The orphan default is dropped from the lists but stays in the drawing.
  EXPECT_TRUE(SystemHas("QzrCZZLUX"));
}

TEST_F(CatalogueLoadTest, DefaultsOfKindsThatCarryNoValueAreIgnored) {
  AddCategoryRecord("DD", Category("Office"));
  const Point p{1, 2, 3};
  AddSystem("QzrCDDPNT", atr_pnt, std::span(reinterpret_cast<const std::uint8_t*>(&p), sizeof p));
  AddCategoryDefault("DD", {"AREA", UserFieldType::area, {"", 0, 144.0}});
  AddSystem("QzrCDD", atr_int, std::vector<std::uint8_t>(4, 0));  // no tag
  LoadCategories();
  const auto& custom = Categories().items.at(0).Custom;
  ASSERT_EQ(custom.size(), 1u);
  EXPECT_EQ(custom[0].tag, "AREA");
  EXPECT_EQ(custom[0].value.real, 144.0);
}

TEST_F(CatalogueLoadTest, AnOlderRecordIsRewrittenInTheNewerForm) {
  AddOlderCategoryRecord("D!", "Stairs", 42, 120.0);
  AddCategoryDefault("D!", {"FIN", UserFieldType::str, {"Stone", 0, 0}});
  LoadCategories();
  const CategoryList& c = Categories();
  ASSERT_EQ(c.items.size(), 1u);
  const CategoryDef& stairs = c.items[0];
  EXPECT_EQ(stairs.num, "D!");
  EXPECT_EQ(stairs.Standard.name, "Stairs");
  EXPECT_EQ(stairs.Standard.FillColor, 42);
  EXPECT_EQ(stairs.Standard.Height1, 120.0);
  EXPECT_EQ(stairs.Standard.FillOpacity, 255);
  EXPECT_TRUE(stairs.Standard.UseZHt);
  ASSERT_EQ(stairs.Custom.size(), 1u);  // its defaults stay with its code
  EXPECT_FALSE(SystemHas("QvzrCatD!"));
  attrib a{};
  ASSERT_TRUE(SystemHas("QzrCatD!", &a));
  EXPECT_EQ(a.atrtype, atr_str);
  const auto stored = DecodeCategoryRecord(AttributeValueBytes(a));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "Stairs");
  EXPECT_EQ(stored->FillOpacity, 255);
  EXPECT_EQ(stored->version, 1);

  // Loaded again, the drawing gives the same single category.
  ReleaseCategories();
  ReleaseUserFields();
  LoadCategories();
  EXPECT_EQ(NamesOf(Categories()), std::vector<std::string>{"Stairs"});
}

TEST_F(CatalogueLoadTest, OlderAndNewerRecordsOfOneNameGiveOneCategory) {
  // The older record comes first in the drawing; the newer one still wins the name, at this load
  // and at every later one: the older record is a stale copy and is not stored again.
  AddOlderCategoryRecord("DD", "Office", 7, 90.0);
  AddCategoryRecord("D!", Category("OFFICE", 8));
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    LoadCategories();
    const CategoryList& c = Categories();
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].num, "D!");
    EXPECT_EQ(c.items[0].Standard.FillColor, 8);
    EXPECT_FALSE(SystemHas("QvzrCatDD"));
    EXPECT_FALSE(SystemHas("QzrCatDD"));
  }
}

TEST_F(CatalogueLoadTest, NewerRecordsOfOneNameGiveOneCategory) {
  // A drawing damaged before: two newer records of one name. The first one in the drawing is
  // listed; the other stays stored, untouched, and is not offered a second time.
  AddCategoryRecord("DD", Category("Office", 1));
  AddCategoryRecord("D!", Category("office", 2));
  LoadCategories();
  const CategoryList& c = Categories();
  ASSERT_EQ(c.items.size(), 1u);
  EXPECT_EQ(c.items[0].num, "DD");
  EXPECT_TRUE(SystemHas("QzrCatD!"));
}

TEST_F(CatalogueLoadTest, AnOlderRecordWithoutANameIsOnlyRemoved) {
  AddOlderCategoryRecord("DD", "", 7, 90.0);
  LoadCategories();
  EXPECT_TRUE(Categories().items.empty());
  EXPECT_FALSE(SystemHas("QvzrCatDD"));
  EXPECT_FALSE(SystemHas("QzrCatDD"));
}

TEST_F(CatalogueLoadTest, AnOlderRecordWhoseCodeIsTakenMovesToAFreeCode) {
  AddCategoryRecord("DD", Category("Office", 1));
  AddOlderCategoryRecord("DD", "Stairs", 2, 50.0);
  AddOlderCategoryRecord("D!", "x", 3, 50.0);
  AddCategoryRecord("D!", Category("X", 4));  // same name as the older record of its code
  LoadCategories();
  const CategoryList& c = Categories();
  EXPECT_EQ(NamesOf(c), (std::vector<std::string>{"Office", "Stairs", "X"}));
  const CategoryDef& stairs = c.items[1];
  EXPECT_NE(stairs.num, "DD");
  EXPECT_NE(stairs.num, "D!");
  // Neither newer record was overwritten, and each name is stored once.
  attrib a{};
  ASSERT_TRUE(SystemHas("QzrCatDD", &a));
  EXPECT_EQ(DecodeCategoryRecord(AttributeValueBytes(a))->name, "Office");
  ASSERT_TRUE(SystemHas("QzrCatD!", &a));
  EXPECT_EQ(DecodeCategoryRecord(AttributeValueBytes(a))->FillColor, 4);
  ASSERT_TRUE(SystemHas("QzrCat" + stairs.num, &a));
  EXPECT_EQ(DecodeCategoryRecord(AttributeValueBytes(a))->name, "Stairs");
  EXPECT_FALSE(SystemHas("QvzrCatDD"));
  EXPECT_FALSE(SystemHas("QvzrCatD!"));
  const auto names = SystemNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "QzrCatDD"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "QzrCatD!"), 1);
}

TEST_F(CatalogueLoadTest, DamagedCategoryAndFieldRecordsAreSkippedOrCut) {
  CategoryRecord longName = EncodeCategoryRecord(Category("Workshop"));
  longName[48] = 200;  // name length far past its 25 bytes
  AddSystem("QzrCatDD", atr_str, longName);
  AddSystem("QzrCatD!", atr_int, std::vector<std::uint8_t>{1, 2, 3, 4});   // not a record
  AddCategoryRecord("D\"", Category(""));                                  // no name
  AddCategoryRecord("D#x", Category("Too long a name"));                   // not a code
  AddSystem("QzrCatD", atr_str, EncodeCategoryRecord(Category("Short")));  // half a code
  CategoryRecord shortString = EncodeCategoryRecord(Category("Truncated", 9));
  shortString[0] = 20;  // the host string ends inside the heights
  AddSystem("QzrCatD$", atr_str, shortString);

  UserFieldDef odd = Field("ODD", UserFieldType::integer, {"", 3, 0});
  FieldDefRecord oddBytes = EncodeUserFieldDef(odd);
  oddBytes[1] = 'Q';  // unknown type letter
  AddSystem("QvzrUFODD", atr_str, oddBytes);
  AddSystem("QvzrUFNUM", atr_rl, std::vector<std::uint8_t>(8, 0));  // not a definition
  FieldDefRecord empty{};
  AddSystem("QvzrUFNIL", atr_str, empty);  // no type letter

  LoadCategories();
  const CategoryList& c = Categories();
  ASSERT_EQ(c.items.size(), 1u);
  EXPECT_EQ(c.items[0].num, "DD");
  EXPECT_EQ(c.items[0].Standard.name.size(), 25u);
  EXPECT_EQ(c.items[0].Standard.name.substr(0, 8), "Workshop");

  const UserFieldDefList& f = Fields();
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_EQ(f.items[0].tag, "ODD");
  EXPECT_EQ(f.items[0].numeric, UserFieldType::str);
  // Nothing was removed from the drawing.
  EXPECT_TRUE(SystemHas("QzrCatD!"));
  EXPECT_TRUE(SystemHas("QvzrUFNUM"));
}

TEST_F(CatalogueLoadTest, ReleaseIsSafeToRepeat) {
  AddFieldDef(Field("FIN", UserFieldType::str));
  AddCategoryRecord("DD", Category("Office"));
  AddCategoryDefault("DD", {"FIN", UserFieldType::str, {"Oak", 0, 0}});
  LoadCategories();
  LoadCategories();  // a second load replaces the lists of the first
  ASSERT_NE(CurrentCategories(), nullptr);
  ASSERT_NE(CurrentUserFields(), nullptr);
  ReleaseCategories();
  ReleaseUserFields();
  EXPECT_EQ(locals_.Categories, nullptr);
  EXPECT_EQ(locals_.UserFieldDefs, nullptr);
  ReleaseCategories();
  ReleaseUserFields();
  EXPECT_EQ(CurrentCategories(), nullptr);
  EXPECT_EQ(CurrentUserFields(), nullptr);
}

TEST_F(CatalogueLoadTest, ReleaseLeavesPointersItNeverHandedOutAlone) {
  // A block the start-up never filled holds garbage where the lists would be.
  locals_.Categories = reinterpret_cast<CategoryList*>(std::uintptr_t{0x1000});
  locals_.UserFieldDefs = reinterpret_cast<UserFieldDefList*>(std::uintptr_t{0x2000});
  EXPECT_EQ(CurrentCategories(), nullptr);
  EXPECT_EQ(CurrentUserFields(), nullptr);
  ReleaseCategories();
  ReleaseUserFields();
  EXPECT_EQ(locals_.Categories, nullptr);
  EXPECT_EQ(locals_.UserFieldDefs, nullptr);
}

}  // namespace
}  // namespace arvena::model
