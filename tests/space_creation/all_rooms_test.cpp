// "All Rooms" on the sample plan: every room in the window made a space in one step with one
// dialog, the settings read from the walls, one undo step that gives the drawing back exactly,
// stopping half way, a window with no room, rooms that already hold a space; and the "Measure"
// button of the contour panel.
#include "macro/interaction/all_rooms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "macro/interaction/requests.h"
#include "macro/model/settings.h"
#include "macro/ui/contour_panel.h"
#include "tests/space_creation/creation_fixture.h"
#include "workbench/drawing/document.h"
#include "workbench/files/render.h"

namespace arvena::testing {
namespace {

using interaction::fkey::F4;
using interaction::fkey::F8;

// The sample's rooms: ten, 320 952 square inches inside in all, walls 6 inches (192 units), doors
// 36 inches (1152 units).
constexpr std::size_t kSampleRooms = 10;
constexpr double kSampleArea = 320952.0 * 1024.0;
constexpr double kSampleWall = 192;
constexpr double kSampleDoor = 1152;

const std::string kRoomsDialog =
    "dialog TfmSpaceProperties: set edNumber 101; set cbName Room; check rbWallSurface; set "
    "chbWallSurface on; set chbWallCenter off; press btnOK\n";

class AllRoomsRun : public SampleRun {
 protected:
  void SetUp() override {
    SampleRun::SetUp();
    // Contour mode as the main menu stores it (F4), so that the dumps compare what F8 does.
    model::SaveInt("QvzrInptMode", 6);
  }

  // The window round the whole plan, as script lines.
  static std::string wholePlan() {
    const auto box = wb::files::visibleExtents();
    EXPECT_TRUE(box);
    return "point " + std::to_string(box->xmin - 100) + " " + std::to_string(box->ymin - 100) +
           "\npoint " + std::to_string(box->xmax + 100) + " " + std::to_string(box->ymax + 100) +
           "\n";
  }
  static double totalArea() {
    double a = 0;
    for (const entity& s : spaces()) a += area(s);
    return a;
  }
};

TEST_F(AllRoomsRun, EveryRoomOfTheWindowBecomesASpaceInOneUndoStep) {
  const nlohmann::json before = dump();
  play("F4\nF8\nassert state 61\n" + wholePlan() + kRoomsDialog + "assert state 1\n");
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), kSampleRooms);
  EXPECT_NEAR(totalArea(), kSampleArea, 1e-9 * kSampleArea);
  // Numbered from the one typed, each with its label.
  std::set<std::string> numbers;
  for (const entity& s : made) {
    const model::StandardAtr rec = record(s);
    numbers.insert(dcal::str(rec.Num));
    EXPECT_FALSE(labelTexts(dcal::str(rec.tag)).empty());
  }
  EXPECT_EQ(numbers.size(), kSampleRooms);
  EXPECT_TRUE(numbers.count("101") && numbers.count("110"));
  // The settings were read from the walls, and kept.
  EXPECT_DOUBLE_EQ(model::GetSvdRl("QvzrWllThick", 0), kSampleWall);
  EXPECT_DOUBLE_EQ(model::GetSvdRl("QvzrMaxOpeng", 0), kSampleDoor);
  EXPECT_NE(menu().error.find("10 spaces made"), std::string::npos) << menu().error;

  ASSERT_TRUE(wb::document().undo());
  EXPECT_EQ(changes(before, dump()), "");
}

TEST_F(AllRoomsRun, RoomsHoldingASpaceAreLeftOut) {
  play("F4\npoint 3200 3264\n" + kOfficeDialog + "F8\n" + wholePlan() + kRoomsDialog);
  EXPECT_EQ(spaces().size(), kSampleRooms);
}

TEST_F(AllRoomsRun, StoppedHalfWayLeavesNothingAndUndoGivesTheDrawingBack) {
  const nlohmann::json before = dump();
  // The person asks to stop once half the rooms are made.
  QTimer stopper;
  int seen = 0;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* p = qobject_cast<QProgressDialog*>(w);
      if (p == nullptr || p->objectName() != "TfmProgress") continue;
      seen = std::max(seen, p->value());
      if (p->value() >= static_cast<int>(kSampleRooms) / 2) p->cancel();
    }
  });
  stopper.start(0);
  play("F4\nF8\n" + wholePlan() + kRoomsDialog + "assert state 1\n");
  stopper.stop();
  EXPECT_GE(seen, static_cast<int>(kSampleRooms) / 2);
  EXPECT_TRUE(spaces().empty());
  EXPECT_NE(menu().error.find("Stopped"), std::string::npos) << menu().error;
  if (wb::document().canUndo()) {
    ASSERT_TRUE(wb::document().undo());
  }
  EXPECT_EQ(changes(before, dump()), "");
}

TEST_F(AllRoomsRun, AWindowWithoutARoomChangesNothing) {
  const nlohmann::json before = dump();
  // A window inside one office: walls, but no closed room inside it.
  play("F4\nF8\npoint 1000 1000\npoint 3000 3000\nassert state 1\n");
  EXPECT_NE(menu().error.find("No closed room"), std::string::npos) << menu().error;
  EXPECT_EQ(changes(before, dump()), "");
}

TEST_F(AllRoomsRun, CancelledDialogChangesNothing) {
  const nlohmann::json before = dump();
  play("F4\nF8\n" + wholePlan() + "dialog TfmSpaceProperties: press btnCancel\nassert state 1\n");
  EXPECT_EQ(changes(before, dump()), "");
  EXPECT_TRUE(spaces().empty());
}

TEST_F(AllRoomsRun, F8BeepsOutsideContourMode) {
  play("F1\nF8\nassert state 1\n");
}

TEST_F(AllRoomsRun, MeasureFillsTheBoxesFromTheWallsInView) {
  start();
  press(keyCode(F4));
  ui::TfmContourParameters* panel = ui::ContourPanel();
  ASSERT_NE(panel, nullptr);
  auto* button = qobject_cast<QPushButton*>(panel->Control("btnMeasure"));
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_DOUBLE_EQ(block().ContourThick, kSampleWall);
  EXPECT_DOUBLE_EQ(block().MaxOpening, kSampleDoor);
  EXPECT_DOUBLE_EQ(model::GetSvdRl("QvzrWllThick", 0), kSampleWall);
}

}  // namespace
}  // namespace arvena::testing
