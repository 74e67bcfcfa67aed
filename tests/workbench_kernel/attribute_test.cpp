// Attributes on entities, layers and the drawing: every kind keeps its value byte for byte,
// renames and kind changes by atr_update, walking, deleting, and names cut to 12 bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"

namespace arvena::testing {
namespace {

using AttributeTest = HostTest;

// One attribute of each kind with a value that uses all of its bytes.
std::vector<attrib> everyKind() {
  std::vector<attrib> out;
  attrib a;
  atr_init(&a, atr_int);
  a.name = name12("I");
  a.v.int_val = -123456789;
  out.push_back(a);
  atr_init(&a, atr_rl);
  a.name = name12("R");
  a.v.rl_val = 3.0e-300;
  out.push_back(a);
  atr_init(&a, atr_str);
  a.name = name12("S");
  dcal::assign(a.v.str_val, "Büro 1.07 – Nord");
  out.push_back(a);
  atr_init(&a, atr_dis);
  a.name = name12("D");
  a.v.dis_val = 144.5;
  out.push_back(a);
  atr_init(&a, atr_ang);
  a.name = name12("A");
  a.v.ang_val = -1.25;
  out.push_back(a);
  atr_init(&a, atr_pnt);
  a.name = name12("P");
  a.v.pnt_val = Point{1.5, -2.5, 1e9};
  out.push_back(a);
  atr_init(&a, atr_str255);
  a.name = name12("zrArvenaPln");
  for (int i = 0; i < 256; ++i) a.v.long_val[i] = static_cast<uint8_t>(255 - i);
  out.push_back(a);
  return out;
}

bool sameValue(const attrib& a, const attrib& b) {
  std::size_t n = 0;
  switch (a.atrtype) {
    case atr_int:
      n = 4;
      break;
    case atr_str:
      n = sizeof(str80);
      break;
    case atr_pnt:
      n = sizeof(Point);
      break;
    case atr_str255:
      n = 256;
      break;
    default:
      n = 8;
  }
  return a.atrtype == b.atrtype && std::memcmp(&a.v, &b.v, n) == 0;
}

TEST_F(AttributeTest, EveryKindRoundTripsOnEveryOwner) {
  entity e = addLine(0, 0, 1, 1);
  const lgl_addr lyr = getlyrcurr();
  struct Owner {
    const char* what;
    std::function<bool(attrib*)> add;
    std::function<bool(const str12*, attrib*)> find;
  };
  const std::vector<Owner> owners = {
      {"entity", [&](attrib* a) { return atr_add2ent(&e, a) != 0; },
       [&](const str12* n, attrib* a) { return atr_entfind(&e, n, a) != 0; }},
      {"layer", [&](attrib* a) { return atr_add2lyr(lyr, a) != 0; },
       [&](const str12* n, attrib* a) { return atr_lyrfind(lyr, n, a) != 0; }},
      {"drawing", [&](attrib* a) { return atr_add2sys(a) != 0; },
       [&](const str12* n, attrib* a) { return atr_sysfind(n, a) != 0; }},
  };
  for (const Owner& o : owners) {
    for (attrib a : everyKind()) {
      ASSERT_TRUE(o.add(&a)) << o.what << " kind " << a.atrtype;
      EXPECT_FALSE(isnil(a.addr));
      attrib found;
      ASSERT_TRUE(o.find(&a.name, &found)) << o.what << " kind " << a.atrtype;
      EXPECT_TRUE(addr_equal(found.addr, a.addr));
      EXPECT_TRUE(sameValue(found, a)) << o.what << " kind " << a.atrtype;
      attrib byAddr;
      ASSERT_TRUE(atr_get(&byAddr, a.addr));
      EXPECT_TRUE(sameValue(byAddr, a));
    }
  }
}

TEST_F(AttributeTest, WalkingListsAttributesInOrder) {
  entity e = addLine(0, 0, 1, 1);
  const std::vector<std::string> names = {"zr~b", "zr~a", "zr~c"};
  for (const auto& n : names) {
    attrib a = intAttribute(n, 1);
    ASSERT_TRUE(atr_add2ent(&e, &a));
  }
  std::vector<std::string> seen;
  for (lgl_addr at = atr_entfirst(&e); !isnil(at);) {
    attrib a;
    ASSERT_TRUE(atr_get(&a, at));
    seen.push_back(dcal::str(a.name));
    at = atr_next(&a);
  }
  EXPECT_EQ(seen, names);
  EXPECT_TRUE(isnil(atr_sysfirst()));
}

TEST_F(AttributeTest, UpdateRenamesAndChangesKind) {
  entity e = addRectangle(0, 0, 10, 10);
  attrib fill;
  InitSolidFillAttribute(&fill, 42, true, 300);
  ASSERT_TRUE(atr_add2ent(&e, &fill));
  dcal_fill rec;
  std::memcpy(&rec, fill.v.long_val, sizeof rec);
  EXPECT_EQ(dcal::str(fill.name), "DC_FILL");
  EXPECT_EQ(fill.atrtype, atr_str255);
  EXPECT_EQ(rec.len, 255);
  EXPECT_EQ(rec.magic, 'F');
  EXPECT_EQ(rec.outline, 1);
  EXPECT_EQ(rec.opacity, 255) << "opacity is kept within 0..255";
  EXPECT_EQ(rec.color, 42);

  fill.name = name12("ZR_FILL");
  ASSERT_TRUE(atr_update(&fill));
  const str12 dc = name12("DC_FILL"), zr = name12("ZR_FILL");
  attrib found;
  EXPECT_FALSE(atr_entfind(&e, &dc, &found));
  ASSERT_TRUE(atr_entfind(&e, &zr, &found));
  EXPECT_EQ(std::memcmp(found.v.long_val, fill.v.long_val, 256), 0);
  // The scan index follows the rename.
  mode_type m;
  mode_init(&m);
  mode_atr(&m, &zr);
  EXPECT_EQ(ids(scanAll(m)), std::vector<int32_t>{e.addr.ofs});
  mode_init(&m);
  mode_atr(&m, &dc);
  EXPECT_TRUE(scanAll(m).empty());

  found.atrtype = atr_int;
  found.v.int_val = 7;
  ASSERT_TRUE(atr_update(&found));
  attrib again;
  ASSERT_TRUE(atr_get(&again, found.addr));
  EXPECT_EQ(again.atrtype, atr_int);
  EXPECT_EQ(again.v.int_val, 7);
}

TEST_F(AttributeTest, DeletingSystemAttributes) {
  attrib a = intAttribute("QvzrSetting", 5);
  ASSERT_TRUE(atr_add2sys(&a));
  attrib b = intAttribute("QvzrOther", 6);
  ASSERT_TRUE(atr_add2sys(&b));
  ASSERT_TRUE(atr_delsys(&a));
  EXPECT_FALSE(atr_delsys(&a)) << "already gone";
  attrib found;
  EXPECT_FALSE(atr_get(&found, a.addr));
  EXPECT_TRUE(addr_equal(atr_sysfirst(), b.addr));
}

TEST_F(AttributeTest, NamesAreCutToTwelveBytes) {
  entity e = addLine(0, 0, 1, 1);
  attrib a = intAttribute("ABCDEFGHIJKL", 1);
  a.name.len = 13;  // one more than fits: the thirteenth byte would lie in the padding
  ASSERT_TRUE(atr_add2ent(&e, &a));
  EXPECT_EQ(a.name.len, 12);
  const str12 twelve = name12("ABCDEFGHIJKL");
  attrib found;
  EXPECT_TRUE(atr_entfind(&e, &twelve, &found));
}

TEST_F(AttributeTest, BadInputFailsWithoutChange) {
  entity e = addLine(0, 0, 1, 1);
  attrib a = intAttribute("X", 1);
  attrib unnamed = intAttribute("", 1);
  attrib badKind = intAttribute("K", 1);
  badKind.atrtype = 6;
  entity ghost = e;
  ghost.addr.ofs += 1000;
  entity nilEntity = e;
  setnil(&nilEntity.addr);
  const lgl_addr vertexAsLayer = lgl_addr{2, getlyrcurr().ofs};

  EXPECT_FALSE(atr_add2ent(&e, &unnamed));
  EXPECT_FALSE(atr_add2ent(&e, &badKind));
  EXPECT_FALSE(atr_add2ent(&ghost, &a));
  EXPECT_FALSE(atr_add2ent(&nilEntity, &a));
  EXPECT_FALSE(atr_add2lyr(vertexAsLayer, &a));
  EXPECT_FALSE(atr_add2ent(nullptr, &a));
  EXPECT_TRUE(isnil(atr_entfirst(&e)));

  ASSERT_TRUE(atr_add2ent(&e, &a));
  attrib stale = a;
  stale.addr.ofs += 77;
  EXPECT_FALSE(atr_update(&stale));
  EXPECT_FALSE(atr_get(&stale, stale.addr));
  attrib onOther = a;
  entity other = addLine(5, 5, 6, 6);
  EXPECT_FALSE(atr_delent(&other, &onOther)) << "not that entity's attribute";
  EXPECT_FALSE(atr_delsys(&onOther)) << "not a drawing attribute";
  a.atrtype = 99;
  EXPECT_FALSE(atr_update(&a));
  attrib kept;
  ASSERT_TRUE(atr_get(&kept, a.addr));
  EXPECT_EQ(kept.atrtype, atr_int);
  // Attributes go with their entity.
  ASSERT_TRUE(ent_del(&e));
  EXPECT_FALSE(atr_get(&kept, a.addr));
}

}  // namespace
}  // namespace arvena::testing
