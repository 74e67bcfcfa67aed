#include "macro/spaces/turn_space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "macro/geometry/entity_in_outline.h"
#include "tests/finding_spaces/family_fixture.h"

namespace arvena::testing {
namespace {

const std::string kTag = "zr~ABCDEF001";
constexpr double kPi = std::numbers::pi;

// Labels of one text each: the midpoint is the middle of the text box, the angle the text's.
model::LabelGeometry TextLabels(entity& label) {
  model::LabelGeometry g;
  g.midpoint = [&label](entity&) {
    entity t{};
    host().ent_get(&t, label.addr);
    Point box[4];
    host().txtbox(&t, box);
    return Point{(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2, 0};
  };
  g.angle = [](std::vector<entity>& labels) { return labels.front().u.txt.ang; };
  return g;
}

class Turn : public FamilyTest {
 protected:
  entity centredText(XY at, const std::string& s) {
    entity t = text(at, s, kTag, 1);
    t.u.txt.just = just_mid_center;
    host().ent_update(&t);
    return t;
  }
};

TEST_F(Turn, RecordKeepsItsMeasuresAndTakesTheNewCentroid) {
  entity s = space(rect(0, 0, 4000, 3000), "1", kTag, 0);
  model::StandardAtr before{};
  ASSERT_TRUE(model::ReadSpaceAtr(s, before));
  before.area = 12e6;
  before.hdim = 4000;
  before.vdim = 3000;
  ASSERT_TRUE(model::WriteSpaceAtr(s, before));
  model::LabelGeometry none;
  ASSERT_TRUE(model::TurnSpace(s, Point{0, 0, 0}, kPi / 2, true, none));
  model::StandardAtr after{};
  ASSERT_TRUE(host().ent_get(&s, s.addr));
  ASSERT_TRUE(model::ReadSpaceAtr(s, after));
  EXPECT_NEAR(after.centroid_x, -1500, 1e-6);
  EXPECT_NEAR(after.centroid_y, 2000, 1e-6);
  EXPECT_EQ(after.area, before.area);
  EXPECT_EQ(after.hdim, before.hdim);
  EXPECT_EQ(after.vdim, before.vdim);
  EXPECT_NEAR(std::abs(host().pline_area(s.u.pln.frstvert, s.u.pln.lastvert)), 12e6, 1e-3);
}

// A long narrow room with a horizontal label turned a quarter: the label moves with the room; it
// no longer fits lying across the room, so it is stood up along it when that fits, and otherwise
// stays horizontal.
TEST_F(Turn, LabelMovesAndTurnsOnlyWhenItFitsThatWay) {
  struct Case {
    std::string text;
    bool turned;
  };
  // 10000 long, 400 wide; text 100 high: a word wider than the room fits upright; a text longer
  // than the room does not fit either way.
  for (const Case& c : {Case{"Corridor North Wing", true}, Case{std::string(200, 'W'), false}}) {
    fresh();
    entity s = space(rect(0, 0, 10000, 400), "1", kTag, 1);
    entity label = centredText({5000, 200}, c.text);
    entity comp = polyline(rect(-100, -100, 10100, 500));
    tagAttribute(comp, kTag, atr_int, 0);
    ASSERT_TRUE(host().ent_get(&label, label.addr));
    const model::LabelGeometry g = TextLabels(label);
    ASSERT_TRUE(model::TurnSpace(s, Point{0, 0, 0}, kPi / 2, false, g));
    ASSERT_TRUE(host().ent_get(&label, label.addr));
    ASSERT_TRUE(host().ent_get(&s, s.addr));
    // The label's middle went where the turn takes the old middle: (-200, 5000).
    Point box[4];
    host().txtbox(&label, box);
    EXPECT_NEAR((box[0].x + box[2].x) / 2, -200, 1e-3) << c.text.size();
    EXPECT_NEAR((box[0].y + box[2].y) / 2, 5000, 1e-3) << c.text.size();
    const double expectedAngle = c.turned ? kPi / 2 : 0;
    EXPECT_NEAR(std::remainder(label.u.txt.ang - expectedAngle, 2 * kPi), 0, 1e-9) << c.text.size();
    if (c.turned) {
      EXPECT_TRUE(geometry::EntityInPln(label, s));
    }
    // The companion turned with the space.
    ASSERT_TRUE(host().ent_get(&comp, comp.addr));
    Point lo{}, hi{};
    host().ent_extent(&comp, &lo, &hi);
    EXPECT_NEAR(lo.x, -500, 1e-6);
    EXPECT_NEAR(hi.y, 10100, 1e-6);
  }
}

}  // namespace
}  // namespace arvena::testing
