// The "Contour Parameters" panel: shown exactly while the main menu traces rooms, filled from the
// stored values, keeping a valid value typed into it at once and ignoring an invalid one.
#include "macro/ui/contour_panel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "macro/interaction/requests.h"
#include "macro/model/ini_file.h"
#include "macro/model/settings_files.h"
#include "tests/space_creation/creation_fixture.h"
#include "workbench/session/drawing_query.h"

namespace arvena::testing {
namespace {

using interaction::fkey::F1;
using interaction::fkey::F4;

class ContourPanelRun : public SampleRun {
 protected:
  static QLineEdit* edit(const char* name) {
    ui::TfmContourParameters* p = ui::ContourPanel();
    return p != nullptr ? qobject_cast<QLineEdit*>(p->Control(name)) : nullptr;
  }
  // Types text into the edit and leaves it, as a person does.
  static void type(QLineEdit* e, const QString& text) {
    e->setText(text);
    emit e->editingFinished();
  }
};

TEST_F(ContourPanelRun, ClosedWhenThePlugInEnds) {
  start();
  press(keyCode(F4));
  ASSERT_NE(ui::ContourPanel(), nullptr);
  session_->finish();
  EXPECT_EQ(ui::ContourPanel(), nullptr);
}

TEST_F(ContourPanelRun, ShownOnlyInContourMode) {
  start();
  EXPECT_EQ(ui::ContourPanel(), nullptr);
  press(keyCode(F4));
  ASSERT_NE(ui::ContourPanel(), nullptr);
  EXPECT_TRUE(ui::ContourPanel()->isVisible());
  EXPECT_TRUE(ui::ContourPanel()->windowFlags() & Qt::WindowStaysOnTopHint);
  press(keyCode(F1));
  ASSERT_NE(ui::ContourPanel(), nullptr);
  EXPECT_FALSE(ui::ContourPanel()->isVisible());
  press(keyCode(F4));
  EXPECT_TRUE(ui::ContourPanel()->isVisible());
}

TEST_F(ContourPanelRun, ValidValuesAreKeptAtOnceInvalidOnesIgnored) {
  start();
  press(keyCode(F4));
  QLineEdit* wall = edit("dceWallThick");
  QLineEdit* opening = edit("dceMaxOpening");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(wall->text().toStdString(), "0'-4 1/2\"");  // the host's wall width, 144 units
  type(wall, "8\"");
  type(opening, "4'");
  EXPECT_EQ(block().ContourThick, 256);
  EXPECT_EQ(block().MaxOpening, 1536);
  EXPECT_EQ(wb::session::drawingSetting("QvzrWllThick"), "256");
  EXPECT_EQ(wb::session::drawingSetting("QvzrMaxOpeng"), "1536");
  type(wall, "eight");
  EXPECT_EQ(block().ContourThick, 256);
  EXPECT_EQ(wb::session::drawingSetting("QvzrWllThick"), "256");
}

TEST_F(ContourPanelRun, PutWhereItWasLeftAndItsPlaceStoredWhenHidden) {
  start();
  const std::filesystem::path maker = model::MakerIniPath();
  std::filesystem::create_directories(maker.parent_path());
  std::ofstream(maker, std::ios::binary | std::ios::trunc)
      << "[Arvena]\nTfmContourParameters-left=120\nTfmContourParameters-top=130\n"
         "TfmContourParameters-width=260\nTfmContourParameters-height=140\n";
  press(keyCode(F4));
  ASSERT_NE(ui::ContourPanel(), nullptr);
  EXPECT_EQ(ui::ContourPanel()->geometry(), QRect(120, 130, 260, 140));
  ui::ContourPanel()->setGeometry(200, 210, 260, 140);
  press(keyCode(F1));
  const model::IniFile ini(maker.string());
  EXPECT_EQ(ini.read("Arvena", "TfmContourParameters-left"), "200");
  EXPECT_EQ(ini.read("Arvena", "TfmContourParameters-top"), "210");
}

TEST_F(ContourPanelRun, TheTraceTakesThePanelsValues) {
  start();
  press(keyCode(F4));
  // A largest opening narrower than the doors: the office is traced all the same (its door lies
  // in another wall than the click's nearest line is on), with the value taken from the panel.
  QLineEdit* opening = edit("dceMaxOpening");
  ASSERT_NE(opening, nullptr);
  opening->setText("2'");  // typed but not yet left
  driver_->queue(
      {{1, wb::session::DialogAnswer{"TfmSpaceProperties",
                                     {{wb::session::DialogAction::Op::Press, "btnCancel", ""}}}}});
  pick(Point{3200, 3264, 0});
  EXPECT_EQ(block().MaxOpening, 768);
}

}  // namespace
}  // namespace arvena::testing
