// A rectangle by three points: its first side is shown while the third point is picked, once
// however often the menu comes back, and it is taken away on every way out of that state.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "macro/interaction/requests.h"
#include "tests/space_creation/creation_fixture.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {
namespace {

using interaction::fkey::F1;
using interaction::fkey::F3;
using interaction::fkey::F4;

// Lines drawn into the display list that are not in the drawing.
std::vector<entity> shownLines() {
  std::vector<entity> out;
  for (const auto& item : wb::document().display().items())
    if (item.ent.enttype == entlin && dcal::isNil(item.ent.addr)) out.push_back(item.ent);
  return out;
}

void expectSide(const entity& line, const Point& a, const Point& b) {
  EXPECT_DOUBLE_EQ(line.u.lin.pt1.x, a.x);
  EXPECT_DOUBLE_EQ(line.u.lin.pt1.y, a.y);
  EXPECT_DOUBLE_EQ(line.u.lin.pt2.x, b.x);
  EXPECT_DOUBLE_EQ(line.u.lin.pt2.y, b.y);
}

using FirstSide = SampleRun;

TEST_F(FirstSide, IsShownOnceWhileTheThirdPointIsPicked) {
  start();
  press(keyCode(F3));
  pick(kOfficeLow);
  ASSERT_EQ(block().State, 4);
  EXPECT_TRUE(shownLines().empty());
  const Point second{kOfficeHigh.x, kOfficeLow.y, 0};
  pick(second);
  ASSERT_EQ(block().State, 5);
  // The tangent menu, a key that only beeps and a key of the host's each come back to the menu.
  for (std::int32_t key : {keyCode(F4), keyCode(F1), std::int32_t{DCAL_KEY_ESC}}) {
    const std::vector<entity> lines = shownLines();
    ASSERT_EQ(lines.size(), 1u) << "before key " << key;
    expectSide(lines[0], kOfficeLow, second);
    press(key);
    EXPECT_EQ(block().State, 5) << "after key " << key;
  }
  EXPECT_EQ(shownLines().size(), 1u);
}

struct WayOut {
  const char* name;
  std::string script;
  std::size_t spaces;  // spaces in the drawing afterwards
};

std::ostream& operator<<(std::ostream& os, const WayOut& w) {
  return os << w.name;
}

// Up to the third point of a space, and of a void in Office 1 (made by contour).
const std::string kSpace = "F3\npoint 96 96\npoint 6304 96\nassert state 5\n";
const std::string kVoid = std::string("F4\npoint 3200 3264\n") + kOfficeDialog +
                          "F5\npoint 3200 3264\nF3\npoint 1000 1000\npoint 2000 1000\n"
                          "assert state 46\n";

class FirstSideWayOut : public SampleRun, public ::testing::WithParamInterface<WayOut> {};

TEST_P(FirstSideWayOut, LeavesNothingShown) {
  const WayOut& w = GetParam();
  play(w.script);
  EXPECT_TRUE(shownLines().empty());
  EXPECT_EQ(spaces().size(), w.spaces);
}

INSTANTIATE_TEST_SUITE_P(
    ThreePoints, FirstSideWayOut,
    ::testing::Values(
        WayOut{"SpaceMade", kSpace + "point 6304 6432\n" + kOfficeDialog + "assert state 1\n", 1},
        WayOut{"DialogCancelled",
               kSpace +
                   "point 6304 6432\ndialog TfmSpaceProperties: press btnCancel\nassert state 1\n",
               0},
        WayOut{"Cancelled", kSpace + "S0\nassert state 4\nS0\nassert state 1\n", 0},
        WayOut{"FlatOutlineRefusedThenCancelled",
               kSpace + "point 3000 96\nanswer ok\nassert state 5\nS0\nassert state 4\n", 0},
        WayOut{"PlugInEnded", kSpace, 0},
        WayOut{"VoidAdded", kVoid + "point 2000 2000\nassert state 1\n", 1},
        WayOut{"VoidCancelled", kVoid + "S0\nassert state 45\nS0\n", 1},
        WayOut{"VoidOutsideRefusedThenCancelled",
               kVoid + "point 2000 -5000\nanswer ok\nassert state 46\nS0\n", 1}),
    [](const ::testing::TestParamInfo<WayOut>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace arvena::testing
