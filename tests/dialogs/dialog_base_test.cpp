// The dialog base: positions kept in the maker ini file and on a screen, captions from the label
// file, and controls driven by name through the modal seam.
#include "macro/ui/dialog_base.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "contract/modal_driver.h"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"
#include "macro/model/ini_file.h"
#include "macro/model/settings_files.h"
#include "macro/ui/dcad_edit.h"
#include "macro/ui/modal.h"
#include "tests/support/host_fixture.h"
#include "workbench/session/dialog_driver.h"

namespace arvena::ui {
namespace {

// A small dialog with the kinds of control the dialogs hold.
class TfmSample : public DialogBase {
 public:
  TfmSample() : DialogBase("TfmSample") {
    auto* layout = new QVBoxLayout(this);
    lblLength = AddControl(new QLabel(this), "lblLength");
    dceLength = AddControl(new TDcadEdit(this), "dceLength");
    chbAll = AddControl(new QCheckBox("All layers", this), "chbAll");
    auto* buttons = new QDialogButtonBox(this);
    btnOK = AddControl(buttons->addButton(QDialogButtonBox::Ok), "btnOK");
    AddControl(buttons->addButton(QDialogButtonBox::Cancel), "btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QWidget* w : {static_cast<QWidget*>(lblLength), static_cast<QWidget*>(dceLength),
                       static_cast<QWidget*>(chbAll), static_cast<QWidget*>(buttons)})
      layout->addWidget(w);
  }
  QLabel* lblLength;
  TDcadEdit* dceLength;
  QCheckBox* chbAll;
  QPushButton* btnOK;
};

// Answers a dialog with a function of the test, then records where the dialog was shown.
class CallbackDriver : public dcal::ModalDriver {
 public:
  CallbackDriver() {
    qApp->setProperty(dcal::kModalDriverProperty,
                      QVariant::fromValue<void*>(static_cast<dcal::ModalDriver*>(this)));
  }
  ~CallbackDriver() { qApp->setProperty(dcal::kModalDriverProperty, QVariant()); }
  int runModal(QDialog& dialog) override {
    shownAt = dialog.geometry();
    if (answer) answer(dialog);
    return QDialog::Accepted;
  }
  std::function<void(QDialog&)> answer;
  QRect shownAt;
};

class DialogBaseTest : public testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(EnsureApplication());
    host().PGSavevar()->scaletype = 0;
    processState().labelLines.clear();
  }
  void TearDown() override {
    processState().labelLines.clear();
    HostTest::TearDown();
  }
  static void makerIni(const std::string& text) {
    const std::filesystem::path p = model::MakerIniPath();
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  }
  static QRect primaryArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(DialogBaseTest, PositionIsStoredAndRestored) {
  makerIni("[Other]\nkeep=1\n");
  CallbackDriver driver;
  {
    TfmSample dlg;
    driver.answer = [](QDialog& d) { d.setGeometry(40, 50, 300, 200); };
    dlg.RunModal();
  }
  const model::IniFile maker(model::MakerIniPath());
  EXPECT_EQ(maker.read("Arvena", "TfmSample-left"), "40");
  EXPECT_EQ(maker.read("Arvena", "TfmSample-width"), "300");
  EXPECT_EQ(maker.read("Other", "keep"), "1");
  TfmSample again;
  driver.answer = nullptr;
  again.RunModal();
  EXPECT_EQ(driver.shownAt, QRect(40, 50, 300, 200));
}

TEST_F(DialogBaseTest, PositionOffEveryScreenIsMovedBack) {
  makerIni(
      "[Arvena]\nTfmSample-left=-5000\nTfmSample-top=9000\nTfmSample-width=300\n"
      "TfmSample-height=200\n");
  CallbackDriver driver;
  TfmSample dlg;
  dlg.RunModal();
  EXPECT_EQ(driver.shownAt.size(), QSize(300, 200));
  EXPECT_TRUE(primaryArea().contains(driver.shownAt))
      << driver.shownAt.x() << "," << driver.shownAt.y();
  // What is stored is where it was shown.
  const model::IniFile maker(model::MakerIniPath());
  EXPECT_EQ(maker.read("Arvena", "TfmSample-left"), std::to_string(driver.shownAt.left()));
}

TEST_F(DialogBaseTest, KeptOnScreenMovesOnlyLostWindows) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  struct Case {
    QRect wanted, shown;
  };
  const Case cases[] = {
      {QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},     // on the first screen
      {QRect(2500, 200, 400, 300), QRect(2500, 200, 400, 300)},   // on the second
      {QRect(1800, 900, 400, 300), QRect(1800, 900, 400, 300)},   // partly on a screen
      {QRect(-900, 100, 400, 300), QRect(0, 100, 400, 300)},      // left of every screen
      {QRect(4000, 5000, 400, 300), QRect(1520, 780, 400, 300)},  // below right of both
      {QRect(-3000, -3000, 2500, 300), QRect(0, 0, 2500, 300)},   // wider than the screen
  };
  for (const Case& c : cases) EXPECT_EQ(KeptOnScreen(c.wanted, screens), c.shown) << c.wanted.x();
  EXPECT_EQ(KeptOnScreen(QRect(-900, 0, 10, 10), {}), QRect(-900, 0, 10, 10));
}

TEST_F(DialogBaseTest, CaptionsComeFromTheLabelFile) {
  processState().labelLines = {"Length to use|The length drawn  // comment", "Draw  // button",
                               "Sample Dialog", "Layers|"};
  TfmSample dlg;
  dlg.CaptionFromLabel(&dlg, 3);
  dlg.CaptionFromLabel(dlg.lblLength, 1);
  dlg.CaptionFromLabel(dlg.btnOK, 2);
  dlg.CaptionFromLabel(dlg.chbAll, 4);
  EXPECT_EQ(dlg.windowTitle(), "Sample Dialog");
  EXPECT_EQ(dlg.lblLength->text(), "Length to use");
  EXPECT_EQ(dlg.lblLength->toolTip(), "The length drawn  // comment");
  EXPECT_EQ(dlg.btnOK->text(), "Draw  // button");
  EXPECT_EQ(dlg.chbAll->text(), "Layers");
  EXPECT_EQ(dlg.chbAll->toolTip(), "");
}

// A line the label file lacks leaves the control as designed: its own caption, or its name when
// it was given none.
TEST_F(DialogBaseTest, MissingLabelLineKeepsTheControlsCaption) {
  processState().labelLines = {"One"};
  TfmSample dlg;
  EXPECT_EQ(dlg.lblLength->text(), "lblLength");
  for (int n : {0, 2, 366}) {
    dlg.CaptionFromLabel(dlg.lblLength, n);
    dlg.CaptionFromLabel(dlg.chbAll, n);
    dlg.CaptionFromLabel(dlg.dceLength, n);
  }
  EXPECT_EQ(dlg.lblLength->text(), "lblLength");
  EXPECT_EQ(dlg.chbAll->text(), "All layers");
  dlg.CaptionFromLabel(nullptr, 1);
}

// Lists and tabs take one label line per item, in order; a control with fewer items gets more.
TEST_F(DialogBaseTest, ItemCaptionsComeFromTheLabelFile) {
  processState().labelLines = {"Left|hint", "Centre", "Right", "All Layers", "On Layers"};
  TfmSample dlg;
  auto* combo = dlg.AddControl(new QComboBox(&dlg), "cbAlignment");
  combo->addItems({"left", "centre"});
  dlg.ItemCaptionsFromLabels(combo, {1, 2, 3});
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "Left");
  EXPECT_EQ(combo->itemText(2), "Right");
  dlg.ItemCaptionsFromLabels(combo, {9, 3, 3, 9});
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(0), "Left");  // its line is missing: kept
  EXPECT_EQ(combo->itemText(1), "Right");
  EXPECT_EQ(combo->itemText(3), "***");

  auto* tabs = dlg.AddControl(new QTabBar(&dlg), "tsLayers");
  tabs->addTab("All");
  dlg.ItemCaptionsFromLabels(tabs, {4, 5});
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "All Layers");
  EXPECT_EQ(tabs->tabText(1), "On Layers");

  auto* pages = dlg.AddControl(new QTabWidget(&dlg), "tsMain");
  pages->addTab(new QWidget(), "Labels");
  dlg.ItemCaptionsFromLabels(pages, {2, 3});
  ASSERT_EQ(pages->count(), 1);
  EXPECT_EQ(pages->tabText(0), "Centre");
}

TEST_F(DialogBaseTest, ControlsAreRegisteredByName) {
  TfmSample dlg;
  EXPECT_EQ(dlg.objectName(), "TfmSample");
  EXPECT_EQ(dlg.Control("dceLength"), dlg.dceLength);
  EXPECT_EQ(dlg.Control("btnOK"), dlg.btnOK);
  EXPECT_EQ(dlg.Control("nothing"), nullptr);
  EXPECT_THROW(dlg.AddControl(new QLabel(&dlg), "chbAll"), std::logic_error);
  // A control made outside the dialog is taken in.
  auto* loose = new QLabel("Loose");
  dlg.AddControl(loose, "lblLoose");
  EXPECT_EQ(loose->parent(), &dlg);
  EXPECT_EQ(dlg.Control("lblLoose"), loose);
}

// A session script, a test and a person reach the same widget by the same name.
TEST_F(DialogBaseTest, ScriptDrivesControlsByName) {
  using wb::session::DialogAction;
  wb::session::ScriptedDialogDriver driver;
  TfmSample dlg;
  dlg.dceLength->SetNumValue(0);
  driver.queue({{7, wb::session::DialogAnswer{"TfmSample",
                                              {{DialogAction::Op::Set, "dceLength", "12'6"},
                                               {DialogAction::Op::Check, "chbAll", ""},
                                               {DialogAction::Op::Press, "btnOK", ""}}}}});
  EXPECT_EQ(dlg.RunModal(), QDialog::Accepted);
  for (const auto& e : driver.takeErrors()) ADD_FAILURE() << e.line << ": " << e.message;
  EXPECT_EQ(dlg.dceLength->NumValue(), 12 * 384.0 + 6 * 32.0);
  // Leaving the control showed the length in the host's form.
  EXPECT_EQ(dlg.dceLength->text(), "12'-6\"");
  EXPECT_TRUE(dlg.chbAll->isChecked());

  // The same control typed into as a person types: the filter drops the foot mark.
  auto* edit = dynamic_cast<TDcadEdit*>(dlg.Control("dceLength"));
  ASSERT_NE(edit, nullptr);
  edit->clear();
  QTest::keyClicks(edit, "3'");
  EXPECT_EQ(edit->text(), "3");
  EXPECT_EQ(edit->NumValue(), 3 * 384.0);

  // A script that types text the control cannot read leaves it red and its value 0.
  driver.queue({{9, wb::session::DialogAnswer{"TfmSample",
                                              {{DialogAction::Op::Set, "dceLength", "12a"},
                                               {DialogAction::Op::Press, "btnOK", ""}}}}});
  EXPECT_EQ(dlg.RunModal(), QDialog::Accepted);
  for (const auto& e : driver.takeErrors()) ADD_FAILURE() << e.line << ": " << e.message;
  EXPECT_EQ(dlg.dceLength->Background(), dlg.dceLength->ColorError());
  EXPECT_EQ(dlg.dceLength->NumValue(), 0);
}

}  // namespace
}  // namespace arvena::ui
