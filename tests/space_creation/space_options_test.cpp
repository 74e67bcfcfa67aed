// Voids added in every way, the label placed by hand, a planner polyline's number and name, a
// polyline that is already a space, and typed sizes grown by the wall width.
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <ostream>

#include "macro/geometry/outline_shapes.h"
#include "macro/model/settings.h"
#include "tests/space_creation/creation_fixture.h"

namespace arvena::testing {
namespace {

// The point 3200 3264 is the middle of Office 1: halfway between 96 and 6304 in x, and between 96
// and 6432 in y. The contour is traced from there, and the dialog then makes the space.
const std::string kOfficeByContour = std::string("F4\npoint 3200 3264\n") + kOfficeDialog;

// One way of drawing the same void. The name becomes the end of the test's name, so it must be
// unique and hold no spaces or punctuation.
struct VoidCase {
  const char* name;
  const char* lines;  // after the space is picked for a void
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& os, const VoidCase& c) {
  return os << c.name;
}

class VoidInEveryMode : public SampleRun, public ::testing::WithParamInterface<VoidCase> {};

// The cases differ in keys and points but describe one square from 1000,1000 to 2000,2000, so a
// single set of expected numbers serves them all.
TEST_P(VoidInEveryMode, TakesTheVoidOutOfTheAreaAndUpdatesTheLabel) {
  // A square 1000 x 1000 polyline for the existing-polyline mode.
  entity square{};
  geometry::MakeClosedOutline(square,
                              geometry::RectangleByCorners({1000, 1000, 0}, {2000, 2000, 0}));
  ASSERT_TRUE(host().ent_add(&square));
  // The lines of the case are joined between two fixed pieces of script, so they must end with a
  // newline and bring the macro back to state 1.
  play(kOfficeByContour + "F5\npoint 3200 3264\nassert state 8\n" + GetParam().lines +
       "assert state 1\nassert history 1 1 1 1 1 1\n");
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 1u);
  const model::StandardAtr rec = record(made[0]);
  EXPECT_NEAR(rec.area, kOfficeArea - 1e6, 1e-3);
  EXPECT_NEAR(rec.GrossArea, kOfficeArea, 1e-3);
  // Four sides of 1000.
  EXPECT_NEAR(rec.VoidPerim, 4000, 1e-6);
  const std::vector<entity> texts = labelTexts(dcal::str(rec.tag));
  ASSERT_EQ(texts.size(), 3u);
  // 6208 x 6336 less the void's 1,000,000 leaves 38,333,888 square units. At 32 units to the inch
  // a square foot is 384 x 384 = 147,456, which gives 259.968.
  EXPECT_EQ(dcal::str(texts[2].u.txt.str), "259.968 S.F.");
}

// The existing polyline is picked at 1500 1000, a point on the lower edge of the square that the
// test body added.
INSTANTIATE_TEST_SUITE_P(
    Office, VoidInEveryMode,
    ::testing::Values(VoidCase{"TwoCorners", "F1\npoint 1000 1000\npoint 2000 2000\n"},
                      VoidCase{"TypedSize",
                               "F1\npoint 1000 1000\nF8\nF4\ndistance 1000\n"
                               "distance 1000\n"},
                      VoidCase{"Polyline",
                               "F2\npoint 1000 1000\npolyline 2000 1000; 2000 2000; 1000 2000; "
                               "end\n"},
                      VoidCase{"ThreePoints",
                               "F3\npoint 1000 1000\npoint 2000 1000\n"
                               "point 2000 2000\n"},
                      VoidCase{"ExistingPolyline", "F7\npoint 1500 1000\n"}),
    [](const ::testing::TestParamInfo<VoidCase>& p) { return std::string(p.param.name); });

using LabelPlacement = SampleRun;

TEST_F(LabelPlacement, ByHandMovesTheLabelTurnedAQuarterTurn) {
  // With automatic placing off, the script stops in state 33 after the dialog and waits for a
  // point. The setting must be saved before the script makes the space.
  model::SaveBln("QvzrAutoPlac", false, false);
  play(kOfficeByContour +
       "assert state 33\nassert title Place Label\nassert key F7 Rotate 90\nF7\n"
       "assert key F8 Unrotate\npoint 2000 2000\nassert state 1\nassert history 1 1 1 1 1 1\n");
  const std::vector<entity> texts = labelTexts(dcal::str(record(spaces()[0]).tag));
  ASSERT_EQ(texts.size(), 3u);
  for (const entity& t : texts) {
    EXPECT_NEAR(t.u.txt.ang, std::numbers::pi / 2, 1e-9);
    // The three texts have insertion points of their own around the picked one, so the position is
    // checked within a margin.
    EXPECT_NEAR(t.u.txt.pnt.x, 2000, 600);
    EXPECT_NEAR(t.u.txt.pnt.y, 2000, 1000);
  }
}

TEST_F(LabelPlacement, TurnAfterPlacingTurnsTowardsThePoint) {
  // The first point places the label and the next gives its direction. Repeating 3000 3000 gives
  // no direction, so it beeps and the macro waits on; 3000 4000 lies straight above, which is a
  // quarter turn.
  model::SaveBln("QvzrAutoPlac", false, false);
  play(kOfficeByContour +
       "F10\nassert mark F10 on\npoint 3000 3000\nassert state 34\npoint 3000 3000\n"
       "assert beeps 1\npoint 3000 4000\nassert state 1\n");
  for (const entity& t : labelTexts(dcal::str(record(spaces()[0]).tag)))
    EXPECT_NEAR(t.u.txt.ang, std::numbers::pi / 2, 1e-9);
}

class ExistingPolyline : public SampleRun {
 protected:
  // A polyline round Office 1 carrying the planner's attribute: number "A-12", name "Lab".
  static void addPlannerPolyline() {
    entity e{};
    geometry::MakeClosedOutline(e, geometry::RectangleByCorners(kOfficeLow, kOfficeHigh));
    // The polyline has to be in the drawing before an attribute can be attached to it.
    ASSERT_TRUE(host().ent_add(&e));
    attrib a{};
    host().atr_init(&a, atr_str255);
    dcal::assign(a.name, "zrSWostelPln");
    // Each text is stored as its length followed by its characters: the number's length in slot 0
    // and its text from slot 1, the name's length in slot 9 and its text from slot 10. A length
    // must match the bytes copied after it.
    a.v.long_val[0] = 4;
    std::memcpy(a.v.long_val + 1, "A-12", 4);
    a.v.long_val[9] = 3;
    std::memcpy(a.v.long_val + 10, "Lab", 3);
    ASSERT_TRUE(host().atr_add2ent(&e, &a));
  }
};

TEST_F(ExistingPolyline, PlannerNumberAndNameProposedWhenAnsweredYes) {
  addPlannerPolyline();
  // The pick at 3000 96 is on the polyline's lower edge. The dialog is accepted without typing, so
  // the values in the record can come only from the proposal.
  play(
      "F7\npoint 3000 96\nanswer yes\n"
      "dialog TfmSpaceProperties: expect edNumber A-12; expect cbName Lab; press btnOK\n"
      "assert message already has a room number and name\n");
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dcal::str(record(made[0]).Num), "A-12");
  EXPECT_EQ(dcal::str(record(made[0]).Name), "Lab");
}

TEST_F(ExistingPolyline, PlannerPolylineRefusedWhenAnsweredNo) {
  addPlannerPolyline();
  // No dialog line follows the answer: refusing leads straight back to state 1.
  play("F7\npoint 3000 96\nanswer no\nassert state 1\n");
  EXPECT_TRUE(spaces().empty());
}

TEST_F(ExistingPolyline, ASpaceIsNotMadeASecondTime) {
  play(kOfficeByContour +
       "F7\npoint 3000 96\nanswer ok\n"
       "assert message This polyline is already a space.\n");
  EXPECT_EQ(spaces().size(), 1u);
}

TEST_F(ExistingPolyline, CancelledDialogLeavesThePolylineAsItWas) {
  entity e{};
  geometry::MakeClosedOutline(e, geometry::RectangleByCorners(kOfficeLow, kOfficeHigh));
  ASSERT_TRUE(host().ent_add(&e));
  play("F7\npoint 3000 96\ndialog TfmSpaceProperties: press btnCancel\nassert state 1\n");
  EXPECT_TRUE(spaces().empty());
  // A polyline that was there before the command must outlive a cancelled dialog, unlike the
  // outline traced by contour in the test further down.
  EXPECT_EQ(entities(entpln).size(), 1u);
}

using ContourCreation = SampleRun;

TEST_F(ContourCreation, CancelledDialogTakesTheTracedOutlineAway) {
  play("F4\npoint 3200 3264\ndialog TfmSpaceProperties: press btnCancel\nassert state 1\n");
  EXPECT_TRUE(entities(entpln).empty());
}

using TypedRectangle = SampleRun;

TEST_F(TypedRectangle, CentreLineSizesGrowByTheWallWidthUnlessInside) {
  // Defined by the wall centre with 6-inch walls: typed inside sizes (F8, the default) grow by the
  // wall width to the centre lines; centre-line sizes (F7) are taken as typed.
  model::SaveBln("QvzrDefCntr", true, false);
  model::SaveRl("QvzrWalWidth", 192, false);
  // The outline is defined by the wall centre and only the centre line is wanted, so it is kept as
  // drawn and the areas show just the effect of the typed sizes.
  const std::string dialog =
      "dialog TfmSpaceProperties: set edNumber 1; set cbName Room; check rbWallCenter; set "
      "chbWallSurface off; set chbWallCenter on; press btnOK\n";
  play(
      "F1\npoint 0 0\nF8\nF4\nassert key F7 Center Size\nassert mark F8 on\ndistance 4000\n"
      "distance 3000\n" +
      dialog +
      "F1\npoint 10000 0\nF8\nF4\nF7\nassert mark F7 on\n"
      "distance 4000\ndistance 3000\n" +
      dialog);
  const std::vector<entity> made = spaces();
  ASSERT_EQ(made.size(), 2u);
  // Half the wall width, 96, is added at both ends of a side: 4000 + 192 = 4192 and 3000 + 192 =
  // 3192.
  EXPECT_NEAR(area(made[0]), 4192.0 * 3192.0, 1e-3);
  EXPECT_NEAR(area(made[1]), 4000.0 * 3000.0, 1e-3);
}

}  // namespace
}  // namespace arvena::testing
