// Making, changing, finding and saving categories and their defaults in a drawing.
#include <gtest/gtest.h>

#include "contract/short_string.hpp"
#include "tests/space_model/space_model_fixture.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace arvena::model {
namespace {

using CategoryEditTest = SpaceModelTest;

// Reads a category back from the drawing itself, so a test can tell what was saved from what is
// still held in the list. The record's name is the category prefix followed by the code. The
// result is empty when no such record exists or when its bytes can't be decoded.
std::optional<CatStandardData> Stored(std::string_view code) {
  attrib a{};
  const str12 name = dcal::make<str12>(std::string(kCategoryPrefix) + std::string(code));
  if (!host().atr_sysfind(&name, &a)) return std::nullopt;
  return DecodeCategoryRecord(AttributeValueBytes(a));
}

TEST_F(CategoryEditTest, NewCodesSkipCodesInUseAndTheDuplicateOfZero) {
  CategoryList list;
  // With an empty list and no records, the search starts at number 0, whose code is "DD".
  EXPECT_EQ(NewCategoryCode(list), "DD");
  // Numbers 0 to 25 are taken, some by listed categories and some by records in the drawing.
  for (int n = 0; n <= 25; ++n) {
    // Even numbers go into the list and odd ones into the drawing, so a search that looked at one
    // of the two alone would stop at 0 or 1 instead of passing 25.
    if (n % 2 == 0) {
      list.items.push_back(CategoryDef{CategoryCode(n), Category("c" + std::to_string(n)), {}, {}});
    } else {
      AddCategoryRecord(CategoryCode(n), Category("d" + std::to_string(n)));
    }
  }
  // 26 is written "DD" like 0, which is in use, so the next code is that of 27.
  EXPECT_EQ(NewCategoryCode(list), CategoryCode(27));
  EXPECT_EQ(CategoryCode(27), "DE");
}

TEST_F(CategoryEditTest, NoFreeCodeMakesNoCategory) {
  CategoryList list;
  for (int n = 0; n <= kCategoryNumberMax; ++n) {
    const std::string code = CategoryCode(n);
    // Numbers whose digits include 0 or 26 share codes, so this check keeps each code in the list
    // once. The 4489 numbers yield 66 x 66 = 4356 entries, after which no code is left.
    if (FindCategoryByCode(list, code) < 0) {
      list.items.push_back(CategoryDef{code, Category("c" + code), {}, {}});
    }
  }
  EXPECT_EQ(NewCategoryCode(list), "");
  const std::size_t before = list.items.size();
  // Both ways of making a category give -1 when the codes run out. The size check below shows that
  // neither leaves a half-made entry behind.
  EXPECT_EQ(CreateCategory(list, "One more", true, 3, true, false, 96.0, false, 100), -1);
  EXPECT_EQ(CreateCategoryFromCeiling(list, "One more", true, 3, nullptr, 100), -1);
  EXPECT_EQ(list.items.size(), before);
}

TEST_F(CategoryEditTest, CreateFillsTheRecordAndKeepsTheListSorted) {
  CategoryList list;
  // The argument after the colour asks for an immediate save. It is false here, so "Office" stays
  // in the list alone until SaveUpdatedCategories runs.
  ASSERT_EQ(CreateCategory(list, "Office", false, 2, false, false, 0, true, 100), 0);
  const int i = CreateCategory(list, "circulation zone with a much longer name", true, 14, true,
                               true, 108.0, false, 50);
  ASSERT_EQ(i, 0);  // sorted before "Office" whatever the letter case
  const CategoryDef& c = list.items[0];
  // Names are cut to the 25 characters that the stored record can hold, and the list entry already
  // carries the cut form. Here the 25th character is the "m" of "much".
  EXPECT_EQ(c.Standard.name, "circulation zone with a m");
  EXPECT_EQ(c.Standard.version, 1);
  EXPECT_TRUE(c.Standard.DoFill);
  EXPECT_EQ(c.Standard.FillColor, 14);
  EXPECT_EQ(c.Standard.FillOpacity, 128);  // 50 % x 2.55 = 127.5, to even
  EXPECT_EQ(c.Standard.CeilingType, CeilingTypes::Custom);
  EXPECT_EQ(c.Standard.Height1, 108.0);
  EXPECT_FALSE(c.Standard.UseZHt);
  EXPECT_FALSE(c.updated);  // saved at once
  // The cleared flag alone doesn't prove a save, so the record is read back under its code and
  // compared.
  const auto stored = Stored(c.num);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, c.Standard.name);
  EXPECT_EQ(stored->FillOpacity, 128);

  // Inserting the second category moved "Office" from index 0 to 1. An index returned by an
  // earlier creation can't be relied on after another one.
  const CategoryDef& office = list.items[1];
  EXPECT_TRUE(office.updated);  // not saved yet
  EXPECT_FALSE(Stored(office.num));
  // Entries marked as updated are written to the drawing, and their mark is then cleared.
  SaveUpdatedCategories(list);
  EXPECT_FALSE(list.items[1].updated);
  ASSERT_TRUE(Stored(office.num));
  EXPECT_TRUE(Stored(office.num)->UseZHt);
  // "Office" had no record when the second code was chosen, so the codes differ only because
  // unsaved list entries are considered too.
  EXPECT_NE(office.num, c.num);
}

TEST_F(CategoryEditTest, BlankNamesMakeNoCategory) {
  CategoryList list;
  EXPECT_EQ(CreateCategory(list, "", false, 2, true, false, 0, true, 100), -1);
  // A name made of spaces counts as blank, just like an empty one.
  EXPECT_EQ(CreateCategoryFromCeiling(list, "   ", false, 2, nullptr, 100), -1);
  EXPECT_TRUE(list.items.empty());
}

TEST_F(CategoryEditTest, CeilingChoiceDecidesTypeHeightAndZFollowing) {
  // The flat-ceiling cases below compare their height with this 96, so Z must be set before any
  // category is made.
  wb::document().setZ(10.0, 106.0);  // Z height minus Z base: 96
  struct Case {
    const char* what;
    bool panel;
    CeilingChoice choice;
    CeilingTypes type;
    double height1;
    bool useZ;
  };
  // For a flat ceiling the height decides whether Z is followed, not the ticked box. 96.000009 is
  // 0.000009 from 96 and follows Z although the box is clear, while 96.0001 is 0.0001 away and
  // doesn't, although the box is ticked. A ceiling from the model drops the given 96 and stores 0.
  const Case cases[] = {
      {"no panel: flat, following Z", false, {}, CeilingTypes::flat, 0.0, true},
      {"flat at the Z height",
       true,
       {CeilingTypes::flat, 96.0, false},
       CeilingTypes::flat,
       96.0,
       true},
      {"flat within 1e-5 of it",
       true,
       {CeilingTypes::flat, 96.000009, false},
       CeilingTypes::flat,
       96.000009,
       true},
      {"flat elsewhere, box ticked",
       true,
       {CeilingTypes::flat, 96.0001, true},
       CeilingTypes::flat,
       96.0001,
       false},
      {"from the model",
       true,
       {CeilingTypes::Custom, 96.0, true},
       CeilingTypes::Custom,
       0.0,
       false},
  };
  for (const Case& c : cases) {
    CategoryList list;
    // A null choice stands for a dialog without a ceiling panel. The 39 % opacity gives 99.45,
    // stored as 99.
    const int i =
        CreateCategoryFromCeiling(list, "Hall", true, 7, c.panel ? &c.choice : nullptr, 39);
    ASSERT_EQ(i, 0) << c.what;
    const CategoryDef& d = list.items[0];
    EXPECT_EQ(d.Standard.CeilingType, c.type) << c.what;
    EXPECT_EQ(d.Standard.Height1, c.height1) << c.what;
    EXPECT_EQ(d.Standard.UseZHt, c.useZ) << c.what;
    EXPECT_EQ(d.Standard.FillOpacity, 99) << c.what;
    // This way of creating never saves at once in these cases: the entry is marked as updated and
    // no record exists yet.
    EXPECT_TRUE(d.updated) << c.what;
    EXPECT_FALSE(Stored(d.num)) << c.what;
  }
}

TEST_F(CategoryEditTest, UpdateTakesFillAndCeilingFromThePanel) {
  CategoryList list;
  // Saving at creation clears the updated mark, so the mark seen after the next call comes from
  // the change itself.
  ASSERT_EQ(CreateCategory(list, "Lab", true, 3, true, false, 90.0, false, 100), 0);
  ASSERT_TRUE(UpdateCategoryCeiling(list, 0, false, {CeilingTypes::flat, 120.0, true}));
  EXPECT_FALSE(list.items[0].Standard.DoFill);
  EXPECT_EQ(list.items[0].Standard.Height1, 120.0);
  EXPECT_TRUE(list.items[0].Standard.UseZHt);
  EXPECT_TRUE(list.items[0].updated);
  // A ceiling from the model leaves the flat height and the Z box as they were.
  ASSERT_TRUE(UpdateCategoryCeiling(list, 0, true, {CeilingTypes::Custom, 5.0, false}));
  EXPECT_EQ(list.items[0].Standard.CeilingType, CeilingTypes::Custom);
  EXPECT_EQ(list.items[0].Standard.Height1, 120.0);
  EXPECT_TRUE(list.items[0].Standard.UseZHt);
  // The flat height of 120 is written along with the model ceiling type, so it is still there if
  // the ceiling is made flat again.
  ASSERT_TRUE(SaveCategory(list, 0));
  EXPECT_EQ(Stored(list.items[0].num)->CeilingType, CeilingTypes::Custom);
  EXPECT_EQ(Stored(list.items[0].num)->Height1, 120.0);

  // The list has one entry, so 1 is just past its end, and -1 is what the find functions give for
  // no match. Indexes outside the list are refused with false.
  EXPECT_FALSE(UpdateCategoryCeiling(list, 1, true, {}));
  EXPECT_FALSE(UpdateCategoryCeiling(list, -1, true, {}));
  EXPECT_FALSE(SaveCategory(list, 7));
}

TEST_F(CategoryEditTest, SaveRewritesTheOneRecord) {
  CategoryList list;
  ASSERT_EQ(CreateCategory(list, "Lab", true, 3, true, false, 90.0, false, 100), 0);
  // Setting the field directly doesn't mark the entry as updated. SaveCategory writes the entry it
  // is given regardless of that mark.
  list.items[0].Standard.FillColor = 99;
  ASSERT_TRUE(SaveCategory(list, 0));
  const auto names = SystemNames();
  // A save must replace the record of that name. A second record under the same code would make it
  // uncertain which one a lookup returns.
  EXPECT_EQ(std::count(names.begin(), names.end(), "QzrCat" + list.items[0].num), 1);
  EXPECT_EQ(Stored(list.items[0].num)->FillColor, 99);
}

TEST_F(CategoryEditTest, FindByNameIgnoresCaseAndTakesTheFirstInOrder) {
  CategoryList list;
  CreateCategory(list, "office", false, 1, false, false, 0, true, 100);
  CreateCategory(list, "OFFICE", false, 2, false, false, 0, true, 100);
  CreateCategory(list, "Lab", false, 3, false, false, 0, true, 100);
  // The sorted order is "Lab", "office", "OFFICE": a new name goes after those equal to it when
  // case is ignored. The search therefore meets "office" at index 1 first.
  const int i = FindCategoryByName(list, "Office");
  ASSERT_EQ(i, 1);
  EXPECT_EQ(list.items[1].Standard.FillColor, 1);  // made first, stays first among equals
  EXPECT_EQ(FindCategoryByName(list, "lab"), 0);
  EXPECT_EQ(FindCategoryByName(list, ""), -1);
  // The whole name has to match; a beginning such as "Off" is not enough.
  EXPECT_EQ(FindCategoryByName(list, "Off"), -1);
  EXPECT_EQ(FindCategoryByCode(list, list.items[2].num), 2);
  EXPECT_EQ(FindCategoryByCode(list, "??"), -1);
}

TEST_F(CategoryEditTest, DefaultsAreStoredByTheKindOfTheirType) {
  const UserFieldDef fin = Field("FIN", UserFieldType::str);
  const UserFieldDef win = Field("WIN", UserFieldType::area);
  // Text goes into the first part of the value and an area into the real part, matching the type
  // of the field. The second write for "FIN" replaces "Tiles" rather than adding another default.
  ASSERT_TRUE(WriteCategoryDefault("D!", {"FIN", UserFieldType::str, {"Tiles", 0, 0}}));
  ASSERT_TRUE(WriteCategoryDefault("D!", {"WIN", UserFieldType::area, {"", 0, 2304.0}}));
  ASSERT_TRUE(WriteCategoryDefault("D!", {"FIN", UserFieldType::str, {"Vinyl", 0, 0}}));
  attrib a{};
  // A default's record name joins "QzrC", the two-character category code and the field's tag,
  // here "D!" and "WIN".
  ASSERT_TRUE(SystemHas("QzrCD!WIN", &a));
  EXPECT_EQ(a.atrtype, 8);
  EXPECT_EQ(ReadCategoryDefault("D!", fin)->value.text, "Vinyl");
  EXPECT_EQ(ReadCategoryDefault("D!", win)->value.real, 2304.0);
  // A definition of another type does not take the stored value.
  EXPECT_FALSE(ReadCategoryDefault("D!", Field("FIN", UserFieldType::integer)));
  // Deleting reports whether there was anything to delete, so the repeated call gives false.
  EXPECT_TRUE(DeleteCategoryDefault("D!", "FIN"));
  EXPECT_FALSE(DeleteCategoryDefault("D!", "FIN"));
  EXPECT_FALSE(ReadCategoryDefault("D!", fin));
}

}  // namespace
}  // namespace arvena::model
