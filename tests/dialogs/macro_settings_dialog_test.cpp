// "Arvena Settings", driven by name as a session script drives it: a value set on the wall and
// void page and saved reaches the running state, the drawing's settings and the drawing itself;
// the same edits cancelled change nothing.
#include "macro/ui/macro_settings_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "macro/labels/current_format.h"
#include "macro/labels/unit_format_store.h"
#include "macro/model/ini_file.h"
#include "macro/model/settings.h"
#include "macro/model/settings_files.h"
#include "macro/model/space_flags.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/space_properties_dialog.h"
#include "tests/dialogs/space_dialog_fixture.h"
#include "tests/support/file_activity.h"
#include "workbench/session/dialog_driver.h"

namespace arvena::testing {
namespace {

using wb::session::DialogAction;
using Op = DialogAction::Op;

class MacroSettingsDialogTest : public SpaceDialogTest {
 protected:
  void SetUp() override {
    SpaceDialogTest::SetUp();
    locals_.WalWidth = 0.1 * kMetre;
    locals_.DefCntr = false;
    locals_.CrtSurf = true;
    locals_.CrtCent = false;
    locals_.ShowPlin = 1;
    locals_.AltWallArea = false;
    locals_.NumInc = 1;
    locals_.RecentreLabels = false;
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
  void TearDown() override {
    driver_.reset();
    SpaceDialogTest::TearDown();
  }

  void run(std::vector<DialogAction> actions) {
    driver_->queue({{1, wb::session::DialogAnswer{"TfmMacroSettings", std::move(actions)}}});
    ui::ShowSettingsDialog();
    for (const auto& e : driver_->takeErrors()) errors_.push_back(e.message);
  }

  static std::vector<bool> hidden(const entity& e) {
    std::vector<bool> out;
    lgl_addr at = e.u.pln.frstvert;
    pvrec v{};
    while (!dcal::isNil(at) && host().polyvert_get(&v, at, e.u.pln.frstvert)) {
      out.push_back(v.hidden != 0);
      if (v.last) break;
      at = v.next;
    }
    return out;
  }

  // The wall and void page's edits used by both the saving and the cancelling case.
  static std::vector<DialogAction> wallEdits() {
    return {{Op::Select, "tsMain", "Wall & Void Options"},
            {Op::Expect, "dceWallWidth", "0.10"},
            {Op::Set, "dceWallWidth", "0.25"},
            {Op::Check, "rbWallCenter", ""},
            {Op::Check, "chbWallCenter", ""},
            {Op::Uncheck, "chbWallSurface", ""},
            {Op::Uncheck, "chbShowSurface", ""},
            {Op::Check, "chbWalls", ""},
            {Op::Select, "tsMain", "Processing Options"},
            {Op::Set, "dceNumIncrement", "5"},
            {Op::Check, "chbAutoLblRecenter", ""}};
  }

  std::unique_ptr<wb::session::ScriptedDialogDriver> driver_;
  std::vector<std::string> errors_;
};

TEST_F(MacroSettingsDialogTest, SaveAndExitWritesTheWallPageAndHidesSurfaceOutlines) {
  entity room = Space(0, 0, 4, 3, 0, 2.5, "101", "Office", "");
  ASSERT_EQ(hidden(Reloaded(room)), std::vector<bool>(4, false));
  auto edits = wallEdits();
  edits.push_back({Op::Press, "btnSaveExit", ""});
  run(edits);
  EXPECT_TRUE(errors_.empty()) << errors_.front();

  EXPECT_NEAR(locals_.WalWidth, 0.25 * kMetre, 1e-6);
  EXPECT_NEAR(model::GetSvdRl("QvzrWalWidth", 0), 0.25 * kMetre, 1e-6);
  EXPECT_TRUE(locals_.DefCntr);
  EXPECT_TRUE(model::GetSvdBln("QvzrDefCntr", false));
  EXPECT_FALSE(locals_.CrtSurf);
  EXPECT_TRUE(locals_.CrtCent);
  EXPECT_TRUE(locals_.AltWallArea);
  const std::string flags = model::GetSvdStr(model::kSpaceFlagsName, "");
  ASSERT_GE(flags.size(), 16u);
  EXPECT_EQ(flags[15], 'X');  // alternate areas include the walls
  EXPECT_EQ(locals_.ShowPlin, 0);
  EXPECT_EQ(model::GetSvdInt("QvzrShowPlin", 9), 0);
  // The existing surface outline is hidden now.
  EXPECT_EQ(hidden(Reloaded(room)), std::vector<bool>(4, true));
  EXPECT_EQ(locals_.NumInc, 5);
  EXPECT_TRUE(locals_.RecentreLabels);
}

// Save & Exit stores well over a hundred settings; the settings file is read once and replaced
// once, and holds every one of them afterwards. Closing the dialog writes its position to the
// maker's file once.
TEST_F(MacroSettingsDialogTest, SaveAndExitReadsAndWritesEachSettingsFileOnce) {
  const std::string other = "[Lumetta]\nKept=1\n";
  std::filesystem::create_directories(std::filesystem::path(model::MakerIniPath()).parent_path());
  {
    std::ofstream(model::MacroIniPath(), std::ios::binary) << other;
    std::ofstream(model::MakerIniPath(), std::ios::binary) << other;
  }
  FileActivity macroIni(model::MacroIniPath());
  FileActivity makerIni(model::MakerIniPath());
  auto edits = wallEdits();
  edits.push_back({Op::Press, "btnSaveExit", ""});
  run(edits);
  EXPECT_TRUE(errors_.empty()) << errors_.front();

  const FileActivity::Counts macro = macroIni.take();
  EXPECT_EQ(macro.replaced, 1);
  EXPECT_EQ(macro.opened, 1);
  EXPECT_EQ(makerIni.take().replaced, 1);

  model::IniDocument saved;
  std::ifstream in(model::MacroIniPath(), std::ios::binary);
  ASSERT_TRUE(saved.parse(std::string(std::istreambuf_iterator<char>(in), {})));
  const std::string& section = model::SettingsSection();
  EXPECT_EQ(saved.get("Lumetta", "Kept"), "1");
  EXPECT_EQ(saved.get(section, "QvzrDefCntr"), "true");
  EXPECT_EQ(saved.get(section, "QvzrCrtCent"), "true");
  EXPECT_EQ(saved.get(section, "QvzrCrtSurf"), "false");
  EXPECT_EQ(saved.get(section, "zrQvNumInc"), "5");
  EXPECT_EQ(saved.get(section, "QvzrShowPlin"), "0");
  EXPECT_EQ(saved.get(section, model::kSpaceFlagsName),
            model::GetSvdStr(model::kSpaceFlagsName, ""));
  // Every unit format record, each of eight settings.
  std::size_t unitKeys = 0;
  for (std::size_t k = 0; k < kQuantityKindCount; ++k)
    for (std::size_t t = 0; t < kFormatTargetCount; ++t) {
      const std::string prefix =
          labels::UnitFormatPrefix(static_cast<QuantityKind>(k), static_cast<FormatTarget>(t));
      for (const char* field :
           {"Type", "Round", "DecPl", "Rem0", "CusSz", "CusDp", "UntDp", "Fract"})
        unitKeys += saved.get(section, prefix + field).has_value();
    }
  EXPECT_EQ(unitKeys, 8 * kQuantityKindCount * kFormatTargetCount);
  // Well over a hundred settings in all, each a line of the section.
  const std::string text = saved.serialise();
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 150) << text;
}

TEST_F(MacroSettingsDialogTest, CancelAfterTheSameEditsChangesNothing) {
  entity room = Space(0, 0, 4, 3, 0, 2.5, "101", "Office", "");
  const auto before = DrawingAttributes();
  UnitFormat formatsBefore[kUnitFormatCount];
  std::memcpy(formatsBefore, locals_.NumFormats, sizeof formatsBefore);
  auto edits = wallEdits();
  edits.push_back({Op::Press, "btnCancel", ""});
  run(edits);
  EXPECT_TRUE(errors_.empty()) << errors_.front();

  EXPECT_EQ(DrawingAttributes(), before);
  EXPECT_EQ(std::memcmp(locals_.NumFormats, formatsBefore, sizeof formatsBefore), 0);
  EXPECT_NEAR(locals_.WalWidth, 0.1 * kMetre, 1e-6);
  EXPECT_FALSE(locals_.DefCntr);
  EXPECT_TRUE(locals_.CrtSurf);
  EXPECT_FALSE(locals_.AltWallArea);
  EXPECT_EQ(locals_.NumInc, 1);
  EXPECT_FALSE(locals_.RecentreLabels);
  EXPECT_EQ(locals_.ShowPlin, 1);
  EXPECT_EQ(hidden(Reloaded(room)), std::vector<bool>(4, false));
}

TEST_F(MacroSettingsDialogTest, BothCreatedOutlinesCanNotBeCleared) {
  run({{Op::Select, "tsMain", "Wall & Void Options"},
       {Op::Uncheck, "chbWallSurface", ""},
       {Op::Expect, "chbWallCenter", "checked"},
       {Op::Uncheck, "chbWallCenter", ""},
       {Op::Expect, "chbWallSurface", "checked"},
       {Op::Press, "btnSaveExit", ""}});
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_TRUE(locals_.CrtSurf);
  EXPECT_FALSE(locals_.CrtCent);
}

// The number increment saved is the step the next new space's number is proposed with; the
// refresh options go into the option flags.
TEST_F(MacroSettingsDialogTest, ProcessingOptionsReachTheNextSpaceAndTheFlags) {
  dcal::assign(locals_.NextNum, "101");
  locals_.NumInc = 1;
  locals_.AddToReports = false;
  run({{Op::Select, "tsMain", "Processing Options"},
       {Op::Expect, "dceNumIncrement", "1"},
       {Op::Set, "dceNumIncrement", "5"},
       {Op::Set, "dceNameIncrement", "-2"},
       {Op::Check, "chbAutoRpt", ""},
       {Op::Press, "btnSaveExit", ""}});
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(locals_.NumInc, 5);
  EXPECT_EQ(model::GetSvdInt("zrQvNumInc", 0), 5);
  EXPECT_EQ(locals_.NameInc, -2);
  EXPECT_EQ(model::GetSvdInt("zrQvNameInc", 0), -2);
  EXPECT_TRUE(locals_.AddToReports);
  const std::string flags = model::GetSvdStr(model::kSpaceFlagsName, "");
  ASSERT_GE(flags.size(), 22u);
  EXPECT_EQ(flags[21], 'X');

  driver_->queue({{1, wb::session::DialogAnswer{
                          "TfmSpaceProperties",
                          {{Op::Expect, "edNumber", "106"}, {Op::Press, "btnCancel", ""}}}}});
  ui::AskNewSpaceProperties();
  for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
}

// The units page edits a working copy: the area format chosen for labels and saved writes the
// numbers made afterwards, and the box's sample shows it before the save.
TEST_F(MacroSettingsDialogTest, UnitsReachTheNumbersWrittenAfterwards) {
  const double area = 12.345 * 1587203.1744063488;
  ASSERT_EQ(labels::FormatArea(AreaKind::Room, FormatTarget::Labels, area).number, "12.345");
  run({{Op::Select, "tsMain", "Units"},
       {Op::Expect, "tcAreaUnits", "Labels"},
       {Op::Select, "cbAreaUnits", "Square Meter"},
       {Op::Set, "spAreaDecPl", "1"},
       {Op::Expect, "lblAreaExample", "12.5 m2"},
       {Op::Press, "btnSaveExit", ""}});
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(labels::FormatArea(AreaKind::Room, FormatTarget::Labels, area).number, "12.3");
  const std::string prefix = labels::UnitFormatPrefix(QuantityKind::Area, FormatTarget::Labels);
  EXPECT_EQ(model::GetSvdInt(prefix + "DecPl", 9), 1);
}

// On a feet-inch drawing whose host writes inch fractions, the length example of every tab shows
// the host's text whole: the mark that label lines are cut at stays out of the window.
TEST_F(MacroSettingsDialogTest, TheLengthExampleShowsAnInchFractionWhole) {
  host().PGSavevar()->scaletype = 0;
  host().PGSavevar()->fraction = 1;
  labels::LoadUnitFormats();
  str255 plain{};
  host().cvdisst(5 * 1259.8425196850394, &plain);
  ASSERT_NE(dcal::str(plain).find('/'), std::string::npos) << dcal::str(plain);
  ui::TfmMacroSettings dialog;
  auto* bar = dynamic_cast<QTabBar*>(dialog.Control("tcDimUnits"));
  auto* example = dynamic_cast<QLabel*>(dialog.Control("lblDimExample"));
  ASSERT_TRUE(bar && example);
  for (int tab = 0; tab < 3; ++tab) {
    bar->setCurrentIndex(tab);
    EXPECT_EQ(example->text().toStdString(), dcal::str(plain)) << tab;
  }
}

// Each tab edits its own record; the marker entries are offered on the Reports and Clipboard tabs
// only, and a custom area unit is typed in the drawing's square unit.
TEST_F(MacroSettingsDialogTest, UnitTabsEditTheirOwnRecords) {
  host().PGSavevar()->scaletype = 1;  // feet and inches: custom areas in square feet
  ui::TfmMacroSettings dialog;
  auto* bar = dynamic_cast<QTabBar*>(dialog.Control("tcDimUnits"));
  auto* list = dynamic_cast<QComboBox*>(dialog.Control("cbDimUnits"));
  ASSERT_TRUE(bar && list);
  EXPECT_EQ(list->count(), 7);
  bar->setCurrentIndex(2);  // Clipboard
  EXPECT_EQ(list->count(), 9);
  list->setCurrentIndex(8);
  bar->setCurrentIndex(0);
  EXPECT_EQ(list->count(), 7);

  auto* areaBar = dynamic_cast<QTabBar*>(dialog.Control("tcAreaUnits"));
  auto* areaList = dynamic_cast<QComboBox*>(dialog.Control("cbAreaUnits"));
  auto* size = dynamic_cast<ui::TDcadNumericEdit*>(dialog.Control("dceAreaSize"));
  ASSERT_TRUE(areaBar && areaList && size);
  areaBar->setCurrentIndex(1);   // Reports
  areaList->setCurrentIndex(5);  // Custom
  size->setText("1");
  ASSERT_TRUE(dialog.Save());
  const UnitFormat& clip =
      locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Clipboard)];
  EXPECT_EQ(clip.Type, dimension_type::UseReports);
  const UnitFormat& labelsDim =
      locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)];
  EXPECT_EQ(labelsDim.Type, dimension_type::Meters);
  const UnitFormat& reportArea =
      locals_.NumFormats[unitFormatIndex(QuantityKind::Area, FormatTarget::Reports)];
  EXPECT_EQ(reportArea.Type, area_type::Custom);
  EXPECT_DOUBLE_EQ(reportArea.CusSz, 147456.0);
}

// A typed value that does not read is named in a box; the save stops with nothing written, the
// page of the box is shown and the dialog stays open until it is cancelled.
TEST_F(MacroSettingsDialogTest, UnreadableValueStopsTheSave) {
  struct Case {
    const char* box;
    const char* what;
  };
  const Case cases[] = {{"dceWallWidth", "the wall thickness"},
                        {"dceNumIncrement", "the number increment"},
                        {"dceNameIncrement", "the name increment"},
                        {"dceAreaSize", "the custom unit size"}};
  const auto before = DrawingAttributes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    ui::TfmMacroSettings dialog;
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tsMain"));
    auto* box = dynamic_cast<ui::TDcadNumericEdit*>(dialog.Control(c.box));
    ASSERT_TRUE(pages && box);
    dialog.findChild<QCheckBox*>(QStringLiteral("chbWalls"))->setChecked(true);
    const bool units = c.box == std::string("dceAreaSize");
    if (units)  // the custom area unit, whose size is asked for
      dynamic_cast<QComboBox*>(dialog.Control("cbAreaUnits"))->setCurrentIndex(5);
    box->setText(QStringLiteral("12a"));
    pages->setCurrentIndex(units ? 1 : 0);  // a page without the box
    driver_->queue({{1, wb::session::MessageAnswer{wb::session::BoxButton::Ok}}});
    EXPECT_FALSE(dialog.Save());
    for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
    ASSERT_EQ(driver_->messages().size(), 1u);
    EXPECT_EQ(driver_->messages()[0].text,
              std::string("\"12a\" is not a valid value for ") + c.what + ".");
    EXPECT_TRUE(pages->currentWidget()->isAncestorOf(box));
    driver_.reset();  // one driver at a time: the old one uninstalls itself
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
  EXPECT_EQ(DrawingAttributes(), before);
  EXPECT_FALSE(locals_.AltWallArea);
  EXPECT_NEAR(locals_.WalWidth, 0.1 * kMetre, 1e-6);
}

}  // namespace
}  // namespace arvena::testing
