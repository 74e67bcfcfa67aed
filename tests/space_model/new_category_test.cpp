// A category met during an import, confirmed through the installed prompt.
#include <gtest/gtest.h>

#include <functional>

#include "macro/model/catalogue_store.h"
#include "macro/model/new_category_prompt.h"
#include "tests/space_model/space_model_fixture.h"

namespace arvena::model {
namespace {

// Plays the user's part in the dialog: the function given to it may edit the form, and its result
// says whether the form is confirmed.
class ScriptedPrompt : public NewCategoryPrompt {
 public:
  explicit ScriptedPrompt(std::function<bool(NewCategoryForm&)> answer)
      : answer_(std::move(answer)) {}
  bool confirm(NewCategoryForm& form) override {
    // The copy is taken before the answer runs, so it holds the proposal as it was offered and not
    // the edits made to it.
    shown = form;
    ++calls;
    return answer_(form);
  }
  NewCategoryForm shown;
  int calls = 0;

 private:
  std::function<bool(NewCategoryForm&)> answer_;
};

// Provides a text field, an integer field and a deleted field, the last to show that deleted
// fields are passed over.
class NewCategoryTest : public SpaceModelTest {
 protected:
  void SetUp() override {
    SpaceModelTest::SetUp();
    fields_.items.push_back(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
    fields_.items.push_back(Field("OCC", UserFieldType::integer, {"", 2, 0}));
    UserFieldDef old = Field("OLD", UserFieldType::str);
    old.deleted = true;
    fields_.items.push_back(old);
  }
  void TearDown() override {
    // The tests install the address of a local prompt, which is gone once the test body ends.
    // Clearing it here keeps a later test from calling into a destroyed object.
    SetNewCategoryPrompt(nullptr);
    SpaceModelTest::TearDown();
  }
  UserFieldDefList fields_;
  CategoryList list_;
};

TEST_F(NewCategoryTest, TheProposalFollowsTheImportedValues) {
  ScriptedPrompt prompt([](NewCategoryForm&) { return false; });
  SetNewCategoryPrompt(&prompt);
  // "occ" finds the field "OCC" because case is ignored, and its 40 replaces the default of 2. The
  // value for "FIN" is a real number while the field holds text, so the default "Carpet" is
  // proposed.
  NewCategoryFromImport(
      list_, fields_, "Atrium",
      {{"occ", UserFieldType::integer, {"", 40, 0}}, {"FIN", UserFieldType::rl, {"", 0, 1.0}}});
  ASSERT_EQ(prompt.calls, 1);
  const NewCategoryForm& f = prompt.shown;
  EXPECT_EQ(f.name, "Atrium");
  EXPECT_FALSE(f.fill);
  EXPECT_EQ(f.colour, 1);
  EXPECT_EQ(f.ceiling.type, CeilingTypes::flat);
  EXPECT_EQ(f.ceiling.height, 0.0);
  EXPECT_TRUE(f.ceiling.useZ);
  EXPECT_EQ(f.opacityPercent, 100);
  // Stops the test on a wrong count, since the rows are indexed right after.
  ASSERT_EQ(f.rows.size(), 2u);       // deleted fields get no row
  EXPECT_TRUE(f.rows[0].useDefault);  // the imported value has another type
  EXPECT_EQ(f.rows[0].value.value.text, "Carpet");
  EXPECT_FALSE(f.rows[1].useDefault);
  EXPECT_EQ(f.rows[1].value.value.integer, 40);
}

TEST_F(NewCategoryTest, CancelMakesNothing) {
  ScriptedPrompt prompt([](NewCategoryForm&) { return false; });
  SetNewCategoryPrompt(&prompt);
  EXPECT_EQ(NewCategoryFromImport(list_, fields_, "Atrium", {}), -1);
  EXPECT_TRUE(list_.items.empty());
  // "DD" is the code the first category would get, so its absence shows that nothing was saved
  // before the prompt answered.
  EXPECT_FALSE(SystemHas("QzrCatDD"));
}

TEST_F(NewCategoryTest, ConfirmationStoresTheCategoryAndADefaultPerField) {
  ScriptedPrompt prompt([](NewCategoryForm& f) {
    f.fill = true;
    f.colour = 77;
    f.opacityPercent = 50;
    f.ceiling = {CeilingTypes::flat, 110.0, false};
    // Row 1 is the integer field. Clearing this flag makes the row's own 25 count instead of the
    // field's default of 2, while row 0 keeps its flag and stores "Carpet".
    f.rows[1].useDefault = false;
    f.rows[1].value.value.integer = 25;
    return true;
  });
  SetNewCategoryPrompt(&prompt);
  const int i = NewCategoryFromImport(list_, fields_, "Atrium", {});
  ASSERT_EQ(i, 0);
  const CategoryDef& c = list_.items[0];
  // A confirmed import is saved at once, without waiting for SaveUpdatedCategories.
  EXPECT_FALSE(c.updated);
  attrib a{};
  ASSERT_TRUE(SystemHas("QzrCat" + c.num, &a));
  const auto stored = DecodeCategoryRecord(AttributeValueBytes(a));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "Atrium");
  EXPECT_TRUE(stored->DoFill);
  EXPECT_EQ(stored->FillColor, 77);
  EXPECT_EQ(stored->FillOpacity, 128);
  EXPECT_EQ(stored->Height1, 110.0);
  EXPECT_FALSE(stored->UseZHt);
  EXPECT_EQ(ReadCategoryDefault(c.num, fields_.items[0])->value.text, "Carpet");
  EXPECT_EQ(ReadCategoryDefault(c.num, fields_.items[1])->value.integer, 25);
  EXPECT_FALSE(SystemHas("QzrC" + c.num + "OLD"));
  // Both live fields leave a default in the list entry as well as in the drawing, including the
  // one that merely took its field's default.
  ASSERT_EQ(c.Custom.size(), 2u);

  // Loaded from the drawing, the category comes back with its defaults.
  LoadCategories();
  const CategoryList& loaded = Categories();
  ASSERT_EQ(loaded.items.size(), 1u);
  EXPECT_EQ(loaded.items[0].Custom.size(), 2u);
}

// No prompt is installed here, so the import goes on by itself with the proposed values: no fill,
// colour 1, a ceiling that follows Z and 100 % opacity, stored as 255.
TEST_F(NewCategoryTest, WithoutAPromptTheProposalIsTaken) {
  const int i = NewCategoryFromImport(list_, fields_, "Atrium", {});
  ASSERT_EQ(i, 0);
  EXPECT_FALSE(list_.items[0].Standard.DoFill);
  EXPECT_EQ(list_.items[0].Standard.FillColor, 1);
  EXPECT_TRUE(list_.items[0].Standard.UseZHt);
  EXPECT_EQ(list_.items[0].Standard.FillOpacity, 255);
}

TEST_F(NewCategoryTest, ANameThatExistsAfterEditingIsNotMadeTwice) {
  ASSERT_EQ(CreateCategory(list_, "Lobby", false, 1, true, false, 0, true, 100), 0);
  ScriptedPrompt prompt([](NewCategoryForm& f) {
    f.name = "LOBBY";
    return true;
  });
  SetNewCategoryPrompt(&prompt);
  // The name is compared again after the prompt, because editing can turn a new name into an
  // existing one. "LOBBY" matches "Lobby" without regard to case, and the existing index 0 is
  // returned.
  EXPECT_EQ(NewCategoryFromImport(list_, fields_, "Atrium", {}), 0);
  EXPECT_EQ(list_.items.size(), 1u);
  EXPECT_EQ(NewCategoryFromImport(list_, fields_, "", {}), -1);
  EXPECT_EQ(prompt.calls, 1);  // a blank name is not even proposed
}

}  // namespace
}  // namespace arvena::model
