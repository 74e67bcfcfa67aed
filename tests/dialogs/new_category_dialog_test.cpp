// "New Category from Excel File": an import's unknown category name confirmed in the dialog, its
// controls set by name as a session script sets them; OK stores the category and one default per
// field, Cancel stores nothing.
#include "macro/ui/new_category_dialog.h"

#include <gtest/gtest.h>

#include "macro/model/catalogue_store.h"
#include "macro/model/new_category_prompt.h"
#include "tests/dialogs/space_dialog_fixture.h"
#include "tests/support/plugin_run.h"
#include "workbench/session/dialog_driver.h"

namespace arvena::testing {
namespace {

using model::UserFieldType;
using wb::session::DialogAction;
using Op = DialogAction::Op;

class NewCategoryDialogTest : public SpaceDialogTest {
 protected:
  void SetUp() override {
    SpaceDialogTest::SetUp();
    AddFieldDef(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
    AddFieldDef(Field("OCC", UserFieldType::integer, {"", 2, 0}));
    AddFieldDef(Field("SILL", UserFieldType::dis, {"", 0, 0.9 * kMetre}));
    model::LoadCategories();
    ui::InstallNewCategoryPrompt();
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
  void TearDown() override {
    driver_.reset();
    model::SetNewCategoryPrompt(nullptr);
    SpaceDialogTest::TearDown();
  }

  // Runs the import's question for "Atrium" (the sheet gives 40 occupants) with these actions.
  int ask(std::vector<DialogAction> actions) {
    driver_->queue({{1, wb::session::DialogAnswer{"TfNewCategory", std::move(actions)}}});
    const int index = model::NewCategoryFromImport(Categories(), Fields(), "Atrium",
                                                   {{"OCC", UserFieldType::integer, {"", 40, 0}}});
    for (const auto& e : driver_->takeErrors()) errors_.push_back(e.message);
    return index;
  }

  std::unique_ptr<wb::session::ScriptedDialogDriver> driver_;
  std::vector<std::string> errors_;
};

TEST_F(NewCategoryDialogTest, OkStoresTheCategoryAndItsFieldDefaults) {
  const int index = ask({
      {Op::Expect, "edName", "Atrium"},
      {Op::Expect, "dceField1", "Carpet"},  // the default, kept
      {Op::Expect, "dceField2", "40"},      // the sheet's value
      {Op::Set, "edName", "Atrium Hall"},
      {Op::Check, "chbSolidFill", ""},
      {Op::Set, "speColour", "5"},
      {Op::Uncheck, "chbUseZ", ""},
      {Op::Set, "dcCeilingHeight", "3.2"},
      {Op::Uncheck, "chbDefault1", ""},
      {Op::Set, "dceField1", "Tiles"},
      {Op::Check, "chbDefault2", ""},
      {Op::Expect, "dceField2", "2"},  // back to the field's default
      {Op::Press, "btnOK", ""},
  });
  EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
  ASSERT_GE(index, 0);
  const model::CategoryDef& c = Categories().items[static_cast<std::size_t>(index)];
  EXPECT_EQ(c.Standard.name, "Atrium Hall");
  attrib a{};
  ASSERT_TRUE(SystemHas("QzrCat" + c.num, &a));
  const auto stored = model::DecodeCategoryRecord(model::AttributeValueBytes(a));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "Atrium Hall");
  EXPECT_TRUE(stored->DoFill);
  EXPECT_EQ(stored->FillColor, 5);
  EXPECT_EQ(stored->CeilingType, model::CeilingTypes::flat);
  EXPECT_NEAR(stored->Height1, 3.2 * kMetre, 1e-6);
  EXPECT_FALSE(stored->UseZHt);
  EXPECT_EQ(stored->FillOpacity, 255);
  EXPECT_EQ(model::ReadCategoryDefault(c.num, Fields().items[0])->value.text, "Tiles");
  EXPECT_EQ(model::ReadCategoryDefault(c.num, Fields().items[1])->value.integer, 2);
  EXPECT_NEAR(model::ReadCategoryDefault(c.num, Fields().items[2])->value.real, 0.9 * kMetre, 1e-6);
}

TEST_F(NewCategoryDialogTest, CancelStoresNothing) {
  const auto before = DrawingAttributes();
  const std::size_t categories = Categories().items.size();
  EXPECT_EQ(ask({{Op::Set, "edName", "Atrium Hall"},
                 {Op::Check, "chbSolidFill", ""},
                 {Op::Uncheck, "chbDefault1", ""},
                 {Op::Set, "dceField1", "Tiles"},
                 {Op::Press, "btnCancel", ""}}),
            -1);
  EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
  EXPECT_EQ(DrawingAttributes(), before);
  EXPECT_EQ(Categories().items.size(), categories);
}

// While the ceiling follows the Z settings there is no height to type.
TEST_F(NewCategoryDialogTest, UseZSettingsLeavesNoHeightToType) {
  EXPECT_EQ(ask({{Op::Set, "dcCeilingHeight", "3"}, {Op::Press, "btnOK", ""}}), -1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("dcCeilingHeight is disabled"), std::string::npos) << errors_[0];
}

// The ceiling list takes its entries from the label file; "From Model" leaves no height to type.
TEST_F(NewCategoryDialogTest, CeilingFromTheModel) {
  processState().labelLines.assign(125, "");
  processState().labelLines[123] = "Flat|a level ceiling";
  processState().labelLines[124] = "Model Ceiling|the ceiling as drawn";
  const int index = ask({{Op::Select, "cbCeilingType", "Model Ceiling"},
                         {Op::Set, "dcCeilingHeight", "3"},
                         {Op::Press, "btnOK", ""}});
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("dcCeilingHeight is disabled"), std::string::npos) << errors_[0];
  EXPECT_EQ(index, -1);

  errors_.clear();
  const int made = ask({{Op::Select, "cbCeilingType", "Model Ceiling"}, {Op::Press, "btnOK", ""}});
  EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
  ASSERT_GE(made, 0);
  EXPECT_EQ(Categories().items[static_cast<std::size_t>(made)].Standard.CeilingType,
            model::CeilingTypes::Custom);
}

// OK with a blank name or a height that does not read keeps the dialog open; nothing is made.
TEST_F(NewCategoryDialogTest, OkWaitsForReadableBoxes) {
  const auto before = DrawingAttributes();
  struct Case {
    std::vector<DialogAction> actions;
  };
  const Case cases[] = {
      {{{Op::Set, "edName", "  "}, {Op::Press, "btnOK", ""}}},
      {{{Op::Uncheck, "chbUseZ", ""},
        {Op::Set, "dcCeilingHeight", "3x"},
        {Op::Press, "btnOK", ""}}},
      {{{Op::Uncheck, "chbDefault2", ""},
        {Op::Set, "dceField2", "many"},
        {Op::Press, "btnOK", ""}}},
  };
  for (const Case& c : cases) {
    errors_.clear();
    EXPECT_EQ(ask(c.actions), -1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("still open"), std::string::npos) << errors_[0];
  }
  EXPECT_EQ(DrawingAttributes(), before);
}

// A run of the plug-in puts the dialog in place as the import's question.
class NewCategoryPromptAtStart : public PluginRun {};

TEST_F(NewCategoryPromptAtStart, TheRunInstallsTheDialog) {
  model::SetNewCategoryPrompt(nullptr);
  start();
  EXPECT_NE(dynamic_cast<ui::DialogNewCategoryPrompt*>(model::CurrentNewCategoryPrompt()), nullptr);
  model::SetNewCategoryPrompt(nullptr);
}

}  // namespace
}  // namespace arvena::testing
