// Whether a space's stored measurements still fit its polyline.
#include "macro/geometry/space_outdated.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "contract/short_string.hpp"
#include "macro/geometry/measure_space.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

using geometry::MeasureSpace;
using geometry::SpaceOutdated;
using model::StandardAtr;

constexpr std::uint16_t kSurface = 1u << model::space_flag::AtWallSurface;
constexpr std::uint16_t kFromModel = 1u << model::space_flag::CeilingFromModel;

class SpaceOutdatedTest : public OutlineTest {
 protected:
  // A space measured and stored as space creation leaves it.
  entity MeasuredSpace(const Outline& o, std::uint16_t flags, double wallThick = 200) {
    entity space = AddSpace(o, 0, 2700, flags, wallThick);
    StandardAtr rec{};
    EXPECT_TRUE(model::ReadSpaceAtr(space, rec));
    EXPECT_TRUE(MeasureSpace(space, rec));
    EXPECT_TRUE(model::WriteSpaceAtr(space, rec));
    return Reload(space);
  }

  StandardAtr Record(entity& space) {
    StandardAtr rec{};
    EXPECT_TRUE(model::ReadSpaceAtr(space, rec));
    return rec;
  }
};

// A freshly measured space is current, whatever kind of outline it has.
TEST_F(SpaceOutdatedTest, FreshlyMeasuredSpaceIsCurrent) {
  struct Case {
    std::string name;
    Outline outline;
    std::uint16_t flags;
  };
  const Case cases[] = {
      {"surface, axis-parallel", Rectangle(0, 0, 4000, 3000), kSurface},
      {"surface, turned", Turned(Rectangle(0, 0, 4000, 3000), 0.4, 100, 100), kSurface},
      {"centre line, axis-parallel", Rectangle(0, 0, 4000, 3000), 0},
      {"centre line, turned", Turned(Rectangle(0, 0, 4000, 3000), 2.2, 0, 0), 0},
      {"ceiling from the model", Rectangle(0, 0, 4000, 3000), kSurface | kFromModel},
      {"arcs", {{1000, 0, BulgeFor(kPi)}, {-1000, 0, BulgeFor(kPi)}}, kSurface},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity space = MeasuredSpace(c.outline, c.flags);
    EXPECT_FALSE(SpaceOutdated(space));
  }
}

// Each stored figure that no longer fits makes the space outdated; differences below the
// dimension tolerance do not.
TEST_F(SpaceOutdatedTest, StoredFigureThatNoLongerFitsMakesItOutdated) {
  struct Case {
    std::string name;
    std::function<void(StandardAtr&)> change;
    bool outdated;
  };
  const Case cases[] = {
      {"perimeter", [](StandardAtr& r) { r.this_DCPerim += 1e-9; }, true},
      {"area", [](StandardAtr& r) { r.this_area -= 1e-6; }, true},
      {"ceiling height", [](StandardAtr& r) { r.Height1 = 2600; }, true},
      {"width", [](StandardAtr& r) { r.hdim += 2e-5; }, true},
      {"depth", [](StandardAtr& r) { r.vdim -= 2e-5; }, true},
      {"width within tolerance", [](StandardAtr& r) { r.hdim += 5e-6; }, false},
      {"depth within tolerance", [](StandardAtr& r) { r.vdim -= 5e-6; }, false},
      {"net area is not compared", [](StandardAtr& r) { r.area = 1; }, false},
  };
  entity space = MeasuredSpace(Turned(Rectangle(0, 0, 4000, 3000), 0.3, 0, 0), kSurface);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandardAtr rec = Record(space);
    c.change(rec);
    EXPECT_EQ(SpaceOutdated(space, rec), c.outdated);
  }
}

TEST_F(SpaceOutdatedTest, EditedPolylineMakesItOutdated) {
  entity space = MeasuredSpace(Rectangle(0, 0, 4000, 3000), kSurface);
  const StandardAtr rec = Record(space);
  pvrec v{};
  ASSERT_TRUE(host().polyvert_get(&v, space.u.pln.frstvert, space.u.pln.frstvert));
  v.pnt.x -= 10;
  ASSERT_TRUE(host().polyvert_update(&v));
  space = Reload(space);
  EXPECT_TRUE(SpaceOutdated(space, rec));
}

TEST_F(SpaceOutdatedTest, NewHeightMakesItOutdated) {
  for (std::uint16_t flags : {kSurface, static_cast<std::uint16_t>(kSurface | kFromModel)}) {
    SCOPED_TRACE(flags);
    entity space = MeasuredSpace(Rectangle(0, 0, 4000, 3000), flags);
    space.u.pln.hite += 100;
    ASSERT_TRUE(host().ent_update(&space));
    EXPECT_TRUE(SpaceOutdated(space));
  }
}

// The same room outlined from another corner has the same area and perimeter but its width and
// depth change places.
TEST_F(SpaceOutdatedTest, OutlineStartingOnTheOtherSideMakesItOutdated) {
  entity space = MeasuredSpace(Rectangle(0, 0, 4000, 3000), kSurface);
  const StandardAtr rec = Record(space);
  entity redrawn = AddPolyline(Rectangle(0, 0, 4000, 3000, true), 0, 2700);
  EXPECT_TRUE(SpaceOutdated(redrawn, rec));
  entity same = AddPolyline({{4000, 3000}, {0, 3000}, {0, 0}, {4000, 0}}, 0, 2700);
  EXPECT_FALSE(SpaceOutdated(same, rec));
}

// Width and depth of a centre-line room belong to the room: changing the wall width for new
// rooms does not make existing rooms outdated.
TEST_F(SpaceOutdatedTest, CurrentWallWidthDoesNotAffectExistingRooms) {
  entity space = MeasuredSpace(Turned(Rectangle(0, 0, 4000, 3000), 0.7, 0, 0), 0, 200);
  Locals().WalWidth = 500;
  EXPECT_FALSE(SpaceOutdated(space));
  const StandardAtr rec = Record(space);
  EXPECT_NEAR(rec.hdim, 3800, 1e-6);
}

TEST_F(SpaceOutdatedTest, EntityWithoutSpaceRecordIsNotOutdated) {
  entity plain = AddPolyline(Rectangle(0, 0, 4000, 3000), 0, 2700);
  EXPECT_FALSE(SpaceOutdated(plain));

  // A "zrArvenaPln" attribute of another kind does not make a space.
  attrib a{};
  host().atr_init(&a, atr_str);
  dcal::assign(a.name, model::kSpaceAttributeName);
  dcal::assign(a.v.str_val, "not a record");
  ASSERT_TRUE(host().atr_add2ent(&plain, &a));
  plain = Reload(plain);
  EXPECT_FALSE(SpaceOutdated(plain));

  entity text = AddText({0, 0, 0}, "Room", 100);
  EXPECT_FALSE(SpaceOutdated(text, StandardAtr{}));
}

TEST_F(SpaceOutdatedTest, DimensionCheckLeavesNoCopies) {
  entity space = MeasuredSpace(Turned(Rectangle(0, 0, 4000, 3000), 0.9, 0, 0), 0);
  const std::size_t entities = EntityCount();
  EXPECT_FALSE(SpaceOutdated(space));
  EXPECT_EQ(EntityCount(), entities);
}

// A space whose width and depth cannot be checked is not reported current.
TEST_F(SpaceOutdatedTest, NoScratchLayerMeansOutdated) {
  entity space = MeasuredSpace(Rectangle(0, 0, 4000, 3000), kSurface);
  ASSERT_FALSE(SpaceOutdated(space));
  gHost.lyr_init = []() -> lgl_addr { return lgl_addr{}; };
  EXPECT_TRUE(SpaceOutdated(space));
}

}  // namespace
}  // namespace arvena::testing
