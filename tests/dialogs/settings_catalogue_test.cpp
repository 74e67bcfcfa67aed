// The User Defined Fields and Categories pages of "Arvena Settings": a field added there is
// offered by the space dialog, the tag buttons and the report columns; a category made there is
// offered by the space dialog with its defaults; wrong tags are refused with their message; and
// cancelled edits leave the drawing, the ini file and the running catalogue as they were.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "macro/host/message_files.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/settings.h"
#include "macro/reports/report_rows.h"
#include "macro/ui/macro_settings_dialog.h"
#include "macro/ui/space_properties_dialog.h"
#include "tests/dialogs/space_dialog_fixture.h"
#include "workbench/session/dialog_driver.h"

namespace arvena::testing {
namespace {

using model::UserFieldType;
using wb::session::DialogAction;
using Op = DialogAction::Op;

class SettingsCatalogueTest : public SpaceDialogTest {
 protected:
  void SetUp() override {
    SpaceDialogTest::SetUp();
    dcal::assign(locals_.ReportAlign, "LLRRRRRRRRLL");
    locals_.State = 1;
    // The texts of the messages and captions named here.
    ASSERT_TRUE(LoadMessageLines(ARVENA_SOURCE_DIR "/support/Arvena.msg", false,
                                 processState().messageLines));
    ASSERT_TRUE(
        LoadMessageLines(ARVENA_SOURCE_DIR "/support/Arvena.lbl", true, processState().labelLines));
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
  void TearDown() override {
    processState().messageLines.clear();
    processState().labelLines.clear();
    driver_.reset();
    SpaceDialogTest::TearDown();
  }

  void run(std::vector<DialogAction> actions, std::vector<wb::session::ModalStep> more = {}) {
    std::vector<wb::session::ModalStep> steps{
        {1, wb::session::DialogAnswer{"TfmMacroSettings", std::move(actions)}}};
    for (auto& s : more) steps.push_back(std::move(s));
    driver_->queue(std::move(steps));
    ui::ShowSettingsDialog();
    for (const auto& e : driver_->takeErrors()) errors_.push_back(e.message);
  }

  void spaceDialog(std::vector<DialogAction> actions) {
    driver_->queue({{1, wb::session::DialogAnswer{"TfmSpaceProperties", std::move(actions)}}});
    ui::AskNewSpaceProperties();
    for (const auto& e : driver_->takeErrors()) errors_.push_back(e.message);
  }

  static wb::session::ModalStep ok() {
    return {1, wb::session::MessageAnswer{wb::session::BoxButton::Ok}};
  }

  std::string iniText() {
    std::ifstream in(dir("macros") + "Arvena.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::vector<DialogAction> newField() {
    return {{Op::Select, "tsMain", "User Defined Fields"},
            {Op::Press, "btnNewCustField", ""},
            {Op::Set, "CustomDesc0", "Floor finish"},
            {Op::Set, "CustomTag0", "FIN"},
            {Op::Set, "CustomDflt0", "Carpet"}};
  }

  std::unique_ptr<wb::session::ScriptedDialogDriver> driver_;
  std::vector<std::string> errors_;
};

TEST_F(SettingsCatalogueTest, AddedFieldReachesSpaceDialogTagButtonsAndReports) {
  auto edits = newField();
  edits.push_back({Op::Select, "tsMain", "Reports (page 1)"});  // leaving the page makes buttons
  edits.push_back({Op::Expect, "btnRptCust1", "{FIN}"});
  edits.push_back({Op::Set, "edRptHed8", "Finish"});
  edits.push_back({Op::Set, "edRptDat8", ""});
  edits.push_back({Op::Press, "btnRptCust1", ""});
  edits.push_back({Op::Press, "btnSaveExit", ""});
  run(edits);
  ASSERT_TRUE(errors_.empty()) << errors_.front();

  const auto def = model::ReadUserFieldDef("FIN");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->desc, "Floor finish");
  EXPECT_EQ(def->defaultValue.text, "Carpet");
  ASSERT_TRUE(model::CurrentUserFields());
  EXPECT_EQ(model::CurrentUserFields()->find("FIN"), 0);

  spaceDialog({{Op::Expect, "dceUFFIN", "Carpet"}, {Op::Press, "btnCancel", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();

  // A space with a value of the field shows it in the report column made with its button.
  entity room = Space(0, 0, 4, 3, 0, 2.5, "101", "Office", "");
  ASSERT_TRUE(model::WriteSpaceFieldValue(room, {"FIN", UserFieldType::str, {"Oak", 0, 0}}));
  const lgl_addr spaces[] = {room.addr};
  const auto patterns = reports::LoadColumnPatterns();
  EXPECT_EQ(patterns.data[7], "{FIN}");
  const auto rows = reports::BuildReportRows(spaces, reports::Grouping::None, "Rooms", patterns);
  const auto data = std::find_if(rows.begin(), rows.end(), [](const reports::ReportRow& r) {
    return r.type == reports::RowType::Data;
  });
  ASSERT_NE(data, rows.end());
  EXPECT_EQ(data->columns[7], "Oak");
}

// Marking an existing field deleted and saving removes its definition; marking it twice keeps it.
TEST_F(SettingsCatalogueTest, DeletedFieldLeavesOnSaveAndRestoredFieldStays) {
  AddFieldDef(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
  AddFieldDef(Field("OCC", UserFieldType::integer, {"", 2, 0}));
  model::LoadCategories();
  run({{Op::Select, "tsMain", "User Defined Fields"},
       {Op::Expect, "CustomDel0", "Delete"},
       {Op::Press, "CustomDel0", ""},
       {Op::Expect, "CustomDel0", "UnDelete"},
       {Op::Press, "CustomDel1", ""},
       {Op::Press, "CustomDel1", ""},
       {Op::Set, "CustomDesc1", "Seats"},
       {Op::Set, "CustomDflt1", "4"},
       {Op::Press, "btnSave", ""},
       // The deleted row has left the page; the other moved up.
       {Op::Expect, "CustomTag0", "OCC"},
       {Op::Press, "btnCancel", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_FALSE(model::ReadUserFieldDef("FIN"));
  const auto occ = model::ReadUserFieldDef("OCC");
  ASSERT_TRUE(occ);
  EXPECT_EQ(occ->desc, "Seats");
  EXPECT_EQ(occ->defaultValue.integer, 4);
  ASSERT_TRUE(model::CurrentUserFields());
  EXPECT_EQ(model::CurrentUserFields()->items.size(), 1u);
}

// Fields are listed in the order they were added, whatever order the host keeps their
// attributes in: after a save, with the drawing read again, after a second save; deleting the
// first row deletes the field shown first.
TEST_F(SettingsCatalogueTest, FieldsKeepTheOrderTheyWereAddedIn) {
  run({{Op::Select, "tsMain", "User Defined Fields"},
       {Op::Press, "btnNewCustField", ""},
       {Op::Set, "CustomDesc0", "Floor finish"},
       {Op::Set, "CustomTag0", "FIN"},
       {Op::Press, "btnNewCustField", ""},
       {Op::Set, "CustomDesc1", "Occupants"},
       {Op::Set, "CustomTag1", "OCC"},
       {Op::Press, "btnSaveExit", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  const auto listed = [] {
    std::vector<std::string> tags;
    for (const model::UserFieldDef& d : model::CurrentUserFields()->items) tags.push_back(d.tag);
    return tags;
  };
  using Tags = std::vector<std::string>;
  model::LoadCategories();  // the drawing read again, as when it is opened
  EXPECT_EQ(listed(), (Tags{"FIN", "OCC"}));

  // FIN's attribute written again as a new one: the host now keeps it after OCC's.
  attrib fin{};
  ASSERT_TRUE(SystemHas("QvzrUFFIN", &fin));
  attrib again{};
  host().atr_init(&again, fin.atrtype);
  again.name = fin.name;
  again.v = fin.v;
  ASSERT_TRUE(host().atr_delsys(&fin));
  ASSERT_TRUE(host().atr_add2sys(&again));
  const std::vector<std::string> names = SystemNames();
  ASSERT_LT(std::find(names.begin(), names.end(), "QvzrUFOCC"),
            std::find(names.begin(), names.end(), "QvzrUFFIN"));
  model::LoadCategories();
  EXPECT_EQ(listed(), (Tags{"FIN", "OCC"}));

  run({{Op::Select, "tsMain", "User Defined Fields"},
       {Op::Expect, "CustomTag0", "FIN"},
       {Op::Expect, "CustomTag1", "OCC"},
       {Op::Press, "btnSave", ""},
       {Op::Expect, "CustomTag0", "FIN"},
       {Op::Expect, "CustomTag1", "OCC"},
       {Op::Press, "CustomDel0", ""},
       {Op::Press, "btnSave", ""},
       {Op::Expect, "CustomTag0", "OCC"},
       {Op::Press, "btnCancel", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_FALSE(model::ReadUserFieldDef("FIN"));
  model::LoadCategories();
  EXPECT_EQ(listed(), (Tags{"OCC"}));
}

// Wrong tags are named with their message and the save stops with nothing written.
TEST_F(SettingsCatalogueTest, WrongTagsAreRefused) {
  AddFieldDef(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
  model::LoadCategories();
  const auto before = DrawingAttributes();
  struct Case {
    const char* tag;
    const char* desc;
    const char* message;
  };
  const Case cases[] = {
      {"fin", "Finish", "Each user field needs a description and a tag of its own."},
      {"AREA", "Net", "The tag AREA is a standard tag (Room area) and cannot be used"},
      {"", "Net", "Please enter a tag for this field."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    ui::TfmMacroSettings dialog;
    dynamic_cast<QPushButton*>(dialog.Control("btnNewCustField"))->click();
    dynamic_cast<QLineEdit*>(dialog.Control("CustomDesc1"))->setText(QString::fromLatin1(c.desc));
    dynamic_cast<QLineEdit*>(dialog.Control("CustomTag1"))->setText(QString::fromLatin1(c.tag));
    driver_->queue({ok()});
    EXPECT_FALSE(dialog.Save());
    for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
    ASSERT_EQ(driver_->messages().size(), 1u);
    EXPECT_NE(driver_->messages()[0].text.find(c.message), std::string::npos)
        << driver_->messages()[0].text;
    driver_.reset();
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
  EXPECT_EQ(DrawingAttributes(), before);
}

// A typed "{" in a tag box beeps and is not taken.
TEST_F(SettingsCatalogueTest, BraceInATagIsRefused) {
  run({{Op::Select, "tsMain", "User Defined Fields"},
       {Op::Press, "btnNewCustField", ""},
       {Op::Set, "CustomTag0", "{x}"},
       {Op::Press, "btnCancel", ""}});
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("did not take"), std::string::npos) << errors_[0];
}

TEST_F(SettingsCatalogueTest, CategoryMadeHereIsOfferedWithItsDefaults) {
  AddFieldDef(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
  model::LoadCategories();
  run({{Op::Select, "tsMain", "Categories"},
       {Op::Set, "cbCategory", "Lab"},
       {Op::Expect, "btnCategoryMaintain", "Add"},
       {Op::Press, "btnCategoryMaintain", ""},
       {Op::Expect, "btnCategoryMaintain", "Edit"},
       {Op::Check, "chbCatSolidFill", ""},
       {Op::Colour, "", "45"},
       {Op::Press, "pCatColour", ""},
       {Op::Uncheck, "cbUserDefault1", ""},
       {Op::Set, "dceUserFieldValue1", "Tile"},
       {Op::Press, "btnSaveExit", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  const model::CategoryList* cats = model::CurrentCategories();
  ASSERT_TRUE(cats);
  const int lab = model::FindCategoryByName(*cats, "Lab");
  ASSERT_GE(lab, 0);
  const model::CategoryDef& cat = cats->items[static_cast<std::size_t>(lab)];
  EXPECT_TRUE(cat.Standard.DoFill);
  EXPECT_EQ(cat.Standard.FillColor, 45);
  EXPECT_EQ(model::GetSvdInt("QvzrStgCat", -1), lab);
  const std::size_t count = cats->items.size();

  spaceDialog({{Op::Set, "cbCategory", "Lab"},
               {Op::Expect, "chbSolidFill", "checked"},
               {Op::Expect, "dceUFFIN", "Tile"},
               {Op::Press, "btnCancel", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();

  // The page opens on the category stored; a name typed in another case is that category.
  run({{Op::Select, "tsMain", "Categories"},
       {Op::Expect, "cbCategory", "Lab"},
       {Op::Expect, "dceUserFieldValue1", "Tile"},
       {Op::Set, "cbCategory", "LAB"},
       {Op::Expect, "btnCategoryMaintain", "Edit"},
       {Op::Press, "btnCategoryMaintain", ""},
       {Op::Press, "btnSaveExit", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(model::CurrentCategories()->items.size(), count);
}

TEST_F(SettingsCatalogueTest, CancelLeavesCatalogueDrawingAndIniAsTheyWere) {
  AddFieldDef(Field("OCC", UserFieldType::integer, {"", 2, 0}));
  model::LoadCategories();
  model::SaveInt("QvzrNumInc", 1);
  const auto before = DrawingAttributes();
  const std::string ini = iniText();
  auto edits = newField();
  edits.push_back({Op::Press, "CustomDel0", ""});  // the existing field, marked deleted
  edits.push_back({Op::Select, "tsMain", "Categories"});
  edits.push_back({Op::Set, "cbCategory", "Lab"});
  edits.push_back({Op::Press, "btnCategoryMaintain", ""});
  edits.push_back({Op::Check, "chbCatSolidFill", ""});
  edits.push_back({Op::Colour, "", "45"});
  edits.push_back({Op::Press, "pCatColour", ""});
  edits.push_back({Op::Press, "btnCancel", ""});
  // The new row is row 1 here: the existing field holds row 0.
  for (auto& e : edits) {
    if (e.control == "CustomDesc0" || e.control == "CustomTag0" || e.control == "CustomDflt0")
      e.control.back() = '1';
  }
  run(edits);
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(DrawingAttributes(), before);
  EXPECT_EQ(iniText(), ini);
  EXPECT_EQ(model::CurrentUserFields()->items.size(), 1u);
  EXPECT_FALSE(model::CurrentUserFields()->items[0].deleted);
  EXPECT_TRUE(model::CurrentCategories()->items.empty());
}

}  // namespace
}  // namespace arvena::testing
