// The space dialogs as they are laid out, checked and pictured by CheckDialogPicture.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <fstream>
#include <string>

#include "macro/geometry/measure_space.h"
#include "macro/host/message_files.h"
#include "macro/model/catalogue_store.h"
#include "macro/model/new_category_prompt.h"
#include "macro/model/settings.h"
#include "macro/ui/copy_dist_dialog.h"
#include "macro/ui/macro_settings_dialog.h"
#include "macro/ui/measures_dialog.h"
#include "macro/ui/new_category_dialog.h"
#include "tests/dialogs/dialog_picture.h"
#include "tests/dialogs/space_dialog_fixture.h"

namespace arvena::testing {
namespace {

using model::UserFieldType;

// Each test puts its state in place first, then constructs a dialog and passes it to check, which
// shows it, tests the layout, grabs the image and hides it again. No dialog is run modally, so no
// driver has to answer it.
class DialogPictures : public SpaceDialogTest {
 protected:
  void check(QDialog& dialog, const std::string& file) { CheckDialogPicture(dialog, file); }

  // The message and label lines live in the process state and outlast a test, so they are emptied
  // here; otherwise the next test's captions would depend on which test ran before it.
  void TearDown() override {
    processState().messageLines.clear();
    processState().labelLines.clear();
    SpaceDialogTest::TearDown();
  }

  // The settings pages with the texts of the message and label files, a report alignment and two
  // SHX fonts, the labels in the first.
  void settingsTexts() {
    ASSERT_TRUE(LoadMessageLines(ARVENA_SOURCE_DIR "/support/Arvena.msg", false,
                                 processState().messageLines));
    ASSERT_TRUE(
        LoadMessageLines(ARVENA_SOURCE_DIR "/support/Arvena.lbl", true, processState().labelLines));
    dcal::assign(locals_.ReportAlign, "LLRRRRRRRRLL");
    // Each file holds the single byte x. The temporary stream closes at the end of its statement,
    // so both files are complete before a dialog is made.
    for (const char* f : {"romans.shx", "simplex.shx"}) std::ofstream(dir("symbols") + f) << "x";
    dcal::assign(host().PGSavevar()->font, "romans");
  }

  // The settings dialog at its minimum size showing the named page.
  void checkSettingsPage(const char* page, const std::string& file) {
    // The dialog is constructed here, so whatever a test wants the page to show must be in place
    // before this call.
    ui::TfmMacroSettings dialog;
    dialog.resize(dialog.minimumSize());
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tsMain"));
    // The assertion leaves this helper before a missing tab widget could be dereferenced.
    ASSERT_TRUE(pages);
    // Controls on the other pages are not visible and CheckDialogPicture skips them, so one call
    // covers the chosen page and what surrounds the tabs.
    pages->setCurrentWidget(dialog.Control(QString::fromLatin1(page)));
    check(dialog, file);
  }

  // One field of each of three types, with its default in the slot for that type: the text
  // "Carpet", the integer 2 and the distance 0.9 m. The slots a type does not use stay empty or 0.
  void fields() {
    AddFieldDef(Field("FIN", UserFieldType::str, {"Carpet", 0, 0}));
    AddFieldDef(Field("OCC", UserFieldType::integer, {"", 2, 0}));
    AddFieldDef(Field("SILL", UserFieldType::dis, {"", 0, 0.9 * kMetre}));
    model::LoadCategories();
  }
};

TEST_F(DialogPictures, SpaceDetails) {
  fields();
  entity space = Space(0, 0, 10, 8, 0.5, 3.2, "101", "Meeting", "Office", 0.2 * kMetre);
  AddVoidTo(space, 4, 3, 6, 4);
  const std::string link = "|pathxls|rooms.xlsx|Level 1";
  std::vector<std::uint8_t> bytes(256, 0);
  // The attribute holds a length-prefixed string: byte 0 is 27 for this link, its characters fill
  // bytes 1 to 27 and the rest stay 0. A link may have at most 255 characters to fit the length
  // byte and the buffer.
  bytes[0] = static_cast<std::uint8_t>(link.size());
  std::copy(link.begin(), link.end(), bytes.begin() + 1);
  AddSystem("QvzrXL1", atr_str255, bytes);
  model::StandardAtr rec{};
  ASSERT_TRUE(model::ReadSpaceAtr(space, rec));
  ASSERT_TRUE(geometry::MeasureSpace(space, rec));
  // Set in the record alone, after the space has been read into it, so that the read cannot
  // replace them.
  rec.ExcelNdx = 1;
  rec.ExcelRow = 14;
  ui::TMeasures withVoid;
  withVoid.Fill(space, rec, 0);
  check(withVoid, "space-details.png");

  entity plain = Space(20, 0, 25, 4, 0, 2.5, "7", "Store", "Storage");
  // The record is used again, so it must be read and measured anew before it describes the second
  // space.
  ASSERT_TRUE(model::ReadSpaceAtr(plain, rec));
  ASSERT_TRUE(geometry::MeasureSpace(plain, rec));
  ui::TMeasures withoutVoid;
  withoutVoid.Fill(plain, rec, 0);
  check(withoutVoid, "space-details-no-voids.png");
}

TEST_F(DialogPictures, CopyDistance) {
  ui::TfmCopyDist dialog(ui::CopyDistance{{6 * kMetre, 2.5 * kMetre, 0}, "Level 2"},
                         "<Original Layers>", {"Walls", "Text", "Level 2"}, ui::CopyDistFocus::X);
  check(dialog, "copy-distance.png");
}

TEST_F(DialogPictures, NewCategory) {
  // The field definitions must exist before the loop below, which makes one form row from each.
  fields();
  model::NewCategoryForm form;
  form.name = "Atrium";
  form.ceiling = {model::CeilingTypes::flat, 0, true};
  for (const model::UserFieldDef& def : Fields().items) {
    model::NewCategoryForm::FieldRow row;
    row.def = def;
    row.value = model::DefaultValueOf(def);
    form.rows.push_back(row);
  }
  // Row 1 is OCC, the second field added: its default of 2 gives way to a value of its own, 40.
  // Only the integer slot is changed, as that is the field's type.
  form.rows[1].useDefault = false;
  form.rows[1].value.value.integer = 40;
  ui::TfNewCategory dialog(form);
  check(dialog, "new-category.png");
}

// Each page at the smallest size the window allows.
TEST_F(DialogPictures, SettingsLabels) {
  settingsTexts();
  fields();
  // No page is selected, so the picture shows the one the dialog opens on.
  ui::TfmMacroSettings dialog;
  dialog.resize(dialog.minimumSize());
  check(dialog, "settings-labels.png");
}

TEST_F(DialogPictures, SettingsReportColumns) {
  settingsTexts();
  fields();
  checkSettingsPage("tsReportData", "settings-report-columns.png");
}

TEST_F(DialogPictures, SettingsReportFormat) {
  settingsTexts();
  checkSettingsPage("tsReportFormat", "settings-report-format.png");
}

TEST_F(DialogPictures, SettingsUserFields) {
  settingsTexts();
  fields();
  checkSettingsPage("tsUserDefined", "settings-user-fields.png");
}

TEST_F(DialogPictures, SettingsCategories) {
  settingsTexts();
  fields();
  model::CategoryList* cats = model::CurrentCategories();
  ASSERT_TRUE(cats);
  // A result of 0 or more means the category was made. This follows fields(), which loads the
  // categories.
  ASSERT_GE(
      model::CreateCategory(*cats, "Office", true, 144, true, false, 2.7 * kMetre, false, 100), 0);
  model::SaveInt("QvzrStgCat", 0);
  checkSettingsPage("tsCat", "settings-categories.png");
}

TEST_F(DialogPictures, SettingsUnits) {
  settingsTexts();
  checkSettingsPage("tsUnits", "settings-units.png");
}

TEST_F(DialogPictures, SettingsWallAndVoidOptions) {
  settingsTexts();
  // Lengths are kept in drawing units, hence the factor: 0.1 * kMetre is a wall of 0.1 m.
  locals_.WalWidth = 0.1 * kMetre;
  locals_.CrtSurf = true;
  locals_.ShowPlin = 3;
  checkSettingsPage("tsWallOptions", "settings-wall-options.png");
}

TEST_F(DialogPictures, SettingsProcessingOptions) {
  settingsTexts();
  locals_.NumInc = 1;
  locals_.NameInc = 1;
  locals_.RefreshLabelsAtStart = true;
  checkSettingsPage("tsProcOptions", "settings-processing-options.png");
}

}  // namespace
}  // namespace arvena::testing
