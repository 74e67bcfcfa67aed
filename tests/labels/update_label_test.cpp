// Bringing labels up to date: fraction pieces reused, the knockout box refitted, labels
// recentred, relabelling at the old place and turn, and the refresh of every space with undo.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "macro/geometry/space_outdated.h"
#include "macro/labels/label_find.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/label_group.h"
#include "macro/labels/label_refresh.h"
#include "tests/labels/label_fixture.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/files/json_dump.h"

namespace arvena::testing {
namespace {

constexpr double kEps = 1e-6;
// Drawing units to the inch: a quarter inch is 8 units, and 12'-6 1/2" is 150.5 * 32 = 4816.
constexpr double kInch = 32.0;

using labels::Extent;

std::vector<lgl_addr> addrs(const std::vector<entity>& ents) {
  std::vector<lgl_addr> out;
  for (const entity& e : ents) out.push_back(e.addr);
  return out;
}

// Compares position by position, so the same entities in another order count as different. The
// sizes are compared first because the loop indexes b by the length of a.
bool sameAddrs(const std::vector<lgl_addr>& a, const std::vector<lgl_addr>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!dcal::sameAddr(a[i], b[i])) return false;
  return true;
}

class LabelUpdate : public LabelTest {
 protected:
  // Reads the entity again by its address, so the update works on the stored outline and not on
  // the caller's copy. The record is loaded into rec_ too, which overwrites anything a test has
  // put there without writing it to the space. A failed ASSERT ends only this helper; the calling
  // test carries on.
  void update(entity& s, bool recentre) {
    entity current{};
    ASSERT_TRUE(host().ent_get(&current, s.addr));
    ASSERT_TRUE(model::ReadSpaceAtr(current, rec_));
    labels::UpdateSpaceLabels(locals_, current, rec_, recentre);
  }

  // What a label looks like, entity by entity: text, insertion point and angle.
  struct Look {
    std::string text;
    Point pnt;
    double ang;
  };
  // Takes lines and pieces together in the order tagged() gives them. A Look holds no address, so
  // a label whose entities were remade can still compare equal.
  static std::vector<Look> look() {
    std::vector<Look> out;
    for (entity& e : tagged(-99, 99))
      out.push_back({dcal::str(e.u.txt.str), e.u.txt.pnt, e.u.txt.ang});
    return out;
  }
  // The ASSERT on the sizes keeps b[i] within range, so a lost or surplus piece ends the
  // comparison here.
  static void expectSameLook(const std::vector<Look>& a, const std::vector<Look>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].text, b[i].text);
      EXPECT_NEAR(a[i].pnt.x, b[i].pnt.x, kEps);
      EXPECT_NEAR(a[i].pnt.y, b[i].pnt.y, kEps);
      EXPECT_NEAR(a[i].ang, b[i].ang, kEps);
    }
  }
};

TEST_F(LabelUpdate, FractionPiecesAreReusedAndDroppedWhenNoLongerNeeded) {
  locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
      dimension_type::CurrentScale;
  patterns({"{hdim}", "", "", "", ""});
  const double width = (12 * 12 + 6.5) * kInch;  // 12'-6 1/2"
  entity s = space(0, 0, width, width);
  ASSERT_EQ(label(s), 1);
  const auto before = addrs(tagged(-1, -1));
  // One fraction takes four pieces: numerator, slash, denominator and the text that follows, here
  // the inch mark.
  ASSERT_EQ(before.size(), 4u);

  // Three quarters of an inch wider both ways: the pieces are the same entities with new texts.
  moveVertex(s, 1, 0.25 * kInch, 0);
  // Vertex 1 moves across only, vertex 3 up only and vertex 2 both ways, so the room stays a
  // rectangle. The width becomes 150.5 + 0.25 = 150.75 inches, which is 12'-6 3/4".
  moveVertex(s, 2, 0.25 * kInch, 0.25 * kInch);
  moveVertex(s, 3, 0, 0.25 * kInch);
  update(s, false);
  const auto reused = tagged(-1, -1);
  EXPECT_TRUE(sameAddrs(addrs(reused), before));
  ASSERT_EQ(reused.size(), 4u);
  EXPECT_EQ(text(reused[0]), "3");
  EXPECT_EQ(text(reused[2]), "4");
  EXPECT_EQ(text(lines().at(0)), "12'-6");

  // Whole inches: no fraction, no pieces.
  moveVertex(s, 1, 0.25 * kInch, 0);
  moveVertex(s, 2, 0.25 * kInch, 0.25 * kInch);
  moveVertex(s, 3, 0, 0.25 * kInch);
  update(s, false);
  EXPECT_TRUE(tagged(-1, -1).empty());
  // 150.75 + 0.25 = 151 inches. With no pieces left to carry it, the inch mark now belongs to the
  // line's own text.
  EXPECT_EQ(text(lines().at(0)), "12'-7\"");
}

TEST_F(LabelUpdate, EveryFractionOfALineReusesItsPiecesInOrder) {
  locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
      dimension_type::CurrentScale;
  patterns({"{hdim} x {vdim}", "", "", "", ""});
  // 10'-5 1/2" by 7'-10 1/4"
  entity s = space(0, 0, (10 * 12 + 5.5) * kInch, (7 * 12 + 10.25) * kInch);
  ASSERT_EQ(label(s), 1);
  const auto before = addrs(tagged(-1, -1));
  // Two fractions of four pieces each. The fourth piece of the first one also carries the text up
  // to the second fraction.
  ASSERT_EQ(before.size(), 8u);

  // A quarter inch wider and deeper: 10'-5 3/4" by 7'-10 1/2", the same eight pieces in order.
  moveVertex(s, 1, 0.25 * kInch, 0);
  moveVertex(s, 2, 0.25 * kInch, 0.25 * kInch);
  moveVertex(s, 3, 0, 0.25 * kInch);
  update(s, false);
  const auto reused = tagged(-1, -1);
  EXPECT_TRUE(sameAddrs(addrs(reused), before));
  std::vector<std::string> texts;
  for (const entity& e : reused) texts.push_back(text(e));
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "/", "4", "\" x 7'-10", "1", "/", "2", "\""}));
  EXPECT_EQ(text(lines().at(0)), "10'-5");

  // Whole inches across, still a fraction deep: the first four pieces carry the one fraction
  // left and the other four are deleted.
  moveVertex(s, 1, 0.25 * kInch, 0);
  // Vertex 3 stays put, so only the width grows: 125.75 + 0.25 = 126 inches or 10'-6", while the
  // depth stays at 94.5 inches or 7'-10 1/2".
  moveVertex(s, 2, 0.25 * kInch, 0);
  update(s, false);
  const auto fewer = tagged(-1, -1);
  ASSERT_EQ(fewer.size(), 4u);
  EXPECT_TRUE(sameAddrs(addrs(fewer), std::vector<lgl_addr>(before.begin(), before.begin() + 4)));
  EXPECT_EQ(text(lines().at(0)), "10'-6\" x 7'-10");
  EXPECT_EQ(text(fewer[3]), "\"");
}

TEST_F(LabelUpdate, TheKnockoutBoxFollowsTheRecentredLabel) {
  // The last value, 10.0, is the margin between text and box that the four checks at the end
  // expect on every side.
  locals_.Knockout = KnockoutSettings{knockout_type::BoxWithBorder, 5, 1.0, 1.0, 10.0};
  patterns({"ROOM {nbr}", "{area}", "", "", ""});
  entity s = space(0, 0, 8000, 6000);
  ASSERT_EQ(label(s), 2);
  // The room grows to the right; its centroid moves by 1000.
  moveVertex(s, 1, 2000, 0);
  moveVertex(s, 2, 2000, 0);
  update(s, true);
  Extent text;
  // The lines are measured after the update, so the box is compared with the place where the label
  // ended up.
  for (entity& e : lines()) text.add(labels::EntityExtent(e));
  EXPECT_NEAR(text.mid().x, 5000, kEps);
  EXPECT_NEAR(text.mid().y, 3000, kEps);
  std::vector<entity> boxes;
  mode_type m{};
  host().mode_init(&m);
  host().mode_enttype(&m, entpln);
  for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) {
    entity e{};
    attrib at{};
    // The room is a polyline with the same tag, but its attribute holds the line count as an
    // integer. Asking for a string attribute leaves the room out and keeps the knockout box.
    if (host().ent_get(&e, a) && model::FindTagAttribute(e, kTag, at) && at.atrtype == atr_str)
      boxes.push_back(e);
  }
  ASSERT_EQ(boxes.size(), 1u);
  const Extent b = labels::EntityExtent(boxes[0]);
  EXPECT_NEAR(b.lo.x, text.lo.x - 10, kEps);
  EXPECT_NEAR(b.hi.x, text.hi.x + 10, kEps);
  EXPECT_NEAR(b.lo.y, text.lo.y - 10, kEps);
  EXPECT_NEAR(b.hi.y, text.hi.y + 10, kEps);
}

TEST_F(LabelUpdate, ALabelIsLeftWhereItIsUnlessRecentred) {
  patterns({"ROOM", "", "", "", ""});
  entity s = space(0, 0, 8000, 6000);
  ASSERT_EQ(label(s), 1);
  const Point at = lines().at(0).u.txt.pnt;
  moveVertex(s, 1, 2000, 0);
  moveVertex(s, 2, 2000, 0);
  update(s, false);
  EXPECT_NEAR(lines().at(0).u.txt.pnt.x, at.x, kEps);
  // The setting recentres the label although the argument is still false. The centroid has gone
  // from x = 4000 to x = 5000, hence the shift of 1000.
  locals_.RecentreLabels = true;
  update(s, false);
  EXPECT_NEAR(lines().at(0).u.txt.pnt.x, at.x + 1000, kEps);
}

TEST_F(LabelUpdate, ASpaceWithoutItsCountKeepsItsLabel) {
  patterns({"{nbr}", "", "", "", ""});
  entity s = space(0, 0, 8000, 6000);
  ASSERT_EQ(label(s), 1);
  attrib count{};
  ASSERT_TRUE(model::FindTagAttribute(s, kTag, count));
  // With a count of zero the update leaves the text alone, although the line itself is still in
  // the drawing.
  count.v.int_val = 0;
  ASSERT_TRUE(host().atr_update(&count));
  dcal::assign(rec_.Num, "999");
  // The new number has to be stored, because update() reads the record back into rec_. A refreshed
  // label would then read 999 and not 101.
  ASSERT_TRUE(model::WriteSpaceAtr(s, rec_));
  update(s, false);
  EXPECT_EQ(text(lines().at(0)), "101");
}

TEST_F(LabelUpdate, RelabellingKeepsTheMidpointAndTheTurn) {
  patterns({"ROOM {nbr}", "{name}", "", "", ""});
  entity s = space(0, 0, 10000, 8000);
  // Dragged away from the centroid and turned by 30 degrees while it is placed.
  const double turn = std::numbers::pi / 6;
  ASSERT_EQ(
      label(s,
            [&] {
              // The move starts at the centroid of the 10000 x 8000 room. LabelPnt is set to the
              // new place before the turn, since TurnLabelGroup is given only the angle and the
              // label is expected to stay centred on (3000, 2500).
              labels::MoveLabelGroup(locals_, Point{5000, 4000, 0}, Point{3000, 2500, 0}, false);
              locals_.LabelPnt = Point{3000, 2500, 0};
              labels::TurnLabelGroup(locals_, turn);
            }),
      2);
  const Point before = labels::LabelMidpoint(s);
  EXPECT_NEAR(before.x, 3000, kEps);
  EXPECT_NEAR(before.y, 2500, kEps);

  // The first line gets another text, so its width and insertion point may differ. What has to
  // stay is the middle of the whole label and its angle.
  patterns({"NO. {nbr}", "{name}", "", "", ""});
  labels::RelabelSpace(locals_, s);
  const auto ls = lines();
  ASSERT_EQ(ls.size(), 2u);
  EXPECT_EQ(text(ls[0]), "NO. 101");
  for (const entity& e : ls) EXPECT_NEAR(e.u.txt.ang, turn, kEps);
  const Point after = labels::LabelMidpoint(s);
  EXPECT_NEAR(after.x, before.x, kEps);
  EXPECT_NEAR(after.y, before.y, kEps);
  std::vector<entity> list;
  EXPECT_TRUE(labels::FindSpaceLabels(s, list));
  EXPECT_NEAR(labels::LabelAngle(list), turn, kEps);

  const auto once = look();
  // The patterns are unchanged this time, so every text, insertion point and angle has to come out
  // the same.
  labels::RelabelSpace(locals_, s);
  expectSameLook(look(), once);
}

// A label whose widest line holds two stacked fractions, dragged away from the centroid and
// turned: relabelling with the same patterns leaves every entity where it was, and its midpoint
// is the middle of the lines and their pieces together.
TEST_F(LabelUpdate, RelabellingAFractionLabelKeepsItWhereItIs) {
  for (const double degrees : {0.0, 30.0, 90.0}) {
    SCOPED_TRACE(degrees);
    // Each angle starts over, and the format, the patterns and the space are set up again after
    // this call.
    fresh();
    locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
        dimension_type::CurrentScale;
    patterns({"ROOM", "{hdim} x {vdim}", "", "", ""});
    entity s = space(0, 0, (10 * 12 + 5.5) * kInch, (7 * 12 + 10.25) * kInch);
    const double turn = degrees * std::numbers::pi / 180;
    ASSERT_EQ(label(s,
                    [&] {
                      labels::MoveLabelGroup(locals_, labels::OutlineCentroid(s),
                                             Point{1200, 900, 0}, false);
                      locals_.LabelPnt = Point{1200, 900, 0};
                      labels::TurnLabelGroup(locals_, turn);
                    }),
              2);
    ASSERT_EQ(tagged(-2, -2).size(), 8u);

    // The midpoint: the middle of every entity turned back about it.
    const Point mid = labels::LabelMidpoint(s);
    Extent whole;
    for (entity& e : tagged(-2, 2)) {
      Point corners[4];
      labels::EntityCorners(e, corners);
      // Turning the corners back by the label's angle makes the lines level again before they are
      // measured. An upright box around lines of unequal length that are still turned need not
      // have its middle at the label's middle.
      for (const Point& c : corners) whole.add(labels::TurnedPoint(c, mid, -turn));
    }
    EXPECT_NEAR(whole.mid().x, mid.x, kEps);
    EXPECT_NEAR(whole.mid().y, mid.y, kEps);

    const auto once = look();
    labels::RelabelSpace(locals_, s);
    expectSameLook(look(), once);
    // A second run shows that small shifts do not add up from one relabelling to the next.
    labels::RelabelSpace(locals_, s);
    expectSameLook(look(), once);
  }
}

TEST_F(LabelUpdate, RelabellingToMoreLinesTakesTwoRuns) {
  patterns({"A", "B", "", "", ""});
  entity s = space(0, 0, 10000, 8000);
  ASSERT_EQ(label(s), 2);
  patterns({"A", "B", "C", "", ""});
  labels::RelabelSpace(locals_, s);
  attrib count{};
  ASSERT_TRUE(model::FindTagAttribute(s, kTag, count));
  EXPECT_EQ(count.v.int_val, 3);
  // The second run finds all three lines: it remakes them where the first run left them.
  const Point before = labels::LabelMidpoint(s);
  labels::RelabelSpace(locals_, s);
  // Three lines and not six: those of the first run are replaced, not added to.
  EXPECT_EQ(lines().size(), 3u);
  const Point after = labels::LabelMidpoint(s);
  EXPECT_NEAR(after.x, before.x, kEps);
  EXPECT_NEAR(after.y, before.y, kEps);
}

TEST_F(LabelUpdate, RelabellingASpaceWithoutALabelMakesOneAtTheCentroid) {
  patterns({"ROOM {nbr}", "{name}", "", "", ""});
  entity s = space(0, 0, 10000, 8000);
  // A tag with a count of zero links the space without any lines. An update leaves such a space
  // alone, but relabelling makes the label anew.
  ASSERT_TRUE(labels::AttachLinkTag(s, kTag, 0));
  labels::RelabelSpace(locals_, s);
  attrib count{};
  ASSERT_TRUE(model::FindTagAttribute(s, kTag, count));
  EXPECT_EQ(count.v.int_val, 2);
  const auto ls = lines();
  ASSERT_EQ(ls.size(), 2u);
  Extent all;
  for (entity e : ls) {
    EXPECT_EQ(e.u.txt.ang, 0.0);
    all.add(labels::EntityExtent(e));
  }
  EXPECT_NEAR(all.mid().x, 5000, kEps);
  EXPECT_NEAR(all.mid().y, 4000, kEps);
}

TEST_F(LabelUpdate, RelabellingAFractionLabelLeavesNoPiecesBehind) {
  locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
      dimension_type::CurrentScale;
  patterns({"{hdim}", "", "", "", ""});
  const double width = (12 * 12 + 6.5) * kInch;
  entity s = space(0, 0, width, width);
  ASSERT_EQ(label(s), 1);
  labels::RelabelSpace(locals_, s);
  // Pieces surviving from the first label would raise this to 8.
  EXPECT_EQ(tagged(-1, -1).size(), 4u);
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(LabelUpdate, LabelAngleFollowsTheLongestText) {
  patterns({"A", "A MUCH LONGER SECOND LINE", "", "", ""});
  entity s = space(0, 0, 10000, 8000);
  ASSERT_EQ(label(s), 2);
  auto ls = lines();
  const Point c{0, 0, 0};
  // Only the longer second line is turned, so the 0.5 expected below cannot come from the first
  // line. An empty list, tried last, gives exactly 0.
  host().ent_rotate(&ls[1], &c, 0.5);
  ASSERT_TRUE(host().ent_update(&ls[1]));
  EXPECT_NEAR(labels::LabelAngle(ls), 0.5, kEps);
  std::vector<entity> none;
  EXPECT_EQ(labels::LabelAngle(none), 0.0);
}

TEST_F(LabelUpdate, UndoAfterRefreshingEverySpaceBringsEveryLabelBack) {
  locals_.Knockout = KnockoutSettings{knockout_type::Box, 5, 1.0, 1.0, 10.0};
  patterns({"{nbr}", "{area}", "", "", ""});
  std::vector<entity> spaces;
  for (int i = 0; i < 3; ++i) {
    const std::string tag = "zr~LBL00000" + std::to_string(i + 2);
    spaces.push_back(space(i * 10000, 0, i * 10000 + 8000, 6000, tag));
    ASSERT_EQ(label(spaces.back()), 2);
  }
  // Moving the far corner of each 8000 x 6000 room by (1500, 900) raises its area from 48,000,000
  // to 56,100,000 square units, so the refresh has something to change in every label.
  for (entity& s : spaces) moveVertex(s, 2, 1500, 900);
  auto& doc = wb::document();
  // Closing the step here keeps the labelling and the moved corners out of the refresh's own
  // steps, so that undoing those leads back to exactly this state.
  doc.closeStep();
  wb::files::DumpOptions noAddresses;
  // An entity that comes back under another address must not count as a difference.
  noAddresses.addresses = false;
  const std::string before = wb::files::dumpDrawingText(noAddresses);

  labels::RefreshAllSpaces(locals_, false);
  doc.closeStep();
  ASSERT_NE(wb::files::dumpDrawingText(noAddresses), before) << "the refresh changed labels";
  for (int step = 0; step < 3; ++step) {
    // Checked before each undo: if one step covered two spaces, the drawing would match the old
    // dump too early and this would fail.
    EXPECT_NE(wb::files::dumpDrawingText(noAddresses), before) << "one space per undo step";
    ASSERT_TRUE(doc.undo());
  }
  EXPECT_EQ(wb::files::dumpDrawingText(noAddresses), before);
}

TEST_F(LabelUpdate, RefreshingOnlyOutdatedSpacesLeavesTheOthers) {
  patterns({"{area}", "", "", "", ""});
  entity a = space(0, 0, 8000, 6000, "zr~LBL000002");
  ASSERT_EQ(label(a), 1);
  entity b = space(10000, 0, 18000, 6000, "zr~LBL000003");
  ASSERT_EQ(label(b), 1);
  const std::string aText = text(lines("zr~LBL000002").at(0));
  const std::string bText = text(lines("zr~LBL000003").at(0));
  moveVertex(a, 2, 1500, 900);
  moveVertex(b, 2, 1500, 900);
  // b's stored record is marked as current again by hand: only a is outdated.
  entity stored{};
  ASSERT_TRUE(host().ent_get(&stored, b.addr));
  ASSERT_TRUE(model::ReadSpaceAtr(stored, rec_));
  // Measuring into the record just read and writing it back makes the record agree with the moved
  // outline, while the label still shows the old area. If b were refreshed all the same, its text
  // would change, so an unchanged text proves that it was skipped.
  geometry::MeasureSpace(stored, rec_);
  ASSERT_TRUE(model::WriteSpaceAtr(stored, rec_));
  ASSERT_FALSE(geometry::SpaceOutdated(stored));
  labels::RefreshAllSpaces(locals_, true);
  EXPECT_NE(text(lines("zr~LBL000002").at(0)), aText);
  EXPECT_EQ(text(lines("zr~LBL000003").at(0)), bText);
}

}  // namespace
}  // namespace arvena::testing
