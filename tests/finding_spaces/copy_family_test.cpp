/*
 * Runs CopySpaceFamily and the outline hiding functions on small drawings built with the
 * FamilyTest helpers, then reads the drawing back through the host. The copy tests take one family
 * of four through a run without copying, a run that copies, and runs that fail at the address file
 * or inside the host's copy. After a failure they expect the drawing to hold exactly what it held
 * before. The results are read from three places: the selection set kFamilySet, the temporary
 * address file and the entity counts. The Visibility tests check the hidden flag vertex by vertex,
 * first on one outline and then across sweeps of the drawing.
 */
#include "macro/spaces/copy_family.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "macro/spaces/outline_visibility.h"
#include "macro/spaces/space_family.h"
#include "tests/finding_spaces/family_fixture.h"
#include "workbench/api/host_state.h"

namespace arvena::testing {
namespace {

using model::CopySpaceFamily;
using model::FamilyCopy;

// Twelve characters, which fills the str12 attribute name that tagAttribute makes from it.
const std::string kTag = "zr~ABCDEF001";

class CopyFamily : public FamilyTest {
 protected:
  // A space with a companion and two labels.
  void build() {
    // The last argument is the label count kept in the space's own tag attribute. The companion
    // carries 0 under the same tag and the labels carry their slots 1 and 2, so the family lists
    // as space, companion, label 1, label 2. That makes two polylines and two texts, the base for
    // the entity counts below.
    s = space(rect(0, 0, 4000, 3000), "101", kTag, 2);
    comp = polyline(rect(-100, -100, 4100, 3100));
    tagAttribute(comp, kTag, atr_int, 0);
    l1 = text({1500, 1500}, "101", kTag, 1);
    l2 = text({1500, 1200}, "Office", kTag, 2);
  }
  // Reads the whole file as 32-bit integers in the machine's byte order. Each address takes two of
  // them, page and then ofs, so a family of four gives eight. A file that cannot be opened gives
  // an empty list, which the size checks then catch.
  static std::vector<std::int32_t> addressFile() {
    std::ifstream in(model::TemporaryAddressFile(), std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int32_t> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
  }
  entity s{}, comp{}, l1{}, l2{};
};

TEST_F(CopyFamily, MoveAndLabelOperationsWorkOnTheFamilyItself) {
  struct Case {
    bool highlight, show, labelsOnly;
    std::size_t inSet;
  };
  // Move (no highlight, show), turn (highlight, show), labels only (from the first label).
  const Case cases[] = {{false, true, false, 4}, {true, true, false, 4}, {true, true, true, 2}};
  for (const Case& c : cases) {
    // Each case needs its own drawing, since the set filled by one case would otherwise still be
    // there for the next.
    fresh();
    build();
    // The first argument is passed by reference and is replaced when a copy is made, so a
    // duplicate goes in and s stays available for comparison.
    entity arg = s;
    entity companion{};
    ASSERT_TRUE(
        CopySpaceFamily(arg, FamilyCopy::None, c.highlight, c.show, companion, c.labelsOnly));
    EXPECT_TRUE(SameAddr(arg.addr, s.addr));
    EXPECT_TRUE(SameAddr(companion.addr, comp.addr));
    const auto set = inSet(model::kFamilySet);
    EXPECT_EQ(set.size(), c.inSet);
    bool hasLabel2 = false;
    // Label 2 is the last member in the list, so it belongs to the full set of four and to the
    // labels-only set of two alike. Finding it shows that the set was filled to the end of the
    // family.
    for (lgl_addr a : set) hasLabel2 = hasLabel2 || SameAddr(a, l2.addr);
    EXPECT_TRUE(hasLabel2);
    // Still the space and its companion: FamilyCopy::None must not add entities.
    EXPECT_EQ(count(entpln), 2);
  }
}

TEST_F(CopyFamily, LabelsOnlyWithoutLabelsIsNothingToDo) {
  // With a label count of 0 and no texts, the family is just the space and its companion. Labels
  // only starts after those two, so nothing remains to put in the set.
  s = space(rect(0, 0, 4000, 3000), "101", kTag, 0);
  comp = polyline(rect(-100, -100, 4100, 3100));
  tagAttribute(comp, kTag, atr_int, 0);
  entity companion{};
  EXPECT_FALSE(CopySpaceFamily(s, FamilyCopy::None, true, true, companion, true));
  EXPECT_TRUE(inSet(model::kFamilySet).empty());
}

TEST_F(CopyFamily, CopiesTakeANewTagAndTheAddressesAreWritten) {
  build();
  entity arg = s;
  entity companion{};
  ASSERT_TRUE(CopySpaceFamily(arg, FamilyCopy::SameLayer, true, false, companion, false));
  // Two polylines and two texts have each doubled.
  EXPECT_EQ(count(entpln), 4);
  EXPECT_EQ(count(enttxt), 4);
  // The argument is now the copy of the space, under a new tag carried by its whole family.
  EXPECT_FALSE(SameAddr(arg.addr, s.addr));
  model::StandardAtr rec{};
  ASSERT_TRUE(model::ReadSpaceAtr(arg, rec));
  // This tag comes from the record, while FindSpaceEntities below also depends on the tag
  // attributes of the members. Both have to be changed for the copied family to hold together.
  const std::string newTag = dcal::str(rec.tag);
  EXPECT_NE(newTag, kTag);
  EXPECT_EQ(dcal::str(rec.Num), "101");
  std::string tag;
  std::vector<entity> copies;
  ASSERT_TRUE(model::FindSpaceEntities(arg, tag, copies));
  EXPECT_EQ(tag, newTag);
  ASSERT_EQ(copies.size(), 4u);
  // Index 1 is the companion's place, right after the space itself.
  EXPECT_TRUE(SameAddr(companion.addr, copies[1].addr));
  // The originals keep their tag and family.
  std::vector<entity> originals;
  ASSERT_TRUE(model::FindSpaceEntities(s, tag, originals));
  EXPECT_EQ(tag, kTag);
  EXPECT_EQ(originals.size(), 4u);
  // Set 10 holds the copies; the file holds the originals' addresses in list order.
  const auto set = inSet(model::kFamilySet);
  EXPECT_EQ(set.size(), 4u);
  for (lgl_addr a : set) {
    bool isCopy = false;
    for (const entity& c : copies) isCopy = isCopy || SameAddr(a, c.addr);
    EXPECT_TRUE(isCopy);
  }
  const auto file = addressFile();
  ASSERT_EQ(file.size(), 8u);
  // Member i fills positions 2i and 2i + 1. Label 1, for example, is member 2, so its page is at 4
  // and its ofs at 5.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(file[2 * i], originals[i].addr.page);
    EXPECT_EQ(file[2 * i + 1], originals[i].addr.ofs);
  }
}

TEST_F(CopyFamily, UnwritableAddressFileAbandonsTheCopy) {
  build();
  // The temporary folder is a file: nothing can be written below it.
  const std::string blocker = dir("blocked") + "notafolder";
  std::ofstream(blocker) << "x";
  // Has to come before the call, because TemporaryAddressFile follows this setting. The check of
  // the message length below asks it for the same path again.
  wb::hostSetup().tempDir = blocker + "/";
  entity arg = s;
  entity companion{};
  EXPECT_FALSE(CopySpaceFamily(arg, FamilyCopy::CurrentLayer, true, false, companion, false));
  // The counts are back at those of one family, so no copied entity is left behind.
  EXPECT_EQ(count(entpln), 2);
  EXPECT_EQ(count(enttxt), 2);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("_Arvena.tmp"), std::string::npos);
  EXPECT_GT(boxes.texts[0].size(), model::TemporaryAddressFile().size() + 2)
      << "the system's reason follows the file name";
  // The caller must not be left holding the address of a copy that no longer exists.
  EXPECT_TRUE(SameAddr(arg.addr, s.addr));
}

// The address file has a predictable name in the temporary folder: a link planted under that
// name is replaced, never written through into the file it points at.
TEST_F(CopyFamily, AddressFileNeverFollowsALinkPlantedUnderItsName) {
  build();
  const std::string victim = dir("victim") + "precious.txt";
  std::ofstream(victim) << "keep me";
  // Creating a symbolic link fails if the name is already taken. Removing a name that does not
  // exist is no error.
  std::filesystem::remove(model::TemporaryAddressFile());
  std::filesystem::create_symlink(victim, model::TemporaryAddressFile());
  entity arg = s;
  entity companion{};
  ASSERT_TRUE(CopySpaceFamily(arg, FamilyCopy::CurrentLayer, false, false, companion, false));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  // is_symlink looks at the name itself, not at its target, so this shows that an ordinary file
  // has taken the link's place.
  EXPECT_FALSE(std::filesystem::is_symlink(model::TemporaryAddressFile()));
  EXPECT_EQ(addressFile().size(), 8u);
}

// The host's copy fails at the given member; the members before it are copied.
DcalFunctions gUnfailing{};
// The number of copies still allowed to succeed; the test sets it before each run.
int gCopiesBeforeFailure = 0;
// Stands in for ent_copy in the host table. With the counter at 2, the first two calls see 2 and 1
// and pass on, and the third sees 0 and fails. The real copy is reached through the saved table,
// because gHost.ent_copy now points here and calling it would recurse.
dcal_bool FailingCopy(entity* src, entity* dst, dcal_bool tocurrlyr, dcal_bool withatrs) {
  if (gCopiesBeforeFailure-- <= 0) return 0;
  return gUnfailing.ent_copy(src, dst, tocurrlyr, withatrs);
}

TEST_F(CopyFamily, HostCopyFailingPartWayLeavesNoOriginalInTheSet) {
  // The space itself, the companion, a label, the last label.
  for (int failAt = 0; failAt < 4; ++failAt) {
    SCOPED_TRACE(failAt);
    fresh();
    build();
    gUnfailing = gHost;
    gHost.ent_copy = &FailingCopy;
    gCopiesBeforeFailure = failAt;
    entity arg = s;
    entity companion{};
    EXPECT_FALSE(CopySpaceFamily(arg, FamilyCopy::SameLayer, true, true, companion, false));
    // Put back straight after the call, so that an assertion ending the test early cannot leave
    // the failing copy installed.
    gHost = gUnfailing;
    // Callers act on this set, so a half-filled one could make them change originals in place of
    // copies.
    EXPECT_TRUE(inSet(model::kFamilySet).empty());
    // The copies made before the failure are gone; the family is as it was.
    EXPECT_EQ(count(entpln), 2);
    EXPECT_EQ(count(enttxt), 2);
    std::string tag;
    std::vector<entity> family;
    ASSERT_TRUE(model::FindSpaceEntities(s, tag, family));
    EXPECT_EQ(family.size(), 4u);
  }
}

class Visibility : public FamilyTest {
 protected:
  // Follows the next links from the first vertex and stops at the one marked last. The vertices
  // are fetched from the drawing on each call; only the start of the chain comes from e.
  static std::vector<bool> hidden(const entity& e) {
    std::vector<bool> out;
    lgl_addr at = e.u.pln.frstvert;
    pvrec v{};
    while (!dcal::isNil(at) && host().polyvert_get(&v, at, e.u.pln.frstvert)) {
      out.push_back(v.hidden != 0);
      if (v.last) break;
      at = v.next;
    }
    return out;
  }
  static bool hasAttr(entity& e, const char* name) {
    attrib a{};
    const str12 n = dcal::make<str12>(name);
    return host().atr_entfind(&e, &n, &a);
  }
  static void fill(entity& e) {
    attrib a{};
    host().InitSolidFillAttribute(&a, 3, true, 255);
    ASSERT_TRUE(host().atr_add2ent(&e, &a));
  }
};

TEST_F(Visibility, HideAndShowKeepConnectorsHidden) {
  entity e = polyline(rect(0, 0, 4000, 3000));
  fill(e);
  // A void: connector, three corners, closing vertex.
  const std::uint16_t markers[] = {1, 0, 0, 0, 2};
  const XY pts[] = {{0, 0}, {1000, 1000}, {1000, 2000}, {2000, 2000}, {1000, 1000}};
  for (int i = 0; i < 5; ++i) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = Point{pts[i].x, pts[i].y, 0};
    dcal_vert_set_marker(&v, markers[i]);
    // Only the connector and the closing vertex start hidden. Once everything has been hidden this
    // difference is gone from the flags, so showing has to work it out again from the markers.
    v.hidden = markers[i] != 0;
    host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  }
  // Adding vertices changed the chain ends held in e, and this stores them in the drawing.
  ASSERT_TRUE(host().ent_update(&e));
  ASSERT_TRUE(model::SetOutlineHidden(e, true));
  // Four outline vertices and five of the void.
  EXPECT_EQ(hidden(e), std::vector<bool>(9, true));
  EXPECT_TRUE(hasAttr(e, "ZR_FILL"));
  EXPECT_FALSE(hasAttr(e, "DC_FILL"));
  ASSERT_TRUE(model::SetOutlineHidden(e, false));
  // Positions 4 and 8 are the void's connector and closing vertex, the ones with a marker other
  // than 0.
  EXPECT_EQ(hidden(e),
            (std::vector<bool>{false, false, false, false, true, false, false, false, true}));
  EXPECT_TRUE(hasAttr(e, "DC_FILL"));
  EXPECT_FALSE(hasAttr(e, "ZR_FILL"));
  entity line{};
  host().ent_init(&line, entlin);
  // Only polylines have an outline to hide, so a line is refused.
  EXPECT_FALSE(model::SetOutlineHidden(line, true));
}

TEST_F(Visibility, SweepsByWallLine) {
  // Drawn at the wall surface, so its own outline is the surface line and its companion takes the
  // centre line. The second space is drawn on the centre line and has no companion.
  entity surface = space(rect(0, 0, 4000, 3000), "1", "zr~AAAAAA001", 0, true, 200);
  entity comp = polyline(rect(-100, -100, 4100, 3100));
  tagAttribute(comp, "zr~AAAAAA001", atr_int, 0);
  entity centre = space(rect(5000, 0, 9000, 3000), "2", "zr~AAAAAA002", 0, false, 200);
  entity plain = polyline(rect(0, 5000, 100, 5100));
  // Fetches the entity again first, because the sweeps change the drawing and not the copies held
  // here.
  auto allHidden = [](entity& e) {
    EXPECT_TRUE(host().ent_get(&e, e.addr));
    for (bool h : hidden(e))
      if (!h) return false;
    return true;
  };
  // The sweeps build on one another: each later check relies on what the earlier ones left hidden.
  model::SetSurfaceOutlinesHidden(true);
  EXPECT_TRUE(allHidden(surface));
  EXPECT_FALSE(allHidden(comp));
  EXPECT_FALSE(allHidden(centre));
  model::SetCentreOutlinesHidden(true);
  EXPECT_TRUE(allHidden(comp));
  EXPECT_TRUE(allHidden(centre));
  // A polyline with neither record nor tag belongs to no space, so no sweep may touch it.
  EXPECT_FALSE(allHidden(plain));
  model::SetSurfaceOutlinesHidden(false);
  EXPECT_FALSE(allHidden(surface));
  EXPECT_TRUE(allHidden(centre));
}

}  // namespace
}  // namespace arvena::testing
