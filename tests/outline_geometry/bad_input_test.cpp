// Malformed outlines a drawing can hold (repeated points, sides of zero length, voids touching the
// start point, markers without their partners, degenerate arcs): every operation gives a finite
// answer, never crashes, and leaves no scratch layer or copy behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/entity_in_outline.h"
#include "macro/geometry/measure_space.h"
#include "macro/geometry/offset.h"
#include "macro/geometry/orientation.h"
#include "macro/geometry/point_in_outline.h"
#include "macro/geometry/space_outdated.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

// A vertex with a marker word, for chains built by hand.
struct Raw {
  double x, y;
  int shape;
  double bulge;
  std::uint16_t marker;
};

class BadInputTest : public OutlineTest {
 protected:
  entity AddRaw(const std::vector<Raw>& vs) {
    entity e{};
    host().ent_init(&e, entpln);
    for (const Raw& r : vs) {
      pvrec v{};
      host().polyvert_init(&v);
      v.pnt = Point{r.x, r.y, 0};
      v.shape = r.shape;
      if (r.shape == 1) {
        v.bulge = r.bulge;
      } else {
        dcal_vert_set_marker(&v, r.marker);
      }
      v.hidden = r.marker != 0;
      EXPECT_TRUE(host().polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert));
    }
    e.u.pln.hite = 2500;
    e.u.pln.closed = 1;
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }
};

TEST_F(BadInputTest, EveryOperationCopesWithMalformedChains) {
  struct Case {
    std::string name;
    std::vector<Raw> chain;
  };
  const Case cases[] = {
      {"single vertex", {{5, 5, 0, 0, 0}}},
      {"two equal points", {{5, 5, 0, 0, 0}, {5, 5, 0, 0, 0}}},
      {"all points repeated",
       {{0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {4000, 0, 0, 0, 0},
        {4000, 0, 0, 0, 0},
        {4000, 3000, 0, 0, 0},
        {4000, 3000, 0, 0, 0},
        {0, 3000, 0, 0, 0}}},
      {"arc of zero bulge and arc between equal points",
       {{0, 0, 1, 0, 0}, {4000, 0, 1, 0.5, 0}, {4000, 0, 0, 0, 0}, {0, 3000, 1, 1e-300, 0}}},
      {"arc of enormous bulge", {{0, 0, 0, 0, 0}, {4000, 0, 1, 1e12, 0}, {4000, 3000, 0, 0, 0}}},
      {"connector without a void",
       {{0, 0, 0, 0, 0},
        {4000, 0, 0, 0, 0},
        {4000, 3000, 0, 0, 0},
        {0, 3000, 0, 0, 0},
        {0, 0, 0, 0, 1}}},
      {"closing vertex without a connector",
       {{0, 0, 0, 0, 0},
        {4000, 0, 0, 0, 0},
        {4000, 3000, 0, 0, 0},
        {0, 3000, 0, 0, 0},
        {1000, 1000, 0, 0, 2}}},
      {"void touching the start point",
       {{0, 0, 0, 0, 0},
        {4000, 0, 0, 0, 0},
        {4000, 3000, 0, 0, 0},
        {0, 3000, 0, 0, 0},
        {0, 0, 0, 0, 1},
        {0, 0, 0, 0, 0},
        {1000, 1000, 0, 0, 0},
        {1000, 0, 0, 0, 0},
        {0, 0, 0, 0, 2}}},
      {"void that never closes",
       {{0, 0, 0, 0, 0},
        {4000, 0, 0, 0, 0},
        {4000, 3000, 0, 0, 0},
        {0, 3000, 0, 0, 0},
        {0, 0, 0, 0, 1},
        {1000, 1000, 0, 0, 0},
        {2000, 1000, 0, 0, 0}}},
      {"marker on the first vertex",
       {{0, 0, 0, 0, 1}, {4000, 0, 0, 0, 0}, {4000, 3000, 0, 0, 0}, {0, 3000, 0, 0, 0}}},
      {"spike", {{0, 0, 0, 0, 0}, {4000, 0, 0, 0, 0}, {2000, 0, 0, 0, 0}, {2000, 3000, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity pl = AddRaw(c.chain);
    entity text = AddText({1000, 2000, 0}, "Room", 100);
    const std::size_t entities = EntityCount();

    model::StandardAtr rec{};
    rec.Flags = 0;
    rec.WallThick = 200;
    rec.Height1 = 2500;
    EXPECT_TRUE(geometry::MeasureSpace(pl, rec));
    for (double v : {rec.area, rec.OutlinePerim, rec.VoidPerim, rec.GrossArea, rec.hdim, rec.vdim,
                     rec.centroid_x, rec.centroid_y, rec.this_DCPerim}) {
      EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_GE(rec.area, 0);
    EXPECT_GE(rec.hdim, 0);
    EXPECT_GE(rec.vdim, 0);
    EXPECT_FALSE(geometry::SpaceOutdated(pl, rec));
    EXPECT_EQ(EntityCount(), entities);

    const double a = geometry::MainDirection(pl);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, kPi);

    const std::int32_t where = geometry::PointInPln({1500, 2000, 0}, pl);
    EXPECT_GE(where, geometry::kOutside);
    EXPECT_LE(where, geometry::kInside);
    geometry::EntityInPln(text, pl);
    geometry::TurnedEntityInPln(text, pl, {1000, 2000, 0}, kPi / 2);
    geometry::TurnedEntityInPln(pl, pl, {1000, 2000, 0}, kPi / 2);
    EXPECT_EQ(EntityCount(), entities);

    entity copy{};
    if (geometry::OffsetCopy(pl, copy, false, geometry::kSideLeft, 100)) {
      EXPECT_EQ(EntityCount(), entities + 1);
    } else {
      EXPECT_EQ(EntityCount(), entities);
    }
    const std::size_t before = Chain(pl).size();
    geometry::SetOrientation(pl, true);
    EXPECT_EQ(Chain(Reload(pl)).size(), before);
  }
}

// A polygon record claiming more points than it can hold is read up to its capacity (the unused
// points lie at the origin, outside this room); one claiming fewer than none has no points.
TEST_F(BadInputTest, PolygonWithTooManyPointsIsReadUpToItsCapacity) {
  entity room = AddPolyline(Rectangle(100, 100, 4000, 3000));
  entity ply{};
  host().ent_init(&ply, entply);
  ply.u.ply.npnt = 1000;
  EXPECT_FALSE(geometry::EntityInPln(ply, room));
  ply.u.ply.npnt = -5;
  EXPECT_TRUE(geometry::EntityInPln(ply, room));
}

}  // namespace
}  // namespace arvena::testing
