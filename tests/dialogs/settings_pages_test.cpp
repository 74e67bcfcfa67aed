// The Labels and Reports pages of "Arvena Settings" and its Options menu, driven by control names
// as a session script drives them: what is saved reaches the settings the labels and reports are
// made from; cancelled edits leave the drawing and the ini file byte for byte as they were.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>
#include <sstream>

#include "macro/labels/label_style.h"
#include "macro/labels/tags/label_patterns.h"
#include "macro/model/settings.h"
#include "macro/reports/report_rows.h"
#include "macro/reports/report_table.h"
#include "macro/ui/macro_settings_dialog.h"
#include "tests/dialogs/space_dialog_fixture.h"
#include "tests/support/file_size_limit.h"
#include "workbench/session/dialog_driver.h"

namespace arvena::testing {
namespace {

using wb::session::DialogAction;
using Op = DialogAction::Op;

class SettingsPagesTest : public SpaceDialogTest {
 protected:
  void SetUp() override {
    SpaceDialogTest::SetUp();
    dcal::assign(locals_.ReportAlign, "LLRRRRRRRRLL");
    locals_.RptLineColour = 0;
    locals_.State = 1;
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
  void TearDown() override {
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

  std::string iniText() {
    std::ifstream in(dir("macros") + "Arvena.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // One edit on each of the three pages.
  static std::vector<DialogAction> textPageEdits() {
    return {{Op::Select, "tsMain", "Labels"},
            {Op::Set, "edLblPtn4", "Room {nbr}"},
            {Op::Set, "dcnHeight1", "0.5"},
            {Op::Select, "cbLblAlignment", "Right"},
            {Op::Select, "tsMain", "Reports (page 1)"},
            {Op::Set, "edRptHed8", "Floor"},
            {Op::Set, "edRptDat8", "{fllvl}"},
            {Op::Select, "cbColAlign8", "Align Center"},
            {Op::Select, "tsMain", "Reports (page 2)"},
            {Op::Set, "dcnRptHght9", "0.2"},
            {Op::Uncheck, "chbDrawLines", ""}};
  }

  std::unique_ptr<wb::session::ScriptedDialogDriver> driver_;
  std::vector<std::string> errors_;
};

TEST_F(SettingsPagesTest, SavedTextPagesReachLabelsAndReports) {
  auto edits = textPageEdits();
  edits.push_back({Op::Press, "btnSaveExit", ""});
  run(edits);
  ASSERT_TRUE(errors_.empty()) << errors_.front();

  EXPECT_EQ(labels::tags::LabelLinePattern(4), "Room {nbr}");
  EXPECT_NEAR(labels::ReadLabelTextStyle(1).size, 0.5 * kMetre, 1e-6);
  EXPECT_EQ(locals_.LabelAlign, label_align::Right);
  const reports::ColumnPatterns p = reports::LoadColumnPatterns();
  EXPECT_EQ(p.headings[7], "Floor");
  EXPECT_EQ(p.data[7], "{fllvl}");
  EXPECT_EQ(p.headings[0], "Room #");  // untouched columns keep what they showed
  EXPECT_EQ(dcal::str(locals_.ReportAlign), "LLRRRRRCRRLL");
  EXPECT_EQ(model::GetSvdStr("QvzrRptTxAln", ""), "LLRRRRRCRRLL");
  // The data row's spacing follows its new text size.
  EXPECT_NEAR(reports::RowSpacingOf(reports::RowType::Data).above,
              reports::RowSpacingFactors(reports::RowType::Data).above * 0.2 * kMetre, 1e-6);
  EXPECT_NEAR(labels::ReadLabelTextStyle(9).size, 0.2 * kMetre, 1e-6);
  EXPECT_EQ(locals_.RptLineColour, -1);
  EXPECT_EQ(model::GetSvdInt("QvzrRptLnClr", 7), -1);
}

TEST_F(SettingsPagesTest, CancelAfterTheSameEditsLeavesDrawingAndIniAsTheyWere) {
  model::SaveInt("QvzrNumInc", 1);  // an ini file to compare
  const auto before = DrawingAttributes();
  const std::string ini = iniText();
  ASSERT_FALSE(ini.empty());
  auto edits = textPageEdits();
  edits.push_back({Op::Press, "btnCancel", ""});
  run(edits);
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(DrawingAttributes(), before);
  EXPECT_EQ(iniText(), ini);
  EXPECT_EQ(locals_.RptLineColour, 0);
  EXPECT_EQ(locals_.LabelAlign, label_align::Left);
}

// Leaving a pattern box remembers its caret; a tag button writes its tag there.
TEST_F(SettingsPagesTest, TagButtonsWriteIntoTheBoxLeftLast) {
  AddFieldDef(Field("OCC", model::UserFieldType::integer, {"", 2, 0}));
  model::LoadCategories();
  run({{Op::Select, "tsMain", "Labels"},
       {Op::Set, "edLblPtn2", "Area "},
       {Op::Press, "btnLblTag11", ""},  // {area}
       {Op::Press, "btnLblTag14", ""},  // {aunit}
       {Op::Expect, "edLblPtn2", "Area {area}{aunit}"},
       {Op::Select, "tsMain", "Reports (page 1)"},
       {Op::Set, "EdSubHdg", "Group "},
       {Op::Press, "btnRptTag25", ""},  // {grp}
       {Op::Expect, "EdSubHdg", "Group {grp}"},
       {Op::Set, "edRptTot5", "Seats "},
       {Op::Press, "btnRptCust1", ""},
       {Op::Expect, "edRptTot5", "Seats {OCC}"},
       {Op::Press, "btnSaveExit", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(labels::tags::LabelLinePattern(2), "Area {area}{aunit}");
  EXPECT_EQ(reports::LoadColumnPatterns().totals[4], "Seats {OCC}");
}

// With the focus still in a box (the buttons take none), a tag goes to that box at its caret,
// replacing the selection.
TEST_F(SettingsPagesTest, TagGoesToTheBoxThatHasTheFocus) {
  ui::TfmMacroSettings dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  auto* first = dynamic_cast<QLineEdit*>(dialog.Control("edLblPtn1"));
  auto* third = dynamic_cast<QLineEdit*>(dialog.Control("edLblPtn3"));
  ASSERT_TRUE(first && third);
  first->setFocus();
  third->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), third);
  third->setText(QStringLiteral("Size: XX m"));
  third->setSelection(6, 2);
  dynamic_cast<QPushButton*>(dialog.Control("btnLblTag11"))->click();  // {area}
  EXPECT_EQ(third->text(), "Size: {area} m");
  EXPECT_EQ(first->text(), "{nbr} {name}");
  EXPECT_EQ(QApplication::focusWidget(), third);
  dialog.hide();
}

// Which buttons are enabled follows the kind of box left last: a label line refuses the report
// tags, a total row the per-space tags and text fields, a sub-heading takes {grp} only.
TEST_F(SettingsPagesTest, TagButtonsEnabledByTheKindOfBox) {
  AddFieldDef(Field("FIN", model::UserFieldType::str, {"Carpet", 0, 0}));
  AddFieldDef(Field("OCC", model::UserFieldType::integer, {"", 2, 0}));
  model::LoadCategories();
  ui::TfmMacroSettings dialog;
  const auto leave = [&](const char* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.Control(QString::fromLatin1(box)), &out);
  };
  const auto enabled = [&](const char* panel, std::initializer_list<int> tags, int fields) {
    std::string out;
    for (int k : tags)
      out +=
          dialog.Control(QStringLiteral("btn%1Tag%2").arg(QLatin1String(panel)).arg(k))->isEnabled()
              ? '1'
              : '0';
    out += ' ';
    for (int k = 1; k <= fields; ++k)
      out += dialog.Control(QStringLiteral("btn%1Cust%2").arg(QLatin1String(panel)).arg(k))
                     ->isEnabled()
                 ? '1'
                 : '0';
    return out;
  };
  // Tags: {nbr} {area} {rarea%} {lyr} {grp} {count}; then the two fields.
  const std::initializer_list<int> tags = {1, 11, 21, 23, 25, 28};
  EXPECT_EQ(enabled("Lbl", tags, 2), "000000 00");  // nothing left yet
  leave("edLblPtn1");
  EXPECT_EQ(enabled("Lbl", tags, 2), "110100 11");
  leave("edRptDat3");
  EXPECT_EQ(enabled("Rpt", tags, 2), "111100 11");
  leave("edRptSuT3");
  EXPECT_EQ(enabled("Rpt", tags, 2), "011011 01");
  leave("edRptTot3");
  EXPECT_EQ(enabled("Rpt", tags, 2), "011011 01");
  leave("EdSubHdg");
  EXPECT_EQ(enabled("Rpt", tags, 2), "000010 00");
  leave("edRptHed3");  // headings take no tags
  EXPECT_EQ(enabled("Rpt", tags, 2), "000000 00");
}

// A user-defined field gets a button on both panels, its description as hint; "All Caps" writes
// the report panel's captions in capitals.
TEST_F(SettingsPagesTest, FieldButtonsFollowTheDefinitions) {
  AddFieldDef(Field("FIN", model::UserFieldType::str, {"Carpet", 0, 0}));
  AddFieldDef(Field("OCC", model::UserFieldType::integer, {"", 2, 0}));
  model::LoadCategories();
  run({{Op::Select, "tsMain", "Reports (page 1)"},
       {Op::Expect, "btnRptCust1", "{FIN}"},
       {Op::Expect, "btnRptCust2", "{OCC}"},
       {Op::Select, "tsMain", "Reports (page 2)"},
       {Op::Check, "chbRptAllCaps", ""},
       {Op::Expect, "btnRptCust1", "{FIN}"},
       {Op::Expect, "btnRptTag1", "{NBR}"},
       {Op::Expect, "btnLblTag1", "{nbr}"},
       {Op::Expect, "btnLblCust2", "{OCC}"},
       {Op::Press, "btnSaveExit", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_TRUE(model::GetSvdBln("QvzrRptCAPS", false));
}

// Delete moves the later columns left and empties column 10; insert moves them right after asking
// when column 10 is in use, and No leaves them; clear empties one column and keeps its alignment.
TEST_F(SettingsPagesTest, ColumnPopupInsertsDeletesAndClears) {
  const auto heads = [](ui::TfmMacroSettings& d) {
    std::string out;
    for (int n = 1; n <= 10; ++n) {
      out += dynamic_cast<QLineEdit*>(d.Control(QStringLiteral("edRptHed%1").arg(n)))
                 ->text()
                 .toStdString();
      out += '|';
    }
    return out;
  };
  ui::TfmMacroSettings dialog;
  const auto use = [&](const char* action, int column) {
    dynamic_cast<QPushButton*>(dialog.Control(QStringLiteral("lblCol%1").arg(column)))->click();
    dialog.findChild<QAction*>(QString::fromLatin1(action))->trigger();
  };
  ASSERT_EQ(heads(dialog), "Room #|Room Name|Dimensions|Area|Percent of Area|Perimeter|Volume||||");
  use("Delete1", 3);
  EXPECT_EQ(heads(dialog), "Room #|Room Name|Area|Percent of Area|Perimeter|Volume|||||");
  use("Insert1", 1);
  EXPECT_EQ(heads(dialog), "|Room #|Room Name|Area|Percent of Area|Perimeter|Volume||||");
  dynamic_cast<QLineEdit*>(dialog.Control("edRptHed10"))->setText("Last");
  driver_->queue({{1, wb::session::MessageAnswer{wb::session::BoxButton::No}}});
  use("Insert1", 2);
  EXPECT_EQ(heads(dialog), "|Room #|Room Name|Area|Percent of Area|Perimeter|Volume|||Last|");
  ASSERT_EQ(driver_->messages().size(), 1u);
  auto* align = dynamic_cast<QComboBox*>(dialog.Control("cbColAlign2"));
  align->setCurrentIndex(1);
  use("Clear1", 2);
  EXPECT_EQ(heads(dialog), "||Room Name|Area|Percent of Area|Perimeter|Volume|||Last|");
  EXPECT_EQ(dynamic_cast<QLineEdit*>(dialog.Control("edRptDat2"))->text(), "");
  EXPECT_EQ(align->currentIndex(), 1);
  for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
}

// A typed style value that does not read is named, its page shown, nothing written.
TEST_F(SettingsPagesTest, UnreadableStyleValueStopsTheSave) {
  const auto before = DrawingAttributes();
  ui::TfmMacroSettings dialog;
  auto* box = dynamic_cast<QLineEdit*>(dialog.Control("dcnSlant3"));
  ASSERT_TRUE(box);
  box->setText(QStringLiteral("abc"));
  driver_->queue({{1, wb::session::MessageAnswer{wb::session::BoxButton::Ok}}});
  EXPECT_FALSE(dialog.Save());
  ASSERT_EQ(driver_->messages().size(), 1u);
  EXPECT_EQ(driver_->messages()[0].text,
            "\"abc\" is not a valid value for the slant of text style 3.");
  auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tsMain"));
  EXPECT_TRUE(pages->currentWidget()->isAncestorOf(box));
  EXPECT_EQ(DrawingAttributes(), before);
}

// The page shown is stored per menu: the reports menu opens on its own page.
TEST_F(SettingsPagesTest, PageShownIsStoredPerMenu) {
  locals_.State = 26;
  run({{Op::Expect, "tsMain", "Reports (page 1)"},
       {Op::Select, "tsMain", "Units"},
       {Op::Press, "btnSaveExit", ""}});
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(model::GetSvdInt("QvzrTabNdxRp", -1), 3);
  run({{Op::Expect, "tsMain", "Units"}, {Op::Press, "btnCancel", ""}});
  locals_.State = 1;
  run({{Op::Expect, "tsMain", "Labels"},
       {Op::Select, "tsMain", "Processing Options"},
       {Op::Press, "btnSaveExit", ""}});
  EXPECT_EQ(model::GetSvdInt("QvzrTabNdx", -1), 7);
  EXPECT_EQ(model::GetSvdInt("QvzrTabNdxRp", -1), 3);
  ASSERT_TRUE(errors_.empty()) << errors_.front();
}

// The font order items exclude each other, go to the ini file only and reorder every list.
TEST_F(SettingsPagesTest, FontOrderPutsTheChosenKindFirst) {
  for (const char* f : {"simplex.shx", "romans.SHX"}) std::ofstream(dir("symbols") + f) << "x";
  const auto before = DrawingAttributes();
  ui::TfmMacroSettings dialog;
  auto* list = dynamic_cast<QComboBox*>(dialog.Control("cbLblFont1"));
  auto* ttf = dialog.findChild<QAction*>(QStringLiteral("TTFfirst"));
  auto* shx = dialog.findChild<QAction*>(QStringLiteral("SHXfirst"));
  ASSERT_TRUE(list && ttf && shx);
  EXPECT_TRUE(shx->isChecked());  // the default
  ASSERT_GE(list->count(), 2);
  EXPECT_EQ(list->itemText(0), "romans");
  EXPECT_EQ(list->itemText(1), "simplex");
  list->setCurrentIndex(1);
  ttf->trigger();
  EXPECT_TRUE(ttf->isChecked());
  EXPECT_FALSE(shx->isChecked());
  EXPECT_EQ(list->currentText(), "simplex");  // kept by its text
  EXPECT_EQ(list->itemText(list->count() - 1), "simplex");
  if (list->count() > 2) {
    EXPECT_TRUE(list->itemText(0).endsWith(" (TTF)"));
  }
  EXPECT_TRUE(model::IniGetBln("Qvzr_TtfFrst", false));
  EXPECT_FALSE(model::IniGetBln("Qvzr_ShxFrst", true));
  EXPECT_EQ(DrawingAttributes(), before);
}

// Weight 2 shows "Bold"; choosing "Bold" writes weight 3 and "Regular" 1; a slant above 0 shows
// "Italic", and choosing "Italic" sets 15 degrees.
TEST_F(SettingsPagesTest, BoldAndItalicFollowWeightAndSlant) {
  model::SaveInt("QvzrSl2Wgt", 2);
  model::SaveRl("QvzrSl2Sln", 0.1);
  ui::TfmMacroSettings dialog;
  auto* bold = dynamic_cast<QComboBox*>(dialog.Control("cbBold2"));
  auto* italic = dynamic_cast<QComboBox*>(dialog.Control("cbItalic2"));
  auto* weight = dynamic_cast<QLineEdit*>(dialog.Control("dcnWeight2"));
  ASSERT_TRUE(bold && italic && weight);
  EXPECT_EQ(bold->currentIndex(), 1);
  EXPECT_EQ(italic->currentIndex(), 1);
  EXPECT_EQ(dynamic_cast<QComboBox*>(dialog.Control("cbBold1"))->currentIndex(), 0);
  emit bold->activated(0);
  EXPECT_EQ(weight->text(), "1");
  emit bold->activated(1);
  EXPECT_EQ(weight->text(), "3");
  emit italic->activated(0);
  emit italic->activated(1);
  ASSERT_TRUE(dialog.Save());
  EXPECT_EQ(model::GetSvdInt("QvzrSl2Wgt", 0), 3);
  EXPECT_NEAR(model::GetSvdRl("QvzrSl2Sln", 0), 3.14159265358979 / 12, 1e-9);
}

// Either "Text Scale" box switches the host's text scaling: both boxes follow, every height is
// multiplied by the plot scale's factor, and a save hands the state to the host.
TEST_F(SettingsPagesTest, TextScaleMultipliesEveryHeight) {
  savevar* sv = host().PGSavevar();
  sv->txtscale = 0;
  sv->scaleindex = 8;  // 1/4" = 1'-0"
  const double factor = host().scale_get(sv->scaleindex);
  ASSERT_EQ(factor, 48.0);
  model::SaveRl("QvzrSl1Siz", 0.2 * kMetre);
  model::SaveRl("QvzrSl9Siz", 0.1 * kMetre);
  ui::TfmMacroSettings dialog;
  auto* lbl = dynamic_cast<QAbstractButton*>(dialog.Control("chbTxtScaleLbl"));
  auto* rpt = dynamic_cast<QAbstractButton*>(dialog.Control("chbTxtScaleRpt"));
  ASSERT_TRUE(lbl && rpt);
  lbl->click();
  EXPECT_TRUE(rpt->isChecked());
  ASSERT_TRUE(dialog.Save());
  EXPECT_EQ(sv->txtscale, 1);
  EXPECT_TRUE(model::GetSvdBln("QvzrTxtScale", false));
  EXPECT_NEAR(model::GetSvdRl("QvzrSl1Siz", 0), 0.2 * kMetre * factor, 1e-6);
  EXPECT_NEAR(model::GetSvdRl("QvzrSl9Siz", 0), 0.1 * kMetre * factor, 1e-6);
  rpt->click();
  EXPECT_FALSE(lbl->isChecked());
  ASSERT_TRUE(dialog.Save());
  EXPECT_EQ(sv->txtscale, 0);
  EXPECT_NEAR(model::GetSvdRl("QvzrSl1Siz", 0), 0.2 * kMetre, 1e-6);
}

// A settings file that can not be written is named once; the drawing keeps the values, and "Save
// & Exit" leaves the dialog open, saying so again when the store has already told its box.
TEST_F(SettingsPagesTest, FailedSettingsFileWriteKeepsTheDialogOpen) {
  model::SaveInt("QvzrNumInc", 1);
  const std::string ini = iniText();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ui::TfmMacroSettings dialog;
    dynamic_cast<QLineEdit*>(dialog.Control("edLblPtn4"))->setText(QStringLiteral("Room {nbr}"));
    driver_->queue({{1, wb::session::MessageAnswer{wb::session::BoxButton::Ok}}});
    {
      const FileSizeLimit full(ini.size());
      EXPECT_FALSE(dialog.Save());
    }
    for (const auto& e : driver_->takeErrors()) ADD_FAILURE() << e.message;
    ASSERT_EQ(driver_->messages().size(), 1u);
    EXPECT_NE(driver_->messages()[0].text.find("Error writing settings file"), std::string::npos);
    EXPECT_EQ(labels::tags::LabelLinePattern(4), "Room {nbr}");  // in the drawing
    EXPECT_EQ(iniText(), ini);
    driver_.reset();
    driver_ = std::make_unique<wb::session::ScriptedDialogDriver>();
  }
}

}  // namespace
}  // namespace arvena::testing
