// User-field definitions saved to the drawing and the values spaces carry.
#include <gtest/gtest.h>

#include <algorithm>

#include "contract/short_string.hpp"
#include "tests/space_model/space_model_fixture.h"

namespace arvena::model {
namespace {

using UserFieldStoreTest = SpaceModelTest;

// Checks user fields against a real drawing: saving a list of definitions, reading and deleting
// the value a space carries, and giving a new space its first values. The save test loads stored
// definitions, edits the live list and saves it, then looks at both the list and the drawing's
// system attributes. The value tests write to an entity and read back through a definition, whose
// type decides whether the stored value counts.
TEST_F(UserFieldStoreTest, SavingDefinitionsFollowsTheirDeletedMarks) {
  AddFieldDef(Field("OLD", UserFieldType::str, {"x", 0, 0}));
  AddFieldDef(Field("KEEP", UserFieldType::rl, {"", 0, 1.0}));
  // Fields() hands out the current list, so the stored definitions have to be loaded first.
  LoadCategories();
  UserFieldDefList& list = Fields();
  ASSERT_EQ(list.items.size(), 2u);
  list.items[0].deleted = true;              // stored, deleted: goes
  list.items[1].desc = "Kept and retitled";  // stored: rewritten
  list.items[1].defaultValue.real = 2.5;
  list.items.push_back(Field("NEW", UserFieldType::integer, {"", 8, 0}));  // added
  UserFieldDef gone = Field("GONE", UserFieldType::str);
  gone.deleted = true;  // never stored, deleted: nothing to remove
  list.items.push_back(gone);

  SaveUserFieldDefs(list);
  std::vector<std::string> tags;
  for (const UserFieldDef& d : list.items) tags.push_back(d.tag);
  // OLD leaves the list along with its attribute. GONE was never stored, so there was nothing to
  // remove and its entry stays in the list, still marked deleted.
  EXPECT_EQ(tags, (std::vector<std::string>{"KEEP", "NEW", "GONE"}));
  EXPECT_FALSE(SystemHas("QvzrUFOLD"));
  EXPECT_FALSE(SystemHas("QvzrUFGONE"));

  const auto keep = ReadUserFieldDef("KEEP");
  ASSERT_TRUE(keep);
  EXPECT_EQ(keep->desc, "Kept and retitled");
  EXPECT_EQ(keep->defaultValue.real, 2.5);
  attrib a{};
  ASSERT_TRUE(SystemHas("QvzrUFNEW", &a));
  EXPECT_EQ(a.atrtype, atr_str);
  // The text value is read as raw bytes: the string length 80 first, then the type letter.
  EXPECT_EQ(a.v.long_val[0], 80);
  EXPECT_EQ(a.v.long_val[1], 'I');
  EXPECT_EQ(ReadUserFieldDef("NEW")->defaultValue.integer, 8);
  const auto names = SystemNames();
  // The changed definition replaced its attribute; a second one of the same name would make the
  // count 2.
  EXPECT_EQ(std::count(names.begin(), names.end(), "QvzrUFKEEP"), 1);
}

TEST_F(UserFieldStoreTest, SpaceValuesAreReadOnlyWithTheKindOfTheirType) {
  entity space = AddEntity();
  const UserFieldDef occ = Field("OCC", UserFieldType::integer);
  ASSERT_TRUE(WriteSpaceFieldValue(space, {"OCC", UserFieldType::integer, {"", 12, 0}}));
  // Writing the same tag again replaces the value, so 14 is read and one delete is enough to
  // remove it.
  ASSERT_TRUE(WriteSpaceFieldValue(space, {"OCC", UserFieldType::integer, {"", 14, 0}}));
  EXPECT_EQ(ReadSpaceFieldValue(space, occ)->value.integer, 14);
  // The definition changed its type since: the stored value no longer counts.
  EXPECT_FALSE(ReadSpaceFieldValue(space, Field("OCC", UserFieldType::rl)));
  EXPECT_TRUE(DeleteSpaceFieldValue(space, "OCC"));
  // The result tells whether there was something to delete, so a repeated call answers false.
  EXPECT_FALSE(DeleteSpaceFieldValue(space, "OCC"));
  EXPECT_FALSE(ReadSpaceFieldValue(space, occ));
}

TEST_F(UserFieldStoreTest, NewSpacesTakeTheirCategorysValuesElseTheDefinitions) {
  UserFieldDefList fields;
  fields.items.push_back(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
  fields.items.push_back(Field("OCC", UserFieldType::integer, {"", 2, 0}));
  fields.items.push_back(Field("ANG", UserFieldType::ang, {"", 0, 0.5}));
  UserFieldDef dropped = Field("OLD", UserFieldType::str, {"old", 0, 0});
  dropped.deleted = true;
  fields.items.push_back(dropped);

  CategoryDef cat;
  cat.num = "DD";
  cat.Custom.push_back({"fin", UserFieldType::str, {"Marble", 0, 0}});  // tag case differs
  cat.Custom.push_back({"OCC", UserFieldType::rl, {"", 0, 9.0}});       // type differs
  entity space = AddEntity();
  // For each definition not marked deleted, a category value is taken if its tag matches without
  // regard to case and its type agrees. So FIN gets Marble, OCC keeps its default 2 since 9.0 is a
  // real, and ANG, which the category does not mention, gets 0.5.
  AttachCategoryFields(space, &cat, fields);

  EXPECT_EQ(ReadSpaceFieldValue(space, fields.items[0])->value.text, "Marble");
  EXPECT_EQ(ReadSpaceFieldValue(space, fields.items[1])->value.integer, 2);
  EXPECT_EQ(ReadSpaceFieldValue(space, fields.items[2])->value.real, 0.5);
  EXPECT_FALSE(ReadSpaceFieldValue(space, dropped));
  attrib a{};
  const str12 name = SpaceValueName("FIN");
  ASSERT_TRUE(host().atr_entfind(&space, &name, &a));
  EXPECT_EQ(dcal::str(a.name), "QvzrCFFIN");  // named by the definition's tag

  entity plain = AddEntity();
  // No category is a valid input: the definitions' defaults are used for every field, here Carpet.
  AttachCategoryFields(plain, nullptr, fields);
  EXPECT_EQ(ReadSpaceFieldValue(plain, fields.items[0])->value.text, "Carpet");
}

}  // namespace
}  // namespace arvena::model
