// Malformed outlines a drawing can hold (repeated points, sides of zero length, voids touching the
// start point, markers without their partners, degenerate arcs): every operation gives a finite
// answer, never crashes, and leaves no scratch layer or copy behind.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace arvena::testing {
namespace {

// Distance from (x, y) to the segment from a to b.
double ToSegment(double x, double y, const Vx& a, const Vx& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

class BadOffsetTest : public OutlineTest {};

// Straight-sided outlines a drawing can hold, offset by 100: the result is either refused or
// an outline whose every corner lies at least the distance from the source (within rounding)
// and no farther than the mitre limit allows (a 0.001-wide spike once sent a corner to
// y = -399,999,000), with the area expected where one is known.
TEST_F(BadOffsetTest, OffsetsOfMalformedOutlinesAreSoundOrRefused) {
  struct Case {
    const char* name;
    Outline outline;
    int side;
    double d;
    bool made;
    double area;  // of the result; 0: not checked
  };
  const double big = 1e9;
  const std::vector<Case> cases = {
      {"duplicated points",
       {{0, 0}, {0, 0}, {4000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 3000}},
       geometry::kSideLeft,
       100,
       true,
       3800.0 * 2800.0},
      {"explicitly closed",
       {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}},
       geometry::kSideRight,
       100,
       true,
       4200.0 * 3200.0},
      {"sliver inwards", {{0, 0}, {4000, 0}, {0, 1e-6}}, geometry::kSideLeft, 100, false, 0},
      {"sliver outwards", {{0, 0}, {4000, 0}, {0, 1e-6}}, geometry::kSideRight, 100, true, 0},
      {"nearly parallel neighbours",
       {{0, 0}, {4000, 0}, {4000, 3000}, {2000, 3000 + 1e-9}, {0, 3000}},
       geometry::kSideLeft,
       100,
       true,
       3800.0 * 2800.0},
      {"far from the origin", Rectangle(big, big, 4000, 3000), geometry::kSideLeft, 100, true,
       3800.0 * 2800.0},
      {"huge room", Rectangle(0, 0, 1e12, 1e12), geometry::kSideRight, 100, true, 0},
      {"all points equal", {{5, 5}, {5, 5}, {5, 5}}, geometry::kSideLeft, 100, false, 0},
      {"points on one line", {{0, 0}, {1000, 0}, {3000, 0}}, geometry::kSideRight, 100, false, 0},
      {"distance not a number", Rectangle(0, 0, 4000, 3000), geometry::kSideLeft, NAN, false, 0},
      {"infinite distance", Rectangle(0, 0, 4000, 3000), geometry::kSideRight, INFINITY, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity source = AddPolyline(c.outline);
    const std::size_t entities = EntityCount();
    entity result{};
    const bool made = geometry::OffsetCopy(source, result, false, c.side, c.d);
    ASSERT_EQ(made, c.made);
    if (!made) {
      EXPECT_EQ(EntityCount(), entities);
      continue;
    }
    const std::vector<pvrec> chain = Chain(result);
    ASSERT_GE(chain.size(), 3u);
    const double scale = std::max(std::abs(c.outline[0].x), std::abs(c.outline[0].y)) + 1e4;
    for (const pvrec& v : chain) {
      double nearest = INFINITY;
      for (std::size_t k = 0; k < c.outline.size(); ++k) {
        nearest = std::min(nearest, ToSegment(v.pnt.x, v.pnt.y, c.outline[k],
                                              c.outline[(k + 1) % c.outline.size()]));
      }
      EXPECT_GE(nearest, c.d - 1e-9 * scale) << v.pnt.x << ", " << v.pnt.y;
      // A bevel runs square to its corner's bisector at kMitreLimit times the distance; its ends
      // lie on the moved sides, about the distance to either side of the bisector.
      EXPECT_LE(nearest, std::hypot(geometry::kMitreLimit, 1.01) * c.d + 1e-9 * scale)
          << v.pnt.x << ", " << v.pnt.y;
    }
    if (c.area > 0) {
      EXPECT_NEAR(std::abs(Area(result)), c.area, 1e-9 * scale * scale);
    }
  }
}

}  // namespace
}  // namespace arvena::testing
