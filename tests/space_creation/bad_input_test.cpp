// Input that cannot make a space or void: each gives its message, and the drawing is exactly as
// it was before the step (compared by dumping it).
#include <gtest/gtest.h>

#include <ostream>

#include "macro/geometry/outline_shapes.h"
#include "macro/interaction/requests.h"
#include "tests/space_creation/creation_fixture.h"

namespace arvena::testing {
namespace {

// Office 1 made by contour, the space the void cases work on.
const std::string kOffice = std::string("F4\npoint 3200 3264\n") + kOfficeDialog;

struct BadCase {
  const char* name;
  std::string setup;          // brings the plug-in to the step; the drawing is dumped after it
  std::string step;           // the bad input with its answers and checks
  bool openPolyline = false;  // an open polyline lies along Office 1's walls
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) {
  return os << c.name;
}

class BadInput : public SampleRun, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInput, GivesItsMessageAndLeavesTheDrawingAsItWas) {
  // The same run twice, once up to the step and once with it: runs repeat exactly.
  const BadCase c = GetParam();
  const auto run = [&](const std::string& script) {
    if (c.openPolyline) {
      entity e{};
      geometry::MakeClosedOutline(e, geometry::RectangleByCorners(kOfficeLow, kOfficeHigh));
      e.u.pln.closed = 0;
      ASSERT_TRUE(host().ent_add(&e));
    }
    play(script);
  };
  run(c.setup);
  const nlohmann::json before = dump();
  freshRun();
  run(c.setup + c.step);
  EXPECT_EQ(changes(before, dump()), "");
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BadInput,
    ::testing::Values(
        BadCase{"PickFindsNoPolyline", "F7\n",
                "point -20000 -20000\nassert no message\nassert state 1\n"},
        BadCase{"VoidPickFindsNoPolyline", kOffice + "F5\npoint 3200 3264\nF7\n",
                "point -20000 -20000\nassert beeps 1\nassert state 8\n"},
        BadCase{"PolylineNotClosed", "F7\n",
                "point 3000 96\nanswer ok\nassert message The outline is not closed\n"
                "assert state 1\n",
                true},
        BadCase{"PolylineCrossingItself", "F2\npoint 96 96\n",
                "polyline 6304 6432; 6304 96; 3000 6432; 96 6432; end\nanswer ok\n"
                "assert message The outline crosses itself\nassert state 1\n"},
        BadCase{"ContourNotTraced", "F4\n",
                "point -20000 -20000\nassert error No closed room outline could be traced from "
                "that point.\nassert state 1\n"},
        BadCase{"VoidOutsideItsSpace", kOffice + "F5\npoint 3200 3264\nF1\npoint 10000 10000\n",
                "point 11000 11000\nanswer ok\nassert message The void does not lie inside the "
                "space\nassert state 1\n"},
        BadCase{"VoidCrossingItsSpace", kOffice + "F5\npoint 3200 3264\nF1\npoint 3000 3000\n",
                "point 9000 4000\nanswer ok\nassert message The void does not lie inside the "
                "space\n"},
        BadCase{"ZeroSizeRectangle", "F1\npoint 96 96\n",
                "point 96 96\nanswer ok\nassert message The outline encloses no area\n"
                "assert state 2\n"},
        BadCase{"FlatThreePointRectangle", "F3\npoint 96 96\npoint 6304 96\n",
                "point 3000 96\nanswer ok\nassert message The outline encloses no area\n"
                "assert state 5\n"},
        BadCase{"ZeroTypedWidth", "F1\npoint 96 96\nF8\ndistance 0\n",
                "distance 3000\nanswer ok\nassert message The outline encloses no area\n"
                "assert state 11\n"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace arvena::testing

namespace arvena::testing {
namespace {

using LabelSymbol = SampleRun;

TEST_F(LabelSymbol, MissingFileLeavesNoTracedOutlineRecordOrLabel) {
  start();
  block().LabelFromSymbol = true;
  press(keyCode(interaction::fkey::F4));
  // The dialog's OK stores its options as settings; the entities and layers stay as they were.
  const auto drawn = [] {
    const nlohmann::json d = dump();
    return nlohmann::json{{"entities", d["entities"]}, {"layers", d["layers"]}};
  };
  const nlohmann::json before = drawn();
  using wb::session::DialogAction;
  using Op = DialogAction::Op;
  driver_->queue({{1, wb::session::DialogAnswer{"TfmSpaceProperties",
                                                {{Op::Set, "edNumber", "101"},
                                                 {Op::Set, "cbName", "Office"},
                                                 {Op::Press, "btnOK", ""}}}},
                  {2, wb::session::MessageAnswer{wb::session::BoxButton::Ok}}});
  pick(Point{3200, 3264, 0});
  EXPECT_TRUE(driver_->takeErrors().empty());
  ASSERT_EQ(driver_->messages().size(), 1u);
  EXPECT_NE(driver_->messages()[0].text.find("Error opening symbol file"), std::string::npos);
  EXPECT_EQ(block().State, 1);
  EXPECT_EQ(changes(before, drawn()), "");
}

}  // namespace
}  // namespace arvena::testing
