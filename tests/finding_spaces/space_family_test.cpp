#include "macro/spaces/space_family.h"

#include <gtest/gtest.h>

#include <limits>

#include "macro/model/number_in_use.h"
#include "tests/finding_spaces/family_fixture.h"

namespace arvena::testing {
namespace {

using model::FindSpaceEntities;

const std::string kTag = "zr~ABCDEF001";

std::vector<lgl_addr> Addrs(const std::vector<entity>& list) {
  std::vector<lgl_addr> out;
  for (const entity& e : list) out.push_back(e.addr);
  return out;
}

bool SameList(const std::vector<lgl_addr>& a, const std::vector<lgl_addr>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameAddr(a[i], b[i])) return false;
  return true;
}

class Family : public FamilyTest {};

TEST_F(Family, MembersInSlotOrder) {
  entity s = space(rect(0, 0, 4000, 3000), "101", kTag, 2);
  // Added out of order: label 2, the further member, label 1, the companion.
  entity l2 = text({1000, 1000}, "Office", kTag, 2);
  entity further{};
  host().ent_init(&further, enttxt);
  further.u.txt.pnt = Point{900, 900, 0};
  further.u.txt.size = 50;
  dcal::assign(further.u.txt.str, "x");
  ASSERT_TRUE(host().ent_add(&further));
  tagAttribute(further, kTag, atr_str, 0);
  entity l1 = text({1000, 1500}, "101", kTag, 1);
  entity comp = polyline(rect(-100, -100, 4100, 3100));
  tagAttribute(comp, kTag, atr_int, 0);
  // A member of another family and a tag value out of range are no members.
  text({500, 500}, "other", "zr~OTHER0001", 1);
  entity stray = text({600, 600}, "stray", kTag, 7);

  std::string tag;
  std::vector<entity> list;
  ASSERT_TRUE(FindSpaceEntities(s, tag, list));
  EXPECT_EQ(tag, kTag);
  EXPECT_TRUE(SameList(Addrs(list), {s.addr, comp.addr, l1.addr, l2.addr, further.addr}));
  (void)stray;
}

// The label count is read from the drawing: a damaged one must not size anything. Every count
// finds the members that are there, each in its slot order.
TEST_F(Family, DamagedLabelCountFindsTheMembersThatAreThere) {
  const std::int32_t counts[] = {std::numeric_limits<std::int32_t>::max(), 1 << 30, -1,
                                 std::numeric_limits<std::int32_t>::min()};
  for (const std::int32_t count : counts) {
    SCOPED_TRACE(count);
    fresh();
    entity s = space(rect(0, 0, 4000, 3000), "101", kTag, count);
    entity l1 = text({1000, 1500}, "101", kTag, 1);
    entity l2 = text({1000, 1000}, "Office", kTag, 2);
    entity comp = polyline(rect(-100, -100, 4100, 3100));
    tagAttribute(comp, kTag, atr_int, 0);
    std::string tag;
    std::vector<entity> list;
    ASSERT_TRUE(FindSpaceEntities(s, tag, list));
    if (count < 0)  // a negative count is no family
      EXPECT_TRUE(SameList(Addrs(list), {s.addr}));
    else
      EXPECT_TRUE(SameList(Addrs(list), {s.addr, comp.addr, l1.addr, l2.addr}));
  }
}

TEST_F(Family, NotASpaceOrNoOwnTagAttribute) {
  entity plain = polyline(rect(0, 0, 10, 10));
  std::string tag = "x";
  std::vector<entity> list(3);
  EXPECT_FALSE(FindSpaceEntities(plain, tag, list));
  EXPECT_TRUE(list.empty());

  entity s = space(rect(0, 0, 4000, 3000), "1", kTag, 1);
  text({1000, 1000}, "1", kTag, 1);
  attrib own{};
  ASSERT_TRUE(model::FindTagAttribute(s, kTag, own));
  ASSERT_TRUE(host().atr_delent(&s, &own));
  ASSERT_TRUE(FindSpaceEntities(s, tag, list));
  EXPECT_EQ(tag, kTag);
  EXPECT_TRUE(SameList(Addrs(list), {s.addr}));
}

// A label copied by hand next to another room: each room keeps the copy nearest to it.
TEST_F(Family, NearestCopyOfALabelWins) {
  entity s = space(rect(0, 0, 4000, 3000), "1", kTag, 1);
  entity far = text({9000, 1500}, "1", kTag, 1);
  entity near = text({1800, 1500}, "1", kTag, 1);
  entity farther = text({20000, 1500}, "1", kTag, 1);
  std::string tag;
  std::vector<entity> list;
  ASSERT_TRUE(FindSpaceEntities(s, tag, list));
  EXPECT_TRUE(SameList(Addrs(list), {s.addr, near.addr}));
  (void)far;
  (void)farther;
}

// Labels moved to another layer, even one that is off, are found by the later passes; a label
// in the space's group is preferred to a nearer one elsewhere.
TEST_F(Family, LabelsOnOtherLayersAndInTheGroup) {
  entity s = space(rect(0, 0, 4000, 3000), "1", kTag, 2);
  const lgl_addr walls = host().getlyrcurr();
  const lgl_addr hidden = newLayer("Labels");
  host().lyr_set(hidden);
  entity l1 = text({2000, 1500}, "1", kTag, 1);
  host().lyr_set(walls);
  host().lyr_seton(hidden, false, false);
  entity l2 = text({2000, 1200}, "Office", kTag, 2);
  std::string tag;
  std::vector<entity> list;
  ASSERT_TRUE(FindSpaceEntities(s, tag, list));
  EXPECT_TRUE(SameList(Addrs(list), {s.addr, l1.addr, l2.addr}));

  // Label 1 of the group beats a nearer label 1 on the space's layer.
  fresh();
  s = space(rect(0, 0, 4000, 3000), "1", kTag, 1);
  entity grouped = text({30000, 30000}, "1", kTag, 1);
  host().ent_relink(&grouped, s.addr);
  host().stopgroup();
  entity loose = text({2000, 1500}, "1", kTag, 1);
  ASSERT_TRUE(FindSpaceEntities(s, tag, list));
  EXPECT_TRUE(SameList(Addrs(list), {s.addr, grouped.addr}));
  (void)loose;
}

TEST_F(Family, NumberInUseFindsOtherSpacesOnly) {
  entity a = space(rect(0, 0, 100, 100), "A1", "zr~AAAAAA001", 0);
  entity b = space(rect(200, 0, 300, 100), "A1", "zr~AAAAAA002", 0);
  entity c = space(rect(400, 0, 500, 100), "B-7", "zr~AAAAAA003", 0);
  const lgl_addr elsewhere = newLayer("Other");
  host().lyr_set(elsewhere);
  host().lyr_seton(elsewhere, false, false);
  entity d = space(rect(600, 0, 700, 100), "Z9", "zr~AAAAAA004", 0);
  struct Case {
    const char* number;
    lgl_addr ignore;
    bool inUse;
  };
  const Case cases[] = {
      {"A1", a.addr, true},    {"A1", b.addr, true},   {"B-7", c.addr, false},
      {"B-7", a.addr, true},   {"b-7", a.addr, false}, {"B-", a.addr, false},
      {"B-77", a.addr, false}, {"Z9", a.addr, true},   {"", a.addr, false},
  };
  for (const Case& k : cases) {
    entity scratch{};
    EXPECT_EQ(model::NumberInUse(k.number, k.ignore, scratch), k.inUse) << k.number;
  }
  (void)d;
}

TEST_F(Family, CompanionNearestTheCentroidIsRebuilt) {
  const double t = 200;
  entity s = space(rect(0, 0, 4000, 3000), "1", kTag, 0, true, t);
  entity comp = polyline(rect(-500, -500, 4500, 3500));
  tagAttribute(comp, kTag, atr_int, 0);
  entity farComp = polyline(rect(20000, 0, 24000, 3000));
  tagAttribute(farComp, kTag, atr_int, 0);
  // The space grows to 5000 wide: its companion follows half a wall outside it.
  pvrec v{};
  lgl_addr at = s.u.pln.frstvert;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(host().polyvert_get(&v, at, s.u.pln.frstvert));
    if (v.pnt.x > 0) {
      v.pnt.x = 5000;
      host().polyvert_update(&v);
    }
    at = v.next;
  }
  ASSERT_TRUE(host().ent_get(&s, s.addr));
  ASSERT_TRUE(model::RefreshCompanion(s));
  ASSERT_TRUE(host().ent_get(&comp, comp.addr));
  const double area = std::abs(host().pline_area(comp.u.pln.frstvert, comp.u.pln.lastvert));
  EXPECT_NEAR(area, (5000 + t) * (3000 + t), 1e-3);
  ASSERT_TRUE(host().ent_get(&farComp, farComp.addr));
  EXPECT_NEAR(std::abs(host().pline_area(farComp.u.pln.frstvert, farComp.u.pln.lastvert)),
              4000.0 * 3000.0, 1e-3);

  // A centre-line space keeps its companion as it is.
  fresh();
  entity centre = space(rect(0, 0, 4000, 3000), "2", kTag, 0, false, t);
  entity c2 = polyline(rect(100, 100, 3900, 2900));
  tagAttribute(c2, kTag, atr_int, 0);
  EXPECT_FALSE(model::RefreshCompanion(centre));
  ASSERT_TRUE(host().ent_get(&c2, c2.addr));
  EXPECT_NEAR(std::abs(host().pline_area(c2.u.pln.frstvert, c2.u.pln.lastvert)), 3800.0 * 2800.0,
              1e-3);
}

}  // namespace
}  // namespace arvena::testing
