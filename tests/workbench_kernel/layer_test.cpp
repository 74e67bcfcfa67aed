// Layers: creation, lookup without regard to case, the record's fields, walking, and the scratch
// layers that operations make and discard.
#include <gtest/gtest.h>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"

namespace arvena::testing {
namespace {

using LayerTest = HostTest;

// Follows lyr_first and lyr_next until the nil address, so the names come out in walk order; the
// tests compare the whole vector and so check the sequence as well as which layers are listed.
std::vector<std::string> layerNames() {
  std::vector<std::string> out;
  for (lgl_addr a = lyr_first(); !isnil(a); a = lyr_next(a)) {
    str255 n;
    getLongLayerName(a, &n);
    out.push_back(dcal::str(n));
  }
  return out;
}

TEST_F(LayerTest, CreateFindAndWalk) {
  const str255 walls = name255("Wände Erdgeschoss");
  lgl_addr a, found;
  ASSERT_TRUE(lyr_create(&walls, &a));
  struct Case {
    const char* name;
    bool found;
  };
  // Matching ignores case for the umlaut too, not just for ASCII letters, and needs the whole
  // name: the leading part "Wände" finds nothing.
  for (const Case& c : {Case{"Wände Erdgeschoss", true}, Case{"WÄNDE ERDGESCHOSS", true},
                        Case{"wände erdgeschoss", true}, Case{"Wände", false}, Case{"", false}}) {
    const str255 n = name255(c.name);
    EXPECT_EQ(lyr_find(&n, &found) != 0, c.found) << c.name;
    if (c.found) {
      EXPECT_TRUE(addr_equal(found, a)) << c.name;
    }
  }
  lgl_addr again;
  const str255 upper = name255("WÄNDE ERDGESCHOSS");
  ASSERT_TRUE(lyr_create(&upper, &again));
  EXPECT_TRUE(addr_equal(again, a)) << "an existing name gives the existing layer";
  const str255 blank = name255("");
  EXPECT_FALSE(lyr_create(&blank, &again));
  // Still two names: the upper-case request added no layer and left the first spelling in place,
  // and the blank name was refused.
  EXPECT_EQ(layerNames(), (std::vector<std::string>{"Layer1", "Wände Erdgeschoss"}));
}

TEST_F(LayerTest, RecordFieldsAndOnOff) {
  lgl_addr cur = getlyrcurr();
  layer l;
  ASSERT_TRUE(lyr_get(cur, &l));
  EXPECT_EQ(l.lyrkind, -1);
  EXPECT_TRUE(l.on);
  l.refpnt = Point{10, 20, 0};
  l.spacex = 32;
  l.spacey = 64;
  l.ang = 0.5;
  l.locked = 1;
  // The record carries its own address, filled in by lyr_get, and that is how lyr_put knows which
  // layer to change.
  ASSERT_TRUE(lyr_put(&l));
  // A second record is read so that the checks see stored values, not what was just assigned to l.
  layer back;
  ASSERT_TRUE(lyr_get(cur, &back));
  EXPECT_EQ(back.refpnt.y, 20);
  EXPECT_EQ(back.spacey, 64);
  EXPECT_EQ(back.ang, 0.5);
  EXPECT_TRUE(back.locked);
  lyr_seton(cur, false, false);
  EXPECT_FALSE(lyr_ison(cur));
  lyr_seton(cur, true, true);
  EXPECT_TRUE(lyr_ison(cur));
}

TEST_F(LayerTest, RenamingOntoAnotherLayersNameFails) {
  const str255 n = name255("Other");
  lgl_addr other;
  ASSERT_TRUE(lyr_create(&n, &other));
  layer l;
  ASSERT_TRUE(lyr_get(getlyrcurr(), &l));
  // Differs from "Other" only in case, so the clash is found by the same caseless rule as lookup.
  l.name = name255("OTHER");
  EXPECT_FALSE(lyr_put(&l));
  l.name = name255("Renamed");
  EXPECT_TRUE(lyr_put(&l));
  EXPECT_EQ(layerNames(), (std::vector<std::string>{"Renamed", "Other"}));
}

TEST_F(LayerTest, ScratchLayersComeAndGoUnseen) {
  const lgl_addr user = getlyrcurr();
  entity kept = addLine(0, 0, 1, 1);
  const lgl_addr scratch = lyr_init();
  EXPECT_FALSE(isnil(scratch));
  lyr_set(scratch);
  EXPECT_TRUE(addr_equal(getlyrcurr(), scratch));
  entity tmp = addLine(5, 5, 6, 6);
  entity copy;
  // The source lies on the user's layer but the copy lands on the current one, so clearing the
  // scratch layer removes the copy and spares the source.
  ASSERT_TRUE(ent_copy(&kept, &copy, true, true));
  EXPECT_EQ(layerNames(), std::vector<std::string>{"Layer1"}) << "not listed";
  lyr_clear(scratch);
  entity probe;
  EXPECT_FALSE(ent_get(&probe, tmp.addr));
  EXPECT_FALSE(ent_get(&probe, copy.addr));
  EXPECT_TRUE(ent_get(&probe, kept.addr));
  lyr_set(user);
  lyr_term(scratch);
  layer l;
  EXPECT_FALSE(lyr_get(scratch, &l));
  // Clearing and discarding apply to scratch layers only.
  lyr_clear(user);
  lyr_term(user);
  EXPECT_TRUE(ent_get(&probe, kept.addr));
  EXPECT_TRUE(lyr_get(user, &l));
}

TEST_F(LayerTest, DiscardingTheCurrentScratchLayerFallsBackToAnOrdinaryOne) {
  const lgl_addr scratch = lyr_init();
  lyr_set(scratch);
  // The layer is still current when discarded, unlike in the test above, which first switches back
  // to the user's layer.
  lyr_term(scratch);
  layer l;
  ASSERT_TRUE(lyr_get(getlyrcurr(), &l));
  EXPECT_EQ(dcal::str(l.name), "Layer1");
}

TEST_F(LayerTest, BadLayerAddressesFail) {
  layer l;
  // The last address pairs a real layer's ofs with another first number, so a matching ofs alone
  // must not find the layer.
  for (lgl_addr bad : {lgl_addr{0, 0}, lgl_addr{4, 999}, lgl_addr{1, getlyrcurr().ofs}}) {
    EXPECT_FALSE(lyr_get(bad, &l));
    EXPECT_FALSE(lyr_ison(bad));
    // Filled beforehand so that a length of 0 proves the call emptied the string.
    str255 n = name255("unchanged");
    getLongLayerName(bad, &n);
    EXPECT_EQ(n.len, 0);
    lyr_set(bad);
    EXPECT_TRUE(addr_equal(getlyrcurr(), lyr_first()));
  }
  l.addr = lgl_addr{4, 999};
  EXPECT_FALSE(lyr_put(&l));
}

}  // namespace
}  // namespace arvena::testing
