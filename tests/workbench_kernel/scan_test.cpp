// Scans: layer scopes, type and attribute filters, marks with mode_ignore, box, group and
// selection-set scopes, and the pick radius of ent_near.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {
namespace {

class ScanTest : public HostTest {
 protected:
  // Three layers: the current one, another that is on, and one that is off; a line on each.
  void SetUp() override {
    HostTest::SetUp();
    cur_ = getlyrcurr();
    str255 n = name255("Walls");
    ASSERT_TRUE(lyr_create(&n, &on_));
    n = name255("Hidden");
    ASSERT_TRUE(lyr_create(&n, &off_));
    lyr_seton(off_, false, false);
    onCur_ = addLine(0, 0, 10, 0);
    lyr_set(on_);
    onOther_ = addLine(0, 100, 10, 100);
    lyr_set(off_);
    onOff_ = addLine(0, 200, 10, 200);
    lyr_set(cur_);
  }

  lgl_addr cur_{}, on_{}, off_{};
  entity onCur_{}, onOther_{}, onOff_{};
};

TEST_F(ScanTest, LayerScopesSelectTheirLayers) {
  struct Case {
    int scope;
    std::vector<int32_t> want;
  };
  const std::vector<Case> cases = {
      {0, {onCur_.addr.ofs}},
      {1, {onCur_.addr.ofs, onOther_.addr.ofs}},
      {2, {onCur_.addr.ofs, onOther_.addr.ofs, onOff_.addr.ofs}},
  };
  for (const Case& c : cases) {
    mode_type m;
    mode_init(&m);
    mode_lyr(&m, c.scope);
    EXPECT_EQ(ids(scanAll(m)), c.want) << "scope " << c.scope;
  }
  mode_type m;
  mode_init(&m);
  EXPECT_EQ(ids(scanAll(m)), (std::vector<int32_t>{onCur_.addr.ofs, onOther_.addr.ofs}))
      << "mode_init scans the layers that are on";
  mode_1lyr(&m, off_);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{onOff_.addr.ofs}) << "one layer, even when off";
}

TEST_F(ScanTest, ScratchLayersStayOutOfLayerScopes) {
  const lgl_addr scratch = lyr_init();
  lyr_set(scratch);
  const entity tmp = addLine(0, 0, 5, 5);
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 2);
  auto all = ids(scanAll(m));
  EXPECT_EQ(std::count(all.begin(), all.end(), tmp.addr.ofs), 0);
  mode_lyr(&m, 0);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{tmp.addr.ofs}) << "the current layer is scanned";
  lyr_set(cur_);
  lyr_term(scratch);
}

TEST_F(ScanTest, TypeFiltersAccumulate) {
  const entity text = addText(0, 0, "A");
  const entity pl = addRectangle(0, 0, 10, 10);
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 0);
  mode_enttype(&m, enttxt);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{text.addr.ofs});
  mode_enttype(&m, entpln);
  EXPECT_EQ(ids(scanAll(m)), (std::vector<int32_t>{text.addr.ofs, pl.addr.ofs}));
}

TEST_F(ScanTest, AttributeFilterIsCaseSensitiveAndCombinesWithScope) {
  entity a = addLine(0, 0, 1, 1);
  lyr_set(off_);
  entity b = addLine(0, 0, 1, 1);
  lyr_set(cur_);
  entity c = addLine(0, 0, 1, 1);
  attrib t = intAttribute("zr~Tag", 1);
  ASSERT_TRUE(atr_add2ent(&a, &t));
  t = intAttribute("zr~Tag", 2);
  ASSERT_TRUE(atr_add2ent(&b, &t));
  t = intAttribute("zr~TAG", 3);
  ASSERT_TRUE(atr_add2ent(&c, &t));
  const str12 name = name12("zr~Tag");
  mode_type m;
  mode_init(&m);
  mode_atr(&m, &name);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{a.addr.ofs}) << "layers that are on";
  mode_lyr(&m, 2);
  EXPECT_EQ(ids(scanAll(m)), (std::vector<int32_t>{a.addr.ofs, b.addr.ofs}));
  // Deleting the attribute takes the entity out of the scan.
  ASSERT_TRUE(atr_entfind(&a, &name, &t));
  ASSERT_TRUE(atr_delent(&a, &t));
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{b.addr.ofs});
}

TEST_F(ScanTest, MarkedEntitiesAreSkippedOnlyWithIgnore) {
  entity l2 = addLine(20, 0, 30, 0);
  ent_setunused(&l2, true);
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 0);
  EXPECT_EQ(scanAll(m).size(), 2u);
  mode_ignore(&m, true);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{onCur_.addr.ofs});
  ent_setunused(&l2, false);
  EXPECT_EQ(scanAll(m).size(), 2u);
}

TEST_F(ScanTest, NearestWithinThePickRadius) {
  savevar* sv = PGSavevar();
  sv->pickradius = 4;
  wb::View v;
  v.unitsPerPixel = 2.0;
  wb::document().setView(v);  // pick radius: 8 drawing units
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 2);
  struct Case {
    double x, y;
    int32_t want;  // 0: nothing found
  };
  const std::vector<Case> cases = {
      {5, 7.9, onCur_.addr.ofs},         {5, 8.1, 0},
      {5, 100 - 7.9, onOther_.addr.ofs}, {5, 50, 0},
      {-7.9, 0, onCur_.addr.ofs},        {5, 196, onOff_.addr.ofs},
  };
  for (const Case& c : cases) {
    entity e{};
    const bool found = ent_near(&e, c.x, c.y, &m, false);
    EXPECT_EQ(found, c.want != 0) << c.x << "," << c.y;
    if (found) {
      EXPECT_EQ(e.addr.ofs, c.want) << c.x << "," << c.y;
    }
  }
}

TEST_F(ScanTest, NearestPrefersTheCloserAndSkipsMarkedOnRequest) {
  PGSavevar()->pickradius = 10;
  entity near = addLine(0, 2, 10, 2);
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 0);
  entity e{};
  ASSERT_TRUE(ent_near(&e, 5, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, near.addr.ofs);
  // Collecting every candidate at a point: mark what was found and ask again.
  std::set<int32_t> seen;
  while (ent_near(&e, 5, 3, &m, true)) {
    ASSERT_TRUE(seen.insert(e.addr.ofs).second) << "a marked entity came back";
    ent_setunused(&e, true);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{near.addr.ofs, onCur_.addr.ofs}));
  // mode_ignore has the same effect as the last argument.
  mode_ignore(&m, true);
  EXPECT_FALSE(ent_near(&e, 5, 3, &m, false));
}

// A line turned onto the other diagonal of its box keeps its extent, so the spatial index is left
// as it was; the search asked again at the same place still measures the line where it is now.
TEST_F(ScanTest, NearestAskedAgainSeesALineTurnedWithinItsExtent) {
  PGSavevar()->pickradius = 10;
  entity diagonal = addLine(0, 4, 10, 14);
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 0);
  entity e{};
  for (int ask = 0; ask < 2; ++ask) {
    ASSERT_TRUE(ent_near(&e, 8, 3, &m, false));
    EXPECT_EQ(e.addr.ofs, onCur_.addr.ofs) << "3 units away against 6.4";
  }
  diagonal.u.lin.pt1 = Point{0, 14, 0};
  diagonal.u.lin.pt2 = Point{10, 4, 0};
  ASSERT_TRUE(ent_update(&diagonal));
  ASSERT_TRUE(ent_near(&e, 8, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, diagonal.addr.ofs) << "2.1 units away now";
}

// The same search asked again at the same place and radius sees every change to the drawing in
// between: a line added nearer, that line moved away, deleted, and a far line stretched nearer.
TEST_F(ScanTest, NearestAskedAgainSeesTheDrawingChange) {
  PGSavevar()->pickradius = 10;
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 0);
  entity e{};
  ASSERT_TRUE(ent_near(&e, 5, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, onCur_.addr.ofs);
  entity nearer = addLine(0, 2, 10, 2);
  ASSERT_TRUE(ent_near(&e, 5, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, nearer.addr.ofs);
  nearer.u.lin.pt1 = Point{0, 8, 0};
  nearer.u.lin.pt2 = Point{10, 8, 0};
  ASSERT_TRUE(ent_update(&nearer));
  ASSERT_TRUE(ent_near(&e, 5, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, onCur_.addr.ofs) << "the moved line is farther now";
  entity far = addLine(40, 3, 50, 3);
  ASSERT_TRUE(ent_near(&e, 5, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, onCur_.addr.ofs);
  far.u.lin.pt1 = Point{5, 3, 0};
  ASSERT_TRUE(ent_update(&far));
  ASSERT_TRUE(ent_near(&e, 5, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, far.addr.ofs) << "the stretched line passes through the point";
  ASSERT_TRUE(ent_del(&far));
  ASSERT_TRUE(ent_near(&e, 5, 3, &m, false));
  EXPECT_EQ(e.addr.ofs, onCur_.addr.ofs) << "a deleted line is not found";
}

// Collecting every candidate at one place (mark what was found, ask again) gives them nearest
// first; of two as near, the smaller extent first, then the later entity. From the second search
// at a place on, the candidates come from a ranking made once; the type filter, the marks and the
// last argument are still taken from each search.
TEST_F(ScanTest, NearestAskedAgainKeepsItsOrder) {
  PGSavevar()->pickradius = 50;
  wb::View v;
  v.unitsPerPixel = 1.0;
  wb::document().setView(v);
  const entity a = addLine(0, 2, 10, 2);     // 1 from the point
  const entity b1 = addLine(0, 5, 10, 5);    // 2, no extent area
  const entity b2 = addLine(5, 5, 15, 15);   // 2, a larger extent
  const entity c1 = addLine(0, 8, 10, 8);    // 5
  const entity c2 = addLine(10, 3, 10, 13);  // 5, as small as c1, added later
  addLine(0, 60, 10, 60);                    // beyond the radius
  const entity label = addText(8, 4, "A", 1);
  mode_type lines;
  mode_init(&lines);
  mode_lyr(&lines, 0);
  mode_enttype(&lines, entlin);
  std::vector<int32_t> order;
  entity e{};
  while (ent_near(&e, 5, 3, &lines, true)) {
    order.push_back(e.addr.ofs);
    ent_setunused(&e, true);
    ASSERT_LE(order.size(), 10u) << "a marked entity came back";
  }
  EXPECT_EQ(order, (std::vector<int32_t>{a.addr.ofs, b1.addr.ofs, b2.addr.ofs, onCur_.addr.ofs,
                                         c2.addr.ofs, c1.addr.ofs}));
  entity mark = b2;
  ent_setunused(&mark, false);
  ASSERT_TRUE(ent_near(&e, 5, 3, &lines, true));
  EXPECT_EQ(e.addr.ofs, b2.addr.ofs) << "a mark taken off between two searches";
  ASSERT_TRUE(ent_near(&e, 5, 3, &lines, false));
  EXPECT_EQ(e.addr.ofs, a.addr.ofs) << "marks are not looked at";
  mode_type texts;
  mode_init(&texts);
  mode_enttype(&texts, enttxt);
  ASSERT_TRUE(ent_near(&e, 5, 3, &texts, true));
  EXPECT_EQ(e.addr.ofs, label.addr.ofs) << "another type filter at the same place";
  for (const entity& l : {a, b1, c1, c2, onCur_}) {
    mark = l;
    ent_setunused(&mark, false);
  }
}

TEST_F(ScanTest, PointsInsideClosedOutlinesPickThemInnermostFirst) {
  PGSavevar()->pickradius = 1;
  const entity outer = addRectangle(0, 1000, 1000, 2000);
  const entity inner = addRectangle(400, 1400, 600, 1600);
  mode_type m;
  mode_init(&m);
  mode_enttype(&m, entpln);
  entity e{};
  ASSERT_TRUE(ent_near(&e, 500, 1500, &m, false));
  EXPECT_EQ(e.addr.ofs, inner.addr.ofs);
  ASSERT_TRUE(ent_near(&e, 200, 1200, &m, false));
  EXPECT_EQ(e.addr.ofs, outer.addr.ofs);
}

TEST_F(ScanTest, TextsArePickedInsideTheirBox) {
  PGSavevar()->pickradius = 1;
  const entity t = addText(5000, 5000, "Office", 200);
  Point corners[4];
  entity copy = t;
  txtbox(&copy, corners);
  mode_type m;
  mode_init(&m);
  entity e{};
  const double cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
  ASSERT_TRUE(ent_near(&e, cx, cy, &m, false));
  EXPECT_EQ(e.addr.ofs, t.addr.ofs);
  EXPECT_FALSE(ent_near(&e, corners[2].x + 100, cy, &m, false));
}

TEST_F(ScanTest, BadSetNumbersAreIgnored) {
  entity a = addLine(0, 0, 1, 0);
  for (int32_t set : {-1, 256, 100000}) {
    ssAdd(set, &a);
    mode_type m;
    mode_init(&m);
    mode_ss(&m, set);
    EXPECT_TRUE(scanAll(m).empty()) << set;
    ssClear(set);
  }
}

TEST_F(ScanTest, BoxScanTakesEntitiesWhollyInside) {
  const entity inside = addLine(1000, 1000, 1100, 1100);
  addLine(1050, 1050, 1300, 1050);  // crosses the border
  const Point c1{1200, 1200, 0}, c2{900, 900, 0};
  mode_type m;
  mode_init(&m);
  mode_box(&m, &c1, &c2);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{inside.addr.ofs});
  // Moving it out of the box takes it out of the scan.
  entity moved = inside;
  ent_move(&moved, 500, 0, 0);
  ASSERT_TRUE(ent_update(&moved));
  EXPECT_TRUE(scanAll(m).empty());
}

TEST_F(ScanTest, BoxScanFollowsPolylineVertexEdits) {
  entity pl = addRectangle(1000, 1000, 1100, 1100);
  const Point c1{900, 900, 0}, c2{1200, 1200, 0};
  mode_type m;
  mode_init(&m);
  mode_box(&m, &c1, &c2);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{pl.addr.ofs});
  pvrec v;
  ASSERT_TRUE(polyvert_get(&v, pl.u.pln.frstvert, pl.u.pln.frstvert));
  v.pnt.x = 5000;
  ASSERT_TRUE(polyvert_update(&v));
  EXPECT_TRUE(scanAll(m).empty()) << "the extent follows the vertex";
}

TEST_F(ScanTest, GroupScanFollowsStopgroupAndRelink) {
  stopgroup();
  entity a = addLine(0, 0, 1, 0);
  entity b = addLine(0, 1, 1, 1);
  stopgroup();
  entity c = addLine(0, 2, 1, 2);
  entity d = addLine(0, 3, 1, 3);
  stopgroup();
  mode_type m;
  mode_init(&m);
  mode_group(&m, &a);
  EXPECT_EQ(ids(scanAll(m)), (std::vector<int32_t>{a.addr.ofs, b.addr.ofs}));
  ent_relink(&c, a.addr);
  mode_init(&m);
  mode_group(&m, &a);
  EXPECT_EQ(ids(scanAll(m)), (std::vector<int32_t>{a.addr.ofs, b.addr.ofs, c.addr.ofs, d.addr.ofs}))
      << "the two groups became one";
}

TEST_F(ScanTest, SelectionSetsAndHighlighting) {
  entity a = addLine(0, 0, 1, 0);
  entity b = addLine(0, 1, 1, 1);
  ssClear(10);
  ssAdd(10, &a);
  hi_lite(true, &b, true, true);
  mode_type m;
  mode_init(&m);
  mode_ss(&m, 10);
  EXPECT_EQ(ids(scanAll(m)), (std::vector<int32_t>{a.addr.ofs, b.addr.ofs}));
  EXPECT_TRUE(wb::document().display().isHighlighted(b.addr.ofs));
  unhilite_all(false, true, false);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{a.addr.ofs})
      << "highlighting leaves the set with unhilite_all";
  EXPECT_FALSE(wb::document().display().isHighlighted(b.addr.ofs));
  ASSERT_TRUE(ent_del(&a));
  EXPECT_TRUE(scanAll(m).empty());
  ssAdd(3, &b);
  mode_ss(&m, 3);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{b.addr.ofs});
  ssClear(3);
  EXPECT_TRUE(scanAll(m).empty());
}

TEST_F(ScanTest, DeletingWhileScanningKeepsTheWalkGoing) {
  for (int i = 0; i < 5; ++i) addLine(i, 10, i + 1, 10);
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 0);
  int visited = 0;
  for (lgl_addr a = ent_first(&m); !isnil(a);) {
    entity e;
    ASSERT_TRUE(ent_get(&e, a));
    a = ent_next(a, &m);
    ASSERT_TRUE(ent_del(&e));
    ++visited;
  }
  EXPECT_EQ(visited, 6);
  EXPECT_TRUE(scanAll(m).empty());
}

TEST_F(ScanTest, UninitialisedModeScansNothing) {
  mode_type m;
  std::memset(&m, 0xAB, sizeof m);
  EXPECT_TRUE(isnil(ent_first(&m)));
  entity e{};
  EXPECT_FALSE(ent_near(&e, 0, 0, &m, false));
}

}  // namespace
}  // namespace arvena::testing
