// The edit menu on Office 1 of the sample plan: every operation played as a session, then the
// outline, the record's measurements, the companion and the label checked, and one undo bringing
// the drawing back; cancelling or refusing leaves the drawing exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/interaction/edit_states.h"
#include "tests/space_creation/creation_fixture.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {
namespace {

// Office 1 drawn by its two corners (96, 96) and (6304, 6432): 6208 by 6336.
const std::string kOffice = "F1\npoint 96 96\npoint 6304 6432\n" + kOfficeDialog;
// A void (1000, 1000) to (2000, 2000) in it.
const std::string kVoid = "F5\npoint 3200 3264\nF1\npoint 1000 1000\npoint 2000 2000\n";

// A second void (3000, 3000) to (4000, 4000).
const std::string kSecondVoid = "F5\npoint 3200 3264\nF1\npoint 3000 3000\npoint 4000 4000\n";
// The cancel cases splice this text into their scripts after "assert error", so it must stay word
// for word the message the edit menu shows when it refuses an outline.
const std::string kVoidOutside =
    "The change would leave a void outside the outline or across another void. Nothing was "
    "changed.";

// 39,333,888 square drawing units. A foot is 384 units here (the cases below write 30' as 30 *
// 384), so this is 266.75 square feet.
constexpr double kArea = 6208.0 * 6336.0;
// The middle of the two corners: (96 + 6304) / 2 = 3200 and (96 + 6432) / 2 = 3264. Many scripts
// also use it as a pick that lies inside the space.
constexpr Point kCentre{3200, 3264, 0};

// One row of the operation table. The expected figures are worked out from the geometry of the
// office rather than read back from the program, so a change to the office corners means reworking
// every row that spells out coordinates.
struct EditCase {
  const char* name;
  // Runs before the snapshot, so undo is expected to return to its result and not to the plain
  // office. SquareUp uses this to start from a space already turned by 30 degrees.
  std::string setup;  // played before, in its own run
  // Starts from a fresh session, hence the leading F9 that opens the edit menu. The frequent
  // closing "assert state 23" checks that the operation has returned to that menu.
  std::string edit;   // the edit, in a run of its own
  // 2 for the copying operations and 1 for the others; the test also uses it to decide whether to
  // check that the original kept its own label.
  std::size_t spaces;
  // Net of voids. Stepping the corner in by 1000 both ways takes off 1000 * 1000; dragging a
  // corner 1000 outward adds a triangle of 6208 * 1000 / 2 = 3,104,000; a 1000 by 1000 void that
  // loses one vertex leaves a hole of 500,000.
  double area;          // the edited space's area
  // Weighted by area when the shape changes. StepCorner removes a square centred on (5804, 5932),
  // so x is (kArea * 3200 - 1e6 * 5804) / (kArea - 1e6). For a quarter turn about (96, 96) the
  // centroid's offset (3104, 3168) becomes (-3168, 3104), which gives (96 - 3168, 96 + 3104).
  Point centroid;       // and its centroid
  // Voids are not counted. A stepped corner becomes three, giving 6; a side moved alone leaves its
  // two old corners behind and also gives 6, while a stretching side keeps 4.
  std::size_t corners;  // vertices of its outer loop
  // A copy keeps the number of its original, so two spaces may both be 101; only Properties and
  // Renumber change it.
  const char* number;   // its number afterwards
};

// GoogleTest prints a failing parameter through this operator. Without it the struct would be
// shown as raw bytes, which say nothing about the row. It has to stay in the namespace of the
// struct to be found.
std::ostream& operator<<(std::ostream& os, const EditCase& c) {
  return os << c.name;
}

// Runs on one drawing, one after the other: each plays a session of its own.
class EditRun : public SampleRun {
 protected:
  // Replaces the session and resets the menu state but leaves the drawing alone, so the next
  // script works on what the last one drew. Settings kept with the drawing survive as well: an
  // operation chosen in one run is still chosen in the next.
  void playAgain(const std::string& text) {
    session_ = std::make_unique<wb::session::PluginSession>(&InProcessMain);
    wb::session::resetMenuState();
    play(text);
  }
};

// Adds the lookups that the table test needs to follow one space to the entities that share its
// tag.
class EditOperation : public EditRun, public ::testing::WithParamInterface<EditCase> {
 protected:
  // Reads the outer loop alone, so an edit to a void leaves the count as it was: deleting a void's
  // vertex still expects 4.
  static std::size_t outerCorners(const entity& e) { return geometry::ReadOuterLoop(e).size(); }
  // The space, its companion and its label lines share one tag and differ in the value stored
  // under it. The companion has 0 and label lines have their line number, so testing for 0 leaves
  // the label out.
  static entity companionOf(const std::string& tag) {
    for (const entity& e : entities(entpln))
      if (!model::IsSpace(const_cast<entity&>(e)) && tagValue(e, tag) == 0) return e;
    // A zeroed entity stands for "not found"; the caller has to test its address for nil before
    // using the rest.
    return entity{};
  }
};

// Draws the office, closes the undo step and takes a snapshot, then plays the edit and closes its
// step too. After the checks on the result, a single undo has to give the snapshot back, which
// fails if the edit was split over several steps.
TEST_P(EditOperation, ChangesTheSpaceItsCompanionAndLabelAsOneUndoStep) {
  const EditCase& c = GetParam();
  play(kOffice + c.setup);
  auto& doc = wb::document();
  // Ends the step that drew the office. Left open, it would take in the edit as well, and the undo
  // below would remove the office along with it.
  doc.closeStep();
  const nlohmann::json before = dump();
  const entity original = spaces()[0];
  // Read before the edit, because a copy is later checked to have a tag different from this one.
  const std::string originalTag = dcal::str(record(original).tag);

  playAgain(c.edit);
  // Gathers everything the edit did into one closed step for the undo at the end.
  doc.closeStep();
  const std::vector<entity> now = spaces();
  // Stops the test on a wrong count, so that taking the last element below cannot touch an empty
  // vector.
  ASSERT_EQ(now.size(), c.spaces);
  // The edited space: the copy when copying.
  entity edited = now.back();
  // The record holds stored figures, which can fall behind the outline if an edit forgets to
  // refresh them. That is why the area is checked twice, once from the record and once from the
  // entity.
  const model::StandardAtr rec = record(edited);
  EXPECT_NEAR(rec.area, c.area, 1e-3);
  EXPECT_NEAR(area(edited), c.area, 1e-3);
  EXPECT_NEAR(rec.centroid_x, c.centroid.x, 1e-3);
  EXPECT_NEAR(rec.centroid_y, c.centroid.y, 1e-3);
  EXPECT_EQ(outerCorners(edited), c.corners);
  EXPECT_EQ(dcal::str(rec.Num), c.number);

  // The companion follows the outline half a wall outside it; the label is the space's and
  // stands round its centroid.
  const std::string tag = dcal::str(rec.tag);
  // Looked up by the tag of the edited space, so a copy that still shared or lacked a companion of
  // its own would show up here.
  const entity companion = companionOf(tag);
  ASSERT_FALSE(dcal::isNil(companion.addr));
  // Offsetting an outline outward keeps one corner per corner, so both loops must have the same
  // count; the area then shows that the offset went outward and not inward.
  EXPECT_EQ(outerCorners(companion), c.corners);
  EXPECT_GT(area(companion), c.area);
  const std::vector<entity> texts = labelTexts(tag);
  // At least three and not exactly three, because a size with an inch fraction adds extra text
  // pieces to the label. The first element is used below, so a shorter list has to stop the test.
  ASSERT_GE(texts.size(), 3u);
  // Its lines carry their numbers 1, 2, ...; the pieces of a stacked fraction carry the negative
  // number of their line.
  int lines = 0;
  for (const entity& t : texts) lines += *tagValue(t, tag) > 0 ? 1 : 0;
  // Under its own tag the space stores how many lines its label has, so an edit that rebuilds the
  // label must keep this value in step.
  EXPECT_EQ(tagValue(edited, tag), lines);
  // The label text must follow the number: after Properties sets 303, the first line reads "303
  // Office".
  EXPECT_EQ(dcal::str(texts[0].u.txt.str), std::string(c.number) + " Office");
  // An edit that keeps the shape carries the label with the space.
  if (c.corners == 4 && c.area == kArea) {
    // The wide margin allows for lines stacked above and below the centroid. It still catches a
    // label left behind by the larger moves, such as a copy placed 10,000 units away. The exact
    // comparison of areas works because these rows use kArea itself.
    for (const entity& t : texts) EXPECT_NEAR(t.u.txt.pnt.y, c.centroid.y, 1000);
  }
  if (c.spaces == 2) {
    // With a shared tag, looking up the label or companion of one space would also return those of
    // the other. The original must still have its own three lines after the copy.
    EXPECT_NE(tag, originalTag);
    EXPECT_EQ(labelTexts(originalTag).size(), 3u);
  }

  // The host's last copy displacement is one of its settings, which undo leaves alone.
  ASSERT_TRUE(doc.undo());
  // Only the copy displacement is taken over from the snapshot; any other difference left after
  // the undo is reported by name in the comparison.
  nlohmann::json undone = dump();
  undone["savevar"]["copydisp"] = before["savevar"]["copydisp"];
  EXPECT_EQ(changes(before, undone), "");
}

// Corner keys work on the outside of the walls, 96 beyond the office: the box runs from (0, 0) to
// (6400, 6528). Moving by the upper left corner (0, 6528) to (10000, 10000) therefore shifts the
// space by (10000, 3472). Turning about the upper right corner takes the centroid's offset (-3200,
// -3264) to (3264, -3200). Resize keeps the corner at (96, 96), so a width of 3000 puts the
// centroid at 96 + 1500 = 1596.
INSTANTIATE_TEST_SUITE_P(
    SampleOffice, EditOperation,
    ::testing::Values(
        EditCase{"Move",
                 "",
                 "F9\nF1\npoint 3200 3264\nassert state 100\nassert title Move\n"
                 "point 3400 3164\nassert state 23\nassert history 23 1 1 1 1 1\n",
                 1,
                 kArea,
                 {3400, 3164, 0},
                 4,
                 "101"},
        EditCase{"MoveAfterAQuarterTurn", "",
                 "F9\nF1\npoint 3200 3264\nF4\npoint 3200 3264\nassert state 23\n", 1, kArea,
                 kCentre, 4, "101"},
        EditCase{"Copy",
                 "",
                 "F9\nF2\npoint 3200 3264\nassert state 101\nassert title Copy\n"
                 "point 3200 13264\nassert state 23\n",
                 2,
                 kArea,
                 {3200, 13264, 0},
                 4,
                 "101"},
        EditCase{"Turn",
                 "",
                 "F9\nF3\npoint 96 96\nassert state 103\npoint 96 4000\nassert state 23\n",
                 1,
                 kArea,
                 {96 - 3168, 96 + 3104, 0},
                 4,
                 "101"},
        EditCase{"TurnByTypedAngle",
                 "",
                 "F9\nF3\npoint 96 96\nS6\nassert state 104\nangle 90\nassert state 23\n",
                 1,
                 kArea,
                 {96 - 3168, 96 + 3104, 0},
                 4,
                 "101"},
        EditCase{"QuarterTurn",
                 "",
                 "F9\nF4\npoint 96 96\nassert state 23\n",
                 1,
                 kArea,
                 {96 - 3168, 96 + 3104, 0},
                 4,
                 "101"},
        EditCase{"StepCorner",
                 "",
                 "F9\nF9\npoint 6290 6420\nassert state 111\nassert prompt Enter new position of "
                 "corner\npoint 5304 5432\nassert state 23\n",
                 1,
                 kArea - 1000.0 * 1000.0,
                 {(kArea * 3200 - 1e6 * 5804) / (kArea - 1e6),
                  (kArea * 3264 - 1e6 * 5932) / (kArea - 1e6), 0},
                 6,
                 "101"},
        EditCase{"MoveVertex",
                 "",
                 "F9\nF10\npoint 6300 6430\nassert state 112\npoint 6304 7432\nassert state 23\n",
                 1,
                 kArea + 6208.0 * 1000.0 / 2,
                 {(kArea * 3200 + 3104e3 * (96 + 6304 + 6304) / 3.0) / (kArea + 3104e3),
                  (kArea * 3264 + 3104e3 * (6432 + 6432 + 7432) / 3.0) / (kArea + 3104e3), 0},
                 4,
                 "101"},
        EditCase{"MoveSideStretching",
                 "",
                 "F9\nF10\npoint 6310 3264\nassert state 113\nF5\nassert mark F5 on\n"
                 "point 7310 3264\nassert state 23\n",
                 1,
                 kArea + 1000.0 * 6336,
                 {3700, 3264, 0},
                 4,
                 "101"},
        EditCase{"MoveSideAlone",
                 "",
                 "F9\nF10\npoint 6310 3264\nF6\nassert mark F6 on\npoint 7310 3264\n",
                 1,
                 kArea + 1000.0 * 6336,
                 {3700, 3264, 0},
                 6,
                 "101"},
        EditCase{"AddVertex",
                 "",
                 "F9\nS2\npoint 3200 100\nassert state 114\npoint 3200 -904\nassert state 23\n",
                 1,
                 kArea + 6208.0 * 1000.0 / 2,
                 {3200, (kArea * 3264 + 3104e3 * (96 + 96 - 904) / 3.0) / (kArea + 3104e3), 0},
                 5,
                 "101"},
        EditCase{"DeleteVertex",
                 "",
                 "F9\nS1\npoint 6290 6420\nassert state 23\n",
                 1,
                 kArea / 2,
                 {(96 + 6304 + 96) / 3.0, (96 + 96 + 6432) / 3.0, 0},
                 3,
                 "101"},
        // Picks exactly on the outline, where snapping puts them, choose the space too.
        EditCase{"DeleteVertexPickedExactlyOnIt",
                 "",
                 "F9\nS1\npoint 6304 6432\nassert state 23\n",
                 1,
                 kArea / 2,
                 {(96 + 6304 + 96) / 3.0, (96 + 96 + 6432) / 3.0, 0},
                 3,
                 "101"},
        EditCase{"DeleteVoidVertexPickedExactlyOnIt",
                 kVoid,
                 "F9\nS1\npoint 2000 2000\n",
                 1,
                 kArea - 5e5,
                 {(kArea * 3200 - 5e5 * 4000 / 3.0) / (kArea - 5e5),
                  (kArea * 3264 - 5e5 * 4000 / 3.0) / (kArea - 5e5), 0},
                 4,
                 "101"},
        EditCase{"StepCornerPickedExactlyOnIt",
                 "",
                 "F9\nF9\npoint 6304 6432\nassert state 111\npoint 5304 5432\n",
                 1,
                 kArea - 1000.0 * 1000.0,
                 {(kArea * 3200 - 1e6 * 5804) / (kArea - 1e6),
                  (kArea * 3264 - 1e6 * 5932) / (kArea - 1e6), 0},
                 6,
                 "101"},
        EditCase{"StepCornerPickedOnASide",
                 "",
                 "F9\nF9\npoint 6304 6420\nassert state 111\npoint 5304 5432\n",
                 1,
                 kArea - 1000.0 * 1000.0,
                 {(kArea * 3200 - 1e6 * 5804) / (kArea - 1e6),
                  (kArea * 3264 - 1e6 * 5932) / (kArea - 1e6), 0},
                 6,
                 "101"},
        EditCase{"DeleteVoid", kVoid, "F9\nS3\npoint 1500 1000\nassert state 23\n", 1, kArea,
                 kCentre, 4, "101"},
        EditCase{
            "Resize",
            "",
            "F9\nF8\npoint 3200 3264\nassert state 108\nassert prompt Enter width\nF1\nF1\nF1\nF1\n"
            "distance 3000\nassert state 109\nassert prompt Enter height\ndistance 2000\n"
            "assert state 23\n",
            1,
            6e6,
            {1596, 1096, 0},
            4,
            "101"},
        EditCase{"CopyByDisplacement",
                 "",
                 "F9\nS8\nassert state 55\nassert title Copy by Dist\npoint 0 0\nassert state 56\n"
                 "point 0 10000\nassert state 55\nF1\nassert mark F1 on\n"
                 "assert prompt Select space to copy\npoint 3200 3264\nassert state 23\n",
                 2,
                 kArea,
                 {3200, 13264, 0},
                 4,
                 "101"},
        EditCase{"CopyTurnedDisplacement",
                 "",
                 "F9\nS8\npoint 0 0\npoint 0 10000\nF10\nF1\npoint 3200 3264\n",
                 2,
                 kArea,
                 {-6800, 3264, 0},
                 4,
                 "101"},
        EditCase{"CopyReversedDisplacement",
                 "",
                 "F9\nS8\npoint 0 0\npoint 0 10000\nF9\nF1\npoint 3200 3264\n",
                 2,
                 kArea,
                 {3200, -6736, 0},
                 4,
                 "101"},
        EditCase{"CopyByWindow",
                 "",
                 "F9\nS8\npoint 0 0\npoint 0 10000\nF2\nassert prompt Enter first corner of "
                 "window of spaces to copy\npoint -1000 -1000\nassert state 57\npoint 8000 8000\n"
                 "assert error 1 space(s) copied\nassert state 55\nS0\nassert state 23\n",
                 2,
                 kArea,
                 {3200, 13264, 0},
                 4,
                 "101"},
        EditCase{"CopyByTypedDistance",
                 "",
                 "F9\nS8\nassert key S3 \"X 0'-0\\\"\"\nS3\ndialog TfmCopyDist: expect "
                 "cbLayer <Original Layers>; set dceX 30'; expect dceD \"30'-0\\\"\"; press btnOK\n"
                 "assert state 55\nassert key S3 \"X 30'-0\\\"\"\nassert mark S3 on\n"
                 "assert mark S1 off\nF1\npoint 3200 3264\nassert state 23\n",
                 2,
                 kArea,
                 {3200 + 30 * 384, 3264, 0},
                 4,
                 "101"},
        EditCase{"CopyByLengthAndDirection",
                 "",
                 "F9\nS8\nS6\ndialog TfmCopyDist: set dceD 20'; set dceA 90; expect dceY "
                 "\"20'-0\\\"\"; press btnOK\nassert key S7 \"Angle 90.00°\"\nassert mark S6 on\n"
                 "assert mark S3 off\nF1\npoint 3200 3264\n",
                 2,
                 kArea,
                 {3200, 3264 + 20 * 384, 0},
                 4,
                 "101"},
        EditCase{"CopyByInvertedDistance",
                 "",
                 "F9\nS8\nS4\ndialog TfmCopyDist: set dceX 10'; set dceY 20'; set dceZ 1'; "
                 "press btnInvertA; expect dceX \"-10'-0\\\"\"; expect dceY \"-20'-0\\\"\"; press "
                 "btnInvertZ; press btnInvertY; press btnOK\nassert mark S5 on\nF1\n"
                 "point 3200 3264\n",
                 2,
                 kArea,
                 {3200 - 10 * 384, 3264 + 20 * 384, 0},
                 4,
                 "101"},
        EditCase{"MoveFromTheUpperLeftCorner",
                 "",
                 "F9\nF1\npoint 3200 3264\nassert key F7 Upper Left\nassert key F10 Lower "
                 "Right\nassert key F6 \"\"\nF7\nassert state 100\npoint 10000 10000\n"
                 "assert state 23\n",
                 1,
                 kArea,
                 {3200 + 10000, 3264 + 10000 - 6528, 0},
                 4,
                 "101"},
        EditCase{"MoveFromTheUpperRightCorner",
                 "",
                 "F9\nF1\npoint 3200 3264\nF8\npoint 10000 10000\n",
                 1,
                 kArea,
                 {3200 + 10000 - 6400, 3264 + 10000 - 6528, 0},
                 4,
                 "101"},
        EditCase{"CopyFromTheLowerLeftCorner",
                 "",
                 "F9\nF2\npoint 3200 3264\nF9\nassert state 101\npoint 10000 10000\n",
                 2,
                 kArea,
                 {3200 + 10000, 3264 + 10000, 0},
                 4,
                 "101"},
        EditCase{"CopyFromTheLowerRightCorner",
                 "",
                 "F9\nF2\npoint 3200 3264\nF10\npoint 10000 10000\n",
                 2,
                 kArea,
                 {3200 + 10000 - 6400, 3264 + 10000, 0},
                 4,
                 "101"},
        EditCase{"TurnAboutTheUpperRightCorner",
                 "",
                 "F9\nF3\npoint 3200 3264\nassert key F8 Upper Right\nassert key S6 Angle\nF8\n"
                 "assert state 103\npoint 6400 10000\nassert state 23\n",
                 1,
                 kArea,
                 {6400 + 3264, 6528 - 3200, 0},
                 4,
                 "101"},
        EditCase{"SquareUp", "F9\nF3\npoint 96 96\nS6\nangle 30\n",
                 // The turn stays chosen from the run before.
                 "F9\npoint 96 96\nassert key F6 Square Up\nassert key F7 \"\"\nF6\n"
                 "assert state 23\n",
                 1, kArea, kCentre, 4, "101"},
        EditCase{"Properties", "",
                 "F9\nS5\nassert prompt Select space to edit its properties\npoint 3200 3264\n"
                 "dialog TfmSpaceProperties: expect edNumber 101; set edNumber 303; press btnOK\n"
                 "assert state 23\n",
                 1, kArea, kCentre, 4, "303"},
        EditCase{"Renumber", "",
                 "F9\nS6\npoint 3200 3264\nassert state 115\ntext 205\nassert state 116\n"
                 "assert prompt Select space to receive number 206 (S0 to finish)\nS0\n"
                 "assert state 23\n",
                 1, kArea, kCentre, 4, "205"}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

// One row of the table of abandoned or refused edits. It needs no expected figures, since the
// drawing itself before the step is the expectation.
struct CancelCase {
  const char* name;
  // Kept apart because choosing an operation is itself stored as a setting. Played before the
  // snapshot, that change does not count as a trace of the cancelled edit.
  std::string select;  // chooses the operation, in a run of its own
  // Begins with F9 to reopen the menu, where the operation from the earlier run is still chosen,
  // so most rows can go straight to the pick.
  std::string step;    // the pick and what follows it
};

std::ostream& operator<<(std::ostream& os, const CancelCase& c) {
  return os << c.name;
}

// A fixture of its own is needed because a parameterized suite is bound to one parameter type.
class EditCancelled : public EditRun, public ::testing::WithParamInterface<CancelCase> {};

// Compares the whole drawing and not just the space, so a leftover companion, label line, layer or
// changed setting also fails the row.
TEST_P(EditCancelled, LeavesTheDrawingAsItWas) {
  const CancelCase& c = GetParam();
  play(kOffice);
  playAgain(c.select);
  // Taken after the operation is chosen and before the pick. Taken earlier, it would report the
  // stored choice as a difference.
  const nlohmann::json before = dump();
  playAgain(c.step);
  EXPECT_EQ(changes(before, dump()), "");
}

// The refused points are picked to break one rule each. Moving the left side from 90 to 1590
// shifts it by 1500 to x = 1596, through the void that spans 1000 to 2000. Without the corner (96,
// 96) the outline is cut along the other diagonal, which leaves the void's corner (1000, 1000)
// outside. Dragging a corner to (-5000, 3000) makes a side cross the left side at x = 96. A step
// to x = 7000 goes past the end of the side at 6304.
INSTANTIATE_TEST_SUITE_P(
    EveryState, EditCancelled,
    ::testing::Values(
        CancelCase{"MoveS0", "F9\nF1\nS0\n", "F9\npoint 3200 3264\nassert state 100\nS0\nS0\n"},
        // A quarter turn changes the drawing at once; cancelling the move puts the family back.
        CancelCase{"MoveQuarterTurnS0", "F9\nF1\nS0\n",
                   "F9\npoint 3200 3264\nF4\nassert state 100\nS0\nassert state 23\nS0\n"},
        CancelCase{"MoveThreeQuarterTurnsS0", "F9\nF1\nS0\n",
                   "F9\npoint 96 96\nF4\nF4\nF4\nassert state 100\nS0\nS0\n"},
        CancelCase{"MoveQuarterTurnFromACornerS0", "F9\nF1\nS0\n",
                   "F9\npoint 3200 3264\nF4\nF10\nF4\nS0\nassert state 23\nS0\n"},
        CancelCase{"CopyQuarterTurnS0", "F9\nF2\nS0\n",
                   "F9\npoint 3200 3264\nF4\nassert state 101\nS0\nassert state 23\nS0\n"},
        CancelCase{"CopyS0", "F9\nF2\nS0\n",
                   "F9\npoint 3200 3264\nassert state 101\nS0\nassert state 23\nS0\n"},
        CancelCase{"TurnS0", "F9\nF3\nS0\n", "F9\npoint 3200 3264\nS6\nS0\nS0\nS0\n"},
        CancelCase{"StepS0", "F9\nF9\nS0\n", "F9\npoint 6290 6420\nassert state 111\nS0\nS0\n"},
        CancelCase{"StepOffTheSides", "F9\nF9\nS0\n",
                   "F9\npoint 6290 6420\npoint 7000 5000\nassert error Cannot step the corner: "
                   "the new point must lie within the length of both adjoining sides\n"
                   "assert state 23\nS0\n"},
        // Edits that would leave a void outside the outline, or across another void.
        CancelCase{"DeleteVertexLeavingTheVoidOutside", kVoid + "F9\nS1\nS0\n",
                   "F9\npoint 96 96\nassert error " + kVoidOutside +
                       "\nassert beeps 1\n"
                       "assert state 23\nS0\n"},
        CancelCase{"SideMovedAcrossTheVoid", kVoid + "F9\nF10\npoint 90 3264\nF5\nS0\nS0\n",
                   "F9\npoint 90 3264\nassert state 113\npoint 1590 3264\nassert error " +
                       kVoidOutside + "\nassert state 23\nS0\n"},
        CancelCase{"VoidCornerMovedOutside", kVoid + "F9\nF10\nS0\n",
                   "F9\npoint 2000 2000\nassert state 112\npoint 7000 2000\nassert error " +
                       kVoidOutside + "\nS0\n"},
        CancelCase{"VoidCornerMovedIntoAnotherVoid", kVoid + kSecondVoid + "F9\nF10\nS0\n",
                   "F9\npoint 2000 2000\nassert state 112\npoint 3500 3500\nassert error " +
                       kVoidOutside + "\nS0\n"},
        CancelCase{"VertexS0", "F9\nF10\nS0\n", "F9\npoint 6300 6430\nassert state 112\nS0\nS0\n"},
        CancelCase{"VertexCrossing", "F9\nF10\nS0\n",
                   "F9\npoint 6300 6430\npoint -5000 3000\nassert error The change would make "
                   "the outline cross itself. Nothing was changed.\nassert state 23\nS0\n"},
        CancelCase{"SideS0", "F9\nF10\nS0\n", "F9\npoint 6310 3264\nassert state 113\nS0\nS0\n"},
        CancelCase{"AddVertexS0", "F9\nS2\nS0\n", "F9\npoint 3200 100\nassert state 114\nS0\nS0\n"},
        CancelCase{"NoSpace", "F9\nF1\nS0\n",
                   "F9\npoint -30000 -30000\nassert error No space found at that point\n"
                   "assert state 23\nS0\n"},
        CancelCase{"NoOperation", "F9\nS0\n",
                   "F9\npoint 3200 3264\nassert error No edit operation selected - choose one "
                   "from the menu first\nassert beeps 1\nS0\n"},
        CancelCase{"NoVertexToDelete", "F9\nS1\nS0\n",
                   "F9\npoint 3200 3264\nassert error No vertex found at that point\nS0\n"},
        CancelCase{"OuterSideIsNoVoid", "F9\nS3\nS0\n", "F9\npoint 3200 100\nS0\n"},
        CancelCase{
            "ResizeS0", "F9\nF8\nS0\n",
            "F9\npoint 3200 3264\ndistance 3000\nassert state 109\nS0\nS0\nassert state 23\nS0\n"},
        CancelCase{"ResizeNothing", "F9\nF8\nS0\n",
                   "F9\npoint 3200 3264\ndistance 0\nassert beeps 1\nassert state 108\nS0\nS0\n"},
        CancelCase{"PropertiesCancelled", "F9\nS5\nS0\n",
                   "F9\npoint 3200 3264\ndialog TfmSpaceProperties: set edNumber 303; press "
                   "btnCancel\nassert state 23\nS0\n"},
        CancelCase{"CopyWindowEmpty", "F9\nS0\n",
                   "F9\nS8\npoint 0 0\npoint 0 10000\nF2\npoint 20000 20000\npoint 30000 30000\n"
                   "assert error No space(s) copied\nassert beeps 1\nS0\nS0\nS0\n"},
        CancelCase{"CopyNoSpace", "F9\nS0\n",
                   "F9\nS8\npoint 0 0\npoint 0 10000\nF1\npoint -30000 -30000\n"
                   "assert error No space found at that point\nassert state 55\nS0\nS0\nS0\n"},
        CancelCase{"CopyDisplacementS0", "F9\nS0\n",
                   "F9\nS8\npoint 0 0\nS0\nassert state 55\nS0\nassert state 23\nS0\n"},
        CancelCase{"CopyDistanceCancelled", "F9\nS0\n",
                   "F9\nS8\nS3\ndialog TfmCopyDist: set dceX 30'; set cbLayer Walls; press "
                   "btnCancel\nassert mark S3 off\nassert mark S1 off\nassert key F1 \"\"\n"
                   "S0\nS0\n"},
        CancelCase{"CopyDistanceUnreadable", "F9\nS0\n",
                   "F9\nS8\nS7\ndialog TfmCopyDist: set dceX 30'; set dceY abc; press btnOK; "
                   "expect dceY abc; expect dceD \"30'-0\\\"\"; press btnCancel\n"
                   "assert key S3 \"X 0'-0\\\"\"\nS0\nS0\n"},
        CancelCase{"CopyLayerNotMade", "F9\nS0\n",
                   "F9\nS8\nS1\ndialog TfmCopyDist: set cbLayer Archive; press btnOK\n"
                   "answer no\nassert mark S1 off\nassert key F1 \"\"\nS0\nS0\n"},
        CancelCase{"CopyFromACornerS0", "F9\nF2\nS0\n",
                   "F9\npoint 3200 3264\nF10\nassert state 101\nS0\nassert state 23\nS0\n"},
        CancelCase{"MoveFromACornerS0", "F9\nF1\nS0\n",
                   "F9\npoint 3200 3264\nF7\nS0\nassert state 23\nS0\n"},
        CancelCase{"SquareUpOnlyWhenAskew", "F9\nF3\nS0\n",
                   "F9\npoint 3200 3264\nF6\nassert beeps 1\nassert state 103\nS0\nS0\n"},
        CancelCase{"RenumberS0", "F9\nS6\nS0\n",
                   "F9\npoint 3200 3264\nassert state 115\nS0\nassert state 23\nS0\n"}),
    [](const ::testing::TestParamInfo<CancelCase>& p) { return std::string(p.param.name); });

using EditMenuKeys = SampleRun;

// The operation keys act as switches: F1 stores 1 in the setting, and pressing it again stores 0
// and clears the mark. F7 has no operation in this menu, so it only beeps.
TEST_F(EditMenuKeys, AnOperationKeyPressedTwiceSelectsNothing) {
  play(
      "F9\nassert state 23\nassert title Edit\nassert prompt Choose an edit operation, or select "
      "a side of a void to delete it\nF1\nassert mark F1 on\nassert prompt Select space to move\n"
      "assert setting QvzrEditSel 1\nF1\nassert mark F1 off\nassert setting QvzrEditSel 0\n"
      "F7\nassert beeps 1\nS0\nassert state 1\n");
}

// Plays the same script twice from an empty drawing, with the refused pick only in the second run.
// The first run presses F8 as well, because the chosen operation is stored and would otherwise
// appear as a difference. The stepped office has six corners, so it is no longer a rectangle.
TEST_F(EditMenuKeys, OnlyARectangleIsResized) {
  play(kOffice + "F9\nF9\npoint 6290 6420\npoint 5304 5432\nF8\nassert state 23\n");
  const nlohmann::json before = dump();
  // Starts over with an empty drawing; without this the second office would be drawn on top of the
  // first.
  freshRun();
  play(kOffice +
       "F9\nF9\npoint 6290 6420\npoint 5304 5432\nF8\npoint 3200 3264\n"
       "assert error Only rectangular spaces can be resized\nassert beeps 1\nassert state 23\n");
  EXPECT_EQ(changes(before, dump()), "");
}

// The first deletion takes the corner (6304, 6432) and leaves a triangle. The operation stays
// chosen, so the second pick near (6304, 96) tries to delete again without another S1 and must
// change nothing compared with the shorter run.
TEST_F(EditMenuKeys, DeletingAVertexOfATriangleIsRefused) {
  play(kOffice + "F9\nS1\npoint 6290 6420\nassert state 23\n");
  const nlohmann::json before = dump();
  freshRun();
  play(kOffice +
       "F9\nS1\npoint 6290 6420\npoint 6250 110\nassert error Cannot delete the "
       "vertex: the outline needs at least three corners\nassert beeps 1\n");
  EXPECT_EQ(changes(before, dump()), "");
}

class CopyToLayer : public EditRun {
 protected:
  // Gives the layer's name, so that a layer the dialog has just created can be checked without
  // knowing its address.
  static std::string layerOf(const entity& e) { return wb::document().layerName(e.lyr); }
  // The copy's family: the space, its companion and its label lines.
  static std::vector<entity> familyOf(const entity& space) {
    // The tag ties the family together, so one space is enough to find the other members.
    const std::string tag = dcal::str(record(space).tag);
    std::vector<entity> members{space};
    // Does not stop at the first match. A second companion under the same tag would make the
    // family larger than expected instead of going unseen.
    for (const entity& e : entities(entpln))
      if (!model::IsSpace(const_cast<entity&>(e)) && tagValue(e, tag) == 0) members.push_back(e);
    for (const entity& t : labelTexts(tag)) members.push_back(t);
    return members;
  }
};

// The layer does not exist yet, so the dialog asks and the script answers yes. The copy then has
// to land there with its whole family, while the original and the current layer stay as they were.
TEST_F(CopyToLayer, CopiesTheFamilyOntoANewLayerAndKeepsTheCurrentLayer) {
  play(kOffice);
  auto& doc = wb::document();
  // Remembered before the copy: making or filling the new layer must not leave it as the current
  // one.
  const lgl_addr current = host().getlyrcurr();
  const std::string currentName = doc.layerName(current);
  // Separates the drawing of the office from the copy, so that the undo below takes back the copy
  // and the new layer together.
  doc.closeStep();
  const nlohmann::json before = dump();
  playAgain(
      "F9\nS8\nS1\ndialog TfmCopyDist: expect cbLayer <Original Layers>; set cbLayer Copies; "
      "set dceY 30'; press btnOK\nanswer yes\nassert message That layer does not exist.\n"
      "assert mark S1 on\nassert mark F1 off\nF1\npoint 3200 3264\nassert state 23\n");
  doc.closeStep();
  const std::vector<entity> now = spaces();
  ASSERT_EQ(now.size(), 2u);
  // The copy is added after the original, so it is the last of the two spaces.
  const entity copy = now.back();
  EXPECT_EQ(layerOf(now.front()), currentName);
  const std::vector<entity> family = familyOf(copy);
  EXPECT_EQ(family.size(), 5u);  // the space, its companion and three label lines
  for (const entity& e : family) EXPECT_EQ(layerOf(e), "Copies");
  // Checks the original's family too, since moving its members to the new layer instead of copying
  // them would otherwise go unnoticed.
  for (const entity& e : familyOf(now.front())) EXPECT_EQ(layerOf(e), currentName);
  // 30' is 30 * 384 = 11,520 units, so the copy's centroid lies at 3264 + 11,520 = 14,784.
  EXPECT_NEAR(record(copy).centroid_y, 3264 + 30 * 384, 1e-3);
  EXPECT_TRUE(dcal::sameAddr(host().getlyrcurr(), current));

  // Undone, the drawing is as before: no copies and no new layer.
  ASSERT_TRUE(doc.undo());
  nlohmann::json undone = dump();
  // The displacement typed in the dialog outlives the undo, so the earlier value is put in before
  // comparing.
  undone["savevar"]["copydisp"] = before["savevar"]["copydisp"];
  EXPECT_EQ(changes(before, undone), "");
}

// Here the layer exists beforehand, so no question is asked. The window copy must fill it without
// switching it on, the dialog must offer it again when reopened, and F8 must drop the destination
// and blank the F1 key.
TEST_F(CopyToLayer, ALayerThatIsOffStaysOffAndTheDialogShowsItAgain) {
  play(kOffice);
  const str255 name = dcal::make<str255>("Archive");
  lgl_addr archive{};
  // Stops the test if the layer cannot be made, because the address it fills in is used by the
  // calls that follow.
  ASSERT_TRUE(host().lyr_create(&name, &archive));
  // Switched off before the session starts, so the check after the copy shows that the copy itself
  // did not turn it on.
  host().lyr_seton(archive, 0, 0);
  playAgain(
      "F9\nS8\nS1\ndialog TfmCopyDist: select cbLayer Archive; press btnOK\nassert mark S1 on\n"
      "assert key F1 Single\nF2\npoint -1000 -1000\npoint 8000 8000\nassert error 1 space(s) "
      "copied\nassert state 55\nS3\ndialog TfmCopyDist: expect cbLayer Archive; expect dceX "
      "\"0'-0\\\"\"; press btnCancel\nassert mark S1 on\nF8\nassert mark S1 off\n"
      "assert key F1 \"\"\nS0\nS0\n");
  EXPECT_FALSE(host().lyr_ison(archive));
  // Finds the copy although its layer is off, so the count of two does not depend on what is
  // visible.
  const std::vector<entity> now = spaces();
  ASSERT_EQ(now.size(), 2u);
  // Copied in place: the destination alone sets the displacement.
  EXPECT_NEAR(record(now.back()).centroid_x, 3200, 1e-3);
  for (const entity& e : familyOf(now.back())) EXPECT_EQ(layerOf(e), "Archive");
  EXPECT_EQ(layerOf(now.front()), "Walls");
}

// One row for the label menu. The space must stay put in each row; only the turn and the place of
// the label differ.
struct LabelCase {
  const char* name;
  // Must end back in the edit menu, as the test adds "assert state 23" straight after it. The
  // turning keys stay in state 105, so those rows need a closing S0, while placing the label
  // returns by itself.
  const char* keys;  // after picking the space's label in state 105
  double degrees;    // the label's turn afterwards
  // Compared only when the label ends unturned. A turn also carries the line's insertion point
  // round, so zeros in a turned row are not an expectation.
  double dx, dy;     // how far its first line moved
};

std::ostream& operator<<(std::ostream& os, const LabelCase& c) {
  return os << c.name;
}

class LabelEdit : public EditRun, public ::testing::WithParamInterface<LabelCase> {};

// Picks the label through its space, plays the keys and compares the first line with its copy from
// before. The last checks make sure that the space did not move along.
TEST_P(LabelEdit, MovesOrTurnsOnlyTheLabel) {
  const LabelCase& c = GetParam();
  play(kOffice);
  const entity space = spaces()[0];
  const std::string tag = dcal::str(record(space).tag);
  // A copy of the entity as it was; the later lookup reads the changed one, and the two are
  // subtracted.
  const entity firstLine = labelTexts(tag)[0];
  playAgain(std::string("F9\nF5\npoint 3200 3264\nassert state 105\nassert title Move Label\n") +
            c.keys + "assert state 23\n");
  const entity after = labelTexts(tag)[0];
  // The table is in degrees and the entity stores radians. The angle is expected in the range from
  // 0 up to a full turn, so 350 degrees is not accepted as -10.
  EXPECT_NEAR(after.u.txt.ang, c.degrees * std::numbers::pi / 180, 1e-9);
  if (c.degrees == 0) {
    EXPECT_NEAR(after.u.txt.pnt.x - firstLine.u.txt.pnt.x, c.dx, 1e-6);
    EXPECT_NEAR(after.u.txt.pnt.y - firstLine.u.txt.pnt.y, c.dy, 1e-6);
  }
  // The space itself stays where it was.
  EXPECT_NEAR(record(spaces()[0]).centroid_x, 3200, 1e-6);
  EXPECT_NEAR(area(spaces()[0]), kArea, 1e-3);
}

// The readable rows show the half turn added to text that would stand on its head: 80 + 90 = 170
// becomes 350, and 100 becomes 280. Turns of 45 and 90 degrees are kept. "ToAPoint" moves by the
// difference from the pick, (3300 - 3200, 3000 - 3264) = (100, -264).
INSTANTIATE_TEST_SUITE_P(
    SampleOffice, LabelEdit,
    ::testing::Values(
        LabelCase{"ToAPoint", "point 3300 3000\n", 0, 100, -264},
        LabelCase{"QuarterTurn", "F4\nS0\n", 90, 0, 0},
        LabelCase{"QuarterTurnStaysReadable", "F6\nangle 80\nF4\nS0\n", 350, 0, 0},
        LabelCase{"RelativeTurnStaysReadable", "F5\nangle 100\nS0\n", 280, 0, 0},
        LabelCase{"AbsoluteTurn", "F6\nassert request angle\nangle 45\nS0\n", 45, 0, 0},
        LabelCase{"Horizontal", "F4\nF7\nS0\n", 0, 0, 0},
        LabelCase{"Vertical", "F8\nS0\n", 90, 0, 0},
        LabelCase{"BackToTheCentroid", "point 1000 1000\nF9\nF5\npoint 3200 3264\nF1\n", 0, 0, 0}),
    [](const ::testing::TestParamInfo<LabelCase>& p) { return std::string(p.param.name); });

// An office whose sizes both end in an inch fraction, 6224 by 6344 (16'-2 1/2" by 16'-6 1/4"):
// the eight pieces of its size line's two stacked fractions turn with the label and come back to
// the centroid with it.
TEST_F(EditRun, FractionPiecesTurnAndMoveWithTheirLabel) {
  // 6320 - 96 = 6224 and 6440 - 96 = 6344, and at 32 units to the inch these are 194 1/2 and 198
  // 1/4 inches. The plain office has whole inches and would give no fraction pieces to test.
  play("F1\npoint 96 96\npoint 6320 6440\n" + kOfficeDialog);
  const std::string tag = dcal::str(record(spaces()[0]).tag);
  const Point centroid{3208, 3268, 0};
  // The size line and its pieces, each piece as its offset from the line's insertion point.
  struct Line {
    entity text{};
    std::vector<entity> pieces;
  };
  const auto sizeLine = [&] {
    Line line;
    for (const entity& e : labelTexts(tag)) {
      const auto v = tagValue(e, tag);
      if (v == 2) line.text = e;
      if (v == -2) line.pieces.push_back(e);
    }
    return line;
  };
  const Line before = sizeLine();
  // The loops below index eight pieces, so any other number has to stop the test first.
  ASSERT_EQ(before.pieces.size(), 8u);

  playAgain("F9\nF5\npoint 3208 3268\nassert state 105\nF4\nS0\n");
  const Line turned = sizeLine();
  ASSERT_EQ(turned.pieces.size(), 8u);
  EXPECT_NEAR(turned.text.u.txt.ang, std::numbers::pi / 2, 1e-9);
  for (std::size_t i = 0; i < 8; ++i) {
    // Pairs the pieces by position, which relies on the label being listed in the same order
    // before and after the turn.
    const entity& was = before.pieces[i];
    const entity& now = turned.pieces[i];
    EXPECT_NEAR(now.u.txt.ang, std::numbers::pi / 2, 1e-9) << i;
    // A quarter turn takes the offset (x, y) to (-y, x).
    const double dx = was.u.txt.pnt.x - before.text.u.txt.pnt.x;
    const double dy = was.u.txt.pnt.y - before.text.u.txt.pnt.y;
    // Measures from the size line's insertion point and not from the drawing's origin, so the
    // check holds wherever the turned label ends up.
    EXPECT_NEAR(now.u.txt.pnt.x - turned.text.u.txt.pnt.x, -dy, 1e-6) << i;
    EXPECT_NEAR(now.u.txt.pnt.y - turned.text.u.txt.pnt.y, dx, 1e-6) << i;
  }

  // Dragged away and sent back to the centroid: the whole label, pieces included, is centred.
  playAgain("F9\nF5\npoint 3208 3268\npoint 1000 1000\nF9\nF5\npoint 3208 3268\nF1\n");
  // Starts inside out, so that the first extent replaces both corners and no special case is
  // needed for it.
  Point lo{1e300, 1e300, 0}, hi{-1e300, -1e300, 0};
  // Takes a copy of each entity because the host call wants a pointer it may write through.
  for (entity e : labelTexts(tag)) {
    Point a{}, b{};
    host().ent_extent(&e, &a, &b);
    lo = Point{std::min(lo.x, a.x), std::min(lo.y, a.y), 0};
    hi = Point{std::max(hi.x, b.x), std::max(hi.y, b.y), 0};
  }
  // The middle of the box round all texts is compared, not an insertion point. Pieces left behind
  // at (1000, 1000) would widen the box and pull its middle away from the centroid.
  EXPECT_NEAR((lo.x + hi.x) / 2, centroid.x, 1e-6);
  EXPECT_NEAR((lo.y + hi.y) / 2, centroid.y, 1e-6);
  // The label keeps its quarter turn while it is moved, so the offsets are compared with those of
  // the turned label and not with the first ones.
  const Line back = sizeLine();
  ASSERT_EQ(back.pieces.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_NEAR(back.pieces[i].u.txt.pnt.x - back.text.u.txt.pnt.x,
                turned.pieces[i].u.txt.pnt.x - turned.text.u.txt.pnt.x, 1e-6)
        << i;
}

// Only the last run of digits counts; what stands before and after it is kept. The width is kept
// by leading zeros, so "A009" gives "A010", yet it may grow, as "99" gives "100". Text without
// digits comes back unchanged.
TEST(NextNumber, CountsTheLastDigitsUp) {
  struct Case {
    const char* text;
    int step;
    const char* next;
  };
  // "B2-07x" plus 3 gives "B2-10x": the 2 belongs to an earlier run of digits and stays. "005"
  // with step -2 shows that counting down keeps the zeros too.
  for (const Case& c : {Case{"A009", 1, "A010"}, Case{"12b", 2, "14b"}, Case{"Hall", 1, "Hall"},
                        Case{"", 1, ""}, Case{"7", 0, "7"}, Case{"99", 1, "100"},
                        Case{"B2-07x", 3, "B2-10x"}, Case{"005", -2, "003"}})
    EXPECT_EQ(interaction::NextNumber(c.text, c.step), c.next) << c.text << " + " << c.step;
}

}  // namespace
}  // namespace arvena::testing
