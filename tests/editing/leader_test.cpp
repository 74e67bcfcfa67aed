// Leader arrows on the sample plan: the leader drawn as a polyline, a filleted polyline and a
// spline, the arrowhead of each style at its last point, the leader ending where the head begins,
// the settings keys and value requests, and leaders abandoned without a trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "macro/geometry/vertex_chain.h"
#include "macro/interaction/leader_states.h"
#include "macro/interaction/requests.h"
#include "tests/space_creation/creation_fixture.h"

namespace arvena::testing {
namespace {

// Compares the addresses byte for byte, so two entities count as the same only when the whole
// structure agrees. Entities are told apart by where they are stored, not by their shape or
// properties.
bool sameAddr(lgl_addr a, lgl_addr b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Tests take a snapshot of the entities of one type first, play a script, and then ask added() for
// what the script drew, so whatever the sample plan already holds does not disturb the counts.
class Leader : public SampleRun {
 protected:
  // Entities of the type that were not in the drawing before.
  static std::vector<entity> added(std::int32_t type, const std::vector<entity>& before) {
    std::vector<entity> out;
    // The result keeps the order in which entities() lists the drawing. The tests depend on it
    // when they take made[0] as the head and made[1] as the leader.
    for (const entity& e : entities(type)) {
      const bool old = std::any_of(before.begin(), before.end(),
                                   [&](const entity& b) { return sameAddr(b.addr, e.addr); });
      if (!old) out.push_back(e);
    }
    return out;
  }
};

// One arrowhead style and what it must leave behind: the shape of the head's polyline and the
// place where the leader's own line stops.
struct HeadCase {
  const char* name;
  const char* styleKey;
  std::size_t vertices;
  bool closed;
  double endOffset;  // how far the leader's end lies back from the tip, in units of u
};

std::ostream& operator<<(std::ostream& os, const HeadCase& c) {
  return os << c.name;
}

class PolylineLeader : public Leader, public ::testing::WithParamInterface<HeadCase> {};

// Leader from (1000, 1000) to the tip (5000, 1000); aspect 3.
TEST_P(PolylineLeader, EndsWhereItsArrowheadBegins) {
  const HeadCase& c = GetParam();
  const std::vector<entity> before = entities(entpln);
  // The first S8 opens the leader menu and the second chooses the polyline kind, which is saved as
  // a setting. After the first point the macro asks for a whole polyline instead of single points;
  // its end completes the leader and brings back state 36, ready for another one.
  play(
      std::string("S8\nassert state 36\nassert title Leader Arrow\nassert prompt Enter start point "
                  "of leader\nS8\nassert setting QvzrArrwLdr Pln\n") +
      c.styleKey +
      "\npoint 1000 1000\nassert state 37\nassert request polyline\n"
      "polyline 5000 1000; end\nassert state 36\nS0\nassert state 1\n");
  // The script leaves the arrow size alone, so u is half of the base size here. It has to be
  // positive, otherwise every endOffset would give the same end point and the cases would prove
  // nothing.
  const double u = interaction::LeaderBaseSize() * 0.5;
  ASSERT_GT(u, 0.0);
  const std::vector<entity> made = added(entpln, before);
  ASSERT_EQ(made.size(), 2u);
  // The head comes before the leader in the drawing.
  const entity& head = made[0];
  const entity& leader = made[1];
  const std::vector<pvrec> headChain = geometry::ReadChain(head);
  EXPECT_EQ(headChain.size(), c.vertices);
  EXPECT_EQ(head.u.pln.closed != 0, c.closed);
  EXPECT_EQ(head.ltype, 1);
  const std::vector<pvrec> chain = geometry::ReadChain(leader);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_NEAR(chain[0].pnt.x, 1000, 1e-9);
  // A positive offset stops the leader short of the tip and a negative one carries it past. The
  // triangle's 1.5 gives x = 5000 - 1.5u, the circle's -0.5 gives 5000 + 0.5u, and the stroke's 0
  // leaves it at 5000.
  EXPECT_NEAR(chain[1].pnt.x, 5000 - c.endOffset * u, 1e-6);
  EXPECT_NEAR(chain[1].pnt.y, 1000, 1e-9);
}

// The half circle and the circle expect the same two vertices and the same offset; only the closed
// flag tells them apart.
INSTANTIATE_TEST_SUITE_P(EachStyle, PolylineLeader,
                         ::testing::Values(HeadCase{"Open", "F1", 3, false, 1.5},
                                           HeadCase{"Triangle", "F2", 3, true, 1.5},
                                           HeadCase{"HalfCircle", "F3", 2, false, -0.5},
                                           HeadCase{"Circle", "F4", 2, true, -0.5},
                                           HeadCase{"Stroke", "F5", 2, false, 0}),
                         [](const ::testing::TestParamInfo<HeadCase>& p) {
                           return std::string(p.param.name);
                         });

// Only a rounded leader needs its ends apart; a polyline leader back at its start still gets a
// head.
TEST_F(Leader, PolylineBackAtItsStartGetsItsHead) {
  const std::vector<entity> before = entities(entpln);
  // The path returns exactly to its first point. All four vertices must survive, the last one not
  // being merged with the first, and the triangle adds its own three.
  play("S8\nS8\nF2\npoint 100 100\npolyline 900 100; 900 900; 100 100; end\nS0\nS0\n");
  const std::vector<entity> made = added(entpln, before);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(geometry::ReadChain(made[0]).size(), 3u);
  EXPECT_EQ(geometry::ReadChain(made[1]).size(), 4u);
}

TEST_F(Leader, FilletRoundsEachCornerByAQuarterOfTheShorterSide) {
  const std::vector<entity> before = entities(entpln);
  // The fillet kind takes single points and S0 finishes it. The sides are 4000 and 2000 long, so
  // the rounding takes 2000 / 4 = 500 off each side of the corner at (4000, 0): the arc runs from
  // (3500, 0) to (4000, 500).
  play(
      "S8\nS7\nassert setting QvzrArrwLdr Fillet\nF5\npoint 0 0\nassert state 37\n"
      "point 4000 0\npoint 4000 2000\nS0\nassert state 36\nS0\n");
  const std::vector<entity> made = added(entpln, before);
  ASSERT_EQ(made.size(), 2u);
  const std::vector<pvrec> chain = geometry::ReadChain(made[1]);
  // A corner is replaced by the two ends of its arc, so three picked points with one corner
  // between them give four vertices.
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_NEAR(chain[1].pnt.x, 3500, 1e-6);
  EXPECT_NEAR(chain[1].pnt.y, 0, 1e-6);
  EXPECT_EQ(chain[1].shape, 1);
  // A bulge is the tangent of a quarter of the arc's angle: 90 / 4 = 22.5 degrees, or pi / 8. Its
  // positive sign means a left turn.
  EXPECT_NEAR(chain[1].bulge, std::tan(std::numbers::pi / 8), 1e-9);  // a left turn of 90 degrees
  EXPECT_NEAR(chain[2].pnt.x, 4000, 1e-6);
  EXPECT_NEAR(chain[2].pnt.y, 500, 1e-6);
  EXPECT_NEAR(chain[3].pnt.y, 2000, 1e-6);  // the stroke head leaves the tip where it is
}

TEST_F(Leader, SplineWithOpenHeadKeepsTheTipAfterTheHeadsEnd) {
  play(
      "S8\nS6\nassert setting QvzrArrwLdr Bsp\nF1\npoint 0 0\npoint 2000 1000\npoint 4000 0\n"
      "S0\nassert state 36\nS0\n");
  const std::vector<entity> splines = entities(entbsp);
  ASSERT_EQ(splines.size(), 1u);
  const ent_spline& s = splines[0].u.bsp;
  const double u = interaction::LeaderBaseSize() * 0.5;
  // Three points were picked. The open head adds one, because the curve gets a point at the head's
  // end and still runs on to the tip.
  ASSERT_EQ(s.npnt, 4);
  // The share of the last side that the head takes up. That side runs from (2000, 1000) to (4000,
  // 0), a step of (2000, -1000), so going back by this share subtracts 2000 * back from x and adds
  // 1000 * back to y.
  const double back = 1.5 * u / std::hypot(2000.0, 1000.0);
  EXPECT_NEAR(s.pnt[2].x, 4000 - 2000 * back, 1e-6);
  EXPECT_NEAR(s.pnt[2].y, 1000 * back, 1e-6);
  EXPECT_NEAR(s.pnt[3].x, 4000, 1e-9);
  EXPECT_NEAR(s.pnt[3].y, 0, 1e-9);
}

TEST_F(Leader, SplineStopsTakingPointsAtTwentyAndFinishes) {
  std::string script = "S8\nS6\nF2\n";
  // The points lie 500 apart in x and alternate between 0 and 300 in y, so the twentieth is at
  // (9500, 300).
  for (int i = 0; i < 20; ++i)
    script += "point " + std::to_string(i * 500) + " " + std::to_string(i % 2 * 300) + "\n";
  // After twenty points the macro still waits in state 37. The next pick finishes the leader and
  // its position is dropped, which is why the count below stays at 20.
  script += "assert state 37\npoint 99999 99999\nassert state 36\nS0\n";
  play(script);
  const std::vector<entity> splines = entities(entbsp);
  ASSERT_EQ(splines.size(), 1u);
  EXPECT_EQ(splines[0].u.bsp.npnt, 20);
  EXPECT_LT(splines[0].u.bsp.pnt[19].x, 9500);  // moved back to the triangle's base
}

// The keys are joined directly to "assert state 36", so they must end with a newline and must
// bring the macro back to waiting for a start point.
struct AbandonCase {
  const char* name;
  std::string kind;  // the key choosing the kind of leader, saved as a setting
  std::string keys;
};

std::ostream& operator<<(std::ostream& os, const AbandonCase& c) {
  return os << c.name;
}

class AbandonedLeader : public Leader, public ::testing::WithParamInterface<AbandonCase> {};

// Compared with a run that only chose the same kind of leader.
TEST_P(AbandonedLeader, LeavesTheDrawingAsItWas) {
  const AbandonCase& c = GetParam();
  // Choosing the kind saves a setting, which would show up as a difference in itself. The
  // reference run therefore presses the same kind key, leaving only the abandoned leader to
  // compare.
  play("S8\n" + c.kind + "\nS0\nS0\n");
  const nlohmann::json before = dump();
  freshRun();
  play("S8\n" + c.kind + "\n" + c.keys + "assert state 36\nS0\nS0\n");
  EXPECT_EQ(changes(before, dump()), "");
}

// The cases cover too few points, a kind key pressed halfway through, a fillet whose ends
// coincide, and a polyline request answered by cancelling or with no further point.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbandonedLeader,
    ::testing::Values(
        AbandonCase{"FilletWithOnePoint", "S7", "point 100 100\nS0\n"},
        AbandonCase{"FilletAbandoned", "S7", "point 100 100\npoint 900 100\nS8\nassert beeps 0\n"},
        AbandonCase{"FilletBackToItsStart", "S7",
                    "point 100 100\npoint 900 100\npoint 100 100\nS0\n"},
        AbandonCase{"SplineWithOnePoint", "S6", "point 100 100\nS0\n"},
        AbandonCase{"PolylineCancelled", "S8", "point 100 100\npolyline cancel\n"},
        AbandonCase{"PolylineWithNoMorePoint", "S8", "point 100 100\npolyline end\n"}),
    [](const ::testing::TestParamInfo<AbandonCase>& p) { return std::string(p.param.name); });

TEST_F(Leader, KeysSetTheArrowAndSaveIt) {
  // F8 is refused with a beep for the style of F1 and accepted for that of F2; F7 and S1 are
  // refused for the style of F3. The refused integer 12 keeps state 40, so the 4 answers the same
  // request. Pressing S3 while the colour is on negates the stored value, 5 becoming -5, and the
  // next press asks for a colour again.
  play(
      "S8\nF1\nassert mark F1 on\nF8\nassert beeps 1\nF2\nassert setting QvzrArrwStyl 1\n"
      "F8\nassert mark F8 on\nassert setting QvzrArrwFill 1\nF7\nassert setting QvzrArrwKnok 1\n"
      "F3\nF7\nassert beeps 1\nS1\nassert beeps 1\nF1\n"
      "F10\nassert state 38\nreal 0.75\nassert state 36\nassert setting QvzrArrwSize 0.75\n"
      "S1\nassert state 39\nS0\nassert state 36\n"
      "S2\nassert state 40\ninteger 12\nanswer ok\nassert message The line weight must be a whole "
      "number\n"
      "assert state 40\ninteger 4\nassert state 36\nassert setting QvzgArrwWght 4\n"
      "S3\nassert state 41\ncolour 5\nassert state 36\nassert setting QvzrArrwClr 5\n"
      "assert mark S3 on\nS3\nassert setting QvzrArrwClr -5\nassert mark S3 off\n"
      "S3\nassert state 41\ncolour 7\nS4\nassert setting QvzrArrwOrth 1\nS0\nassert state 1\n");
}

TEST_F(Leader, OrthogonalModeHoldsOnlyWhileTheLeaderIsDrawn) {
  // Driven by single presses and picks instead of a script, because the host's flag has to be read
  // between the steps.
  start();
  savevar* sv = host().PGSavevar();
  ASSERT_NE(sv, nullptr);
  // Starting from 0 makes the 1 after the first pick the leader's doing, and gives a known value
  // for it to be put back to.
  sv->ortho = 0;
  for (std::int32_t key : {interaction::fkey::S8, interaction::fkey::S7, interaction::fkey::S4})
    press(keyCode(key));
  pick({0, 0, 0});
  EXPECT_EQ(block().State, interaction::leader_state::Points);
  EXPECT_EQ(sv->ortho, 1);
  pick({1000, 0, 0});  // the host drew that point in orthogonal mode; the flag goes back
  EXPECT_EQ(sv->ortho, 0);
  // Choosing another kind while points are being taken abandons the leader. The flag must not be
  // switched on again on the way out.
  press(keyCode(interaction::fkey::S8));
  EXPECT_EQ(block().State, interaction::leader_state::Start);
  EXPECT_EQ(sv->ortho, 0);
}

TEST_F(Leader, FilledCircleCarriesTheArrowColourAndKnocksOut) {
  const std::vector<entity> before = entities(entpln);
  play("S8\nS8\nF4\nF8\nF7\nS3\ncolour 3\npoint 0 0\npolyline 2000 0; end\nS0\n");
  const std::vector<entity> made = added(entpln, before);
  ASSERT_EQ(made.size(), 2u);
  entity head = made[0];
  EXPECT_EQ(head.color, 3);
  EXPECT_EQ(head.knockout, knock_entity);
  // The fill is stored as an attribute attached to the head's polyline, not as a field of the
  // entity, so it is looked up by name.
  attrib fill{};
  const str12 name = dcal::make<str12>("DC_FILL");
  ASSERT_TRUE(host().atr_entfind(&head, &name, &fill));
}

}  // namespace
}  // namespace arvena::testing
