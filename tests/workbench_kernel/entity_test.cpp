// Entities: records round trip, copies with and without attributes, moving and turning
// (polyline vertices included), extents, groups, the screen, and addresses that are nil, stale or
// of the wrong kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"
#include "workbench/drawing/document.h"

namespace arvena::testing {
namespace {

using EntityTest = HostTest;

TEST_F(EntityTest, InitTakesTheHostDefaults) {
  savevar* sv = PGSavevar();
  sv->txtsize = 77;
  sv->color = 5;
  wb::document().setZ(10, 250);
  entity t;
  ent_init(&t, enttxt);
  EXPECT_EQ(t.u.txt.size, 77);
  EXPECT_EQ(t.color, 5);
  EXPECT_TRUE(addr_equal(t.lyr, getlyrcurr()));
  EXPECT_TRUE(isnil(t.addr));
  entity p;
  ent_init(&p, entpln);
  EXPECT_EQ(p.u.pln.base, 10);
  EXPECT_EQ(p.u.pln.hite, 250);
  EXPECT_EQ(zbase(), 10);
  EXPECT_EQ(zhite(), 250);
}

TEST_F(EntityTest, EveryTypeRoundTrips) {
  std::vector<entity> made;
  for (int type : {entlin, entarc, entcrc, enttxt, entdim, entbsp, entply, entslb, entpln}) {
    entity e;
    ent_init(&e, type);
    e.color = 3;
    e.knockout = knock_entity;
    switch (type) {
      case entlin:
        e.u.lin.pt2 = Point{5, 6, 7};
        break;
      case entarc:
      case entcrc:
        e.u.arc.cent = Point{1, 2, 0};
        e.u.arc.rad = 9;
        e.u.arc.bang = 0.5;
        e.u.arc.eang = 2.0;
        break;
      case enttxt:
        dcal::assign(e.u.txt.str, "{nbr} Küche");
        e.u.txt.ttf_flags = ttf_bold | ttf_truetype;
        e.u.txt.just = just_mid_center;
        break;
      case entdim:
        e.u.dim.pt2 = Point{100, 0, 0};
        e.u.dim.txtpnt = Point{50, 10, 0};
        break;
      case entbsp:
        e.u.bsp.npnt = 3;
        e.u.bsp.pnt[1] = Point{10, 10, 0};
        e.u.bsp.pnt[2] = Point{20, 0, 0};
        break;
      case entply:
      case entslb:
        e.u.ply.npnt = 3;
        e.u.ply.pnt[1] = Point{10, 0, 0};
        e.u.ply.pnt[2] = Point{10, 10, 0};
        e.u.ply.offset = Point{0, 0, 30};
        break;
      default:
        break;
    }
    entity before = e;
    ASSERT_TRUE(ent_add(&e)) << type;
    entity back;
    ASSERT_TRUE(ent_get(&back, e.addr)) << type;
    before.addr = e.addr;
    EXPECT_EQ(std::memcmp(&back, &before, sizeof back), 0) << "type " << type;
  }
}

TEST_F(EntityTest, UpdateAndDelete) {
  entity e = addLine(0, 0, 10, 0);
  e.u.lin.pt2.x = 20;
  e.color = 9;
  ASSERT_TRUE(ent_update(&e));
  entity back;
  ASSERT_TRUE(ent_get(&back, e.addr));
  EXPECT_EQ(back.u.lin.pt2.x, 20);
  EXPECT_EQ(back.color, 9);
  const lgl_addr addr = e.addr;
  ASSERT_TRUE(ent_del(&e));
  EXPECT_FALSE(ent_get(&back, addr));
  e.addr = addr;
  EXPECT_FALSE(ent_update(&e)) << "a deleted entity is not brought back";
  EXPECT_FALSE(ent_del(&e));
}

TEST_F(EntityTest, BadAddressesAndRecordsFail) {
  entity line = addLine(0, 0, 10, 0);
  entity e;
  struct Case {
    const char* what;
    lgl_addr addr;
  };
  const std::vector<Case> bad = {
      {"nil", lgl_addr{0, 0}},
      {"never used", lgl_addr{1, 12345}},
      {"a layer's address", getlyrcurr()},
      {"negative", lgl_addr{1, -line.addr.ofs}},
      {"vertex page", lgl_addr{2, line.addr.ofs}},
  };
  for (const Case& c : bad) {
    EXPECT_FALSE(ent_get(&e, c.addr)) << c.what;
    entity probe = line;
    probe.addr = c.addr;
    EXPECT_FALSE(ent_update(&probe)) << c.what;
    EXPECT_FALSE(ent_del(&probe)) << c.what;
  }
  entity wrongType = line;
  wrongType.enttype = enttxt;
  EXPECT_FALSE(ent_update(&wrongType)) << "the type of an entity does not change";
  entity unknown;
  ent_init(&unknown, 99);
  EXPECT_FALSE(ent_add(&unknown));
  entity noLayer;
  ent_init(&noLayer, entlin);
  noLayer.lyr = lgl_addr{4, 999};
  EXPECT_FALSE(ent_add(&noLayer));
  entity badChain;
  ent_init(&badChain, entpln);
  badChain.u.pln.frstvert = lgl_addr{2, 424242};
  EXPECT_FALSE(ent_add(&badChain));
  EXPECT_FALSE(ent_get(nullptr, line.addr));
  EXPECT_FALSE(ent_add(nullptr));
  ASSERT_TRUE(ent_get(&e, line.addr)) << "the drawing is unharmed";
  EXPECT_EQ(e.u.lin.pt2.x, 10);
}

TEST_F(EntityTest, CopiesWithAndWithoutAttributes) {
  entity src = addRectangle(0, 0, 10, 10);
  attrib a = intAttribute("zr~Tag", 4);
  ASSERT_TRUE(atr_add2ent(&src, &a));
  str255 n = name255("Copies");
  lgl_addr other;
  ASSERT_TRUE(lyr_create(&n, &other));
  lyr_set(other);
  struct Case {
    bool tocurr, withatrs;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    entity dst;
    ASSERT_TRUE(ent_copy(&src, &dst, c.tocurr, c.withatrs));
    EXPECT_NE(dst.addr.ofs, src.addr.ofs);
    EXPECT_TRUE(addr_equal(dst.lyr, c.tocurr ? other : src.lyr));
    const auto sv = walkChain(src);
    const auto dv = walkChain(dst);
    ASSERT_EQ(dv.size(), sv.size());
    for (std::size_t i = 0; i < dv.size(); ++i) {
      EXPECT_NE(dv[i].addr.ofs, sv[i].addr.ofs) << "the copy has vertices of its own";
      EXPECT_EQ(dv[i].pnt.x, sv[i].pnt.x);
      EXPECT_EQ(dv[i].pnt.y, sv[i].pnt.y);
    }
    const str12 tag = name12("zr~Tag");
    attrib found;
    EXPECT_EQ(atr_entfind(&dst, &tag, &found) != 0, c.withatrs);
    if (c.withatrs) {
      EXPECT_EQ(found.v.int_val, 4);
      EXPECT_NE(found.addr.ofs, a.addr.ofs);
      // Renaming the copy's attribute leaves the original's alone.
      found.name = name12("zr~New");
      ASSERT_TRUE(atr_update(&found));
      attrib orig;
      EXPECT_TRUE(atr_entfind(&src, &tag, &orig));
    }
  }
}

TEST_F(EntityTest, MoveAndTurnAPolylineAndAText) {
  entity pl = addRectangle(0, 0, 100, 50);
  ent_move(&pl, 10, 20, 0);
  const Point centre{10, 20, 0};
  ent_rotate(&pl, &centre, std::numbers::pi / 2);
  ASSERT_TRUE(ent_update(&pl));
  Point lo{}, hi{};
  ent_extent(&pl, &lo, &hi);
  EXPECT_NEAR(lo.x, -40, 1e-9);
  EXPECT_NEAR(hi.x, 10, 1e-9);
  EXPECT_NEAR(lo.y, 20, 1e-9);
  EXPECT_NEAR(hi.y, 120, 1e-9);

  // A text turned in memory only: the stored one stays as it was.
  entity t = addText(0, 0, "AB", 10);
  entity turned = t;
  const Point origin{0, 0, 0};
  ent_rotate(&turned, &origin, std::numbers::pi / 2);
  Point corners[4];
  txtbox(&turned, corners);
  EXPECT_NEAR(corners[1].x, 0, 1e-9) << "the baseline now runs up the y axis";
  EXPECT_GT(corners[1].y, 0);
  entity stored;
  ASSERT_TRUE(ent_get(&stored, t.addr));
  EXPECT_EQ(stored.u.txt.ang, 0);
}

TEST_F(EntityTest, ArcExtentsFollowTheSweep) {
  entity a;
  ent_init(&a, entarc);
  a.u.arc.cent = Point{0, 0, 0};
  a.u.arc.rad = 10;
  a.u.arc.bang = -std::numbers::pi / 4;
  a.u.arc.eang = std::numbers::pi / 4;
  Point lo{}, hi{};
  ent_extent(&a, &lo, &hi);
  EXPECT_NEAR(hi.x, 10, 1e-9) << "passes through angle 0";
  EXPECT_NEAR(lo.x, 10 * std::cos(std::numbers::pi / 4), 1e-9);
  EXPECT_NEAR(hi.y, 10 * std::sin(std::numbers::pi / 4), 1e-9);
}

TEST_F(EntityTest, EraseAndDrawTrackTheScreen) {
  entity e = addLine(0, 0, 10, 0);
  auto& display = wb::document().display();
  ent_draw(&e, 0);
  EXPECT_TRUE(display.isErased(e.addr.ofs));
  ent_draw(&e, 1);
  EXPECT_FALSE(display.isErased(e.addr.ofs));
  entity label;
  ent_init(&label, enttxt);
  dcal::assign(label.u.txt.str, "12.5 m");
  ent_draw_dl(&label, 1, true);
  ent_draw_dl(&e, 1, false);
  EXPECT_EQ(display.items().size(), 2u);
  ent_draw_dl(&e, 0, false);
  ASSERT_EQ(display.items().size(), 1u);
  EXPECT_EQ(dcal::str(display.items()[0].ent.u.txt.str), "12.5 m");
  display.clearTemporary();
  EXPECT_TRUE(display.items().empty());
}

TEST_F(EntityTest, StopgroupStartsANewGroup) {
  stopgroup();
  entity a = addLine(0, 0, 1, 0);
  entity b = addLine(0, 1, 1, 1);
  stopgroup();
  entity c = addLine(0, 2, 1, 2);
  auto& doc = wb::document();
  EXPECT_EQ(doc.groupOf(a.addr), doc.groupOf(b.addr));
  EXPECT_NE(doc.groupOf(a.addr), doc.groupOf(c.addr));
  entity copy;
  ASSERT_TRUE(ent_copy(&a, &copy, false, false));
  EXPECT_EQ(doc.groupOf(copy.addr), doc.groupOf(c.addr)) << "a copy joins the open group";
}

}  // namespace
}  // namespace arvena::testing
