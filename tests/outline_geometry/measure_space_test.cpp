// Space measurements from the space polyline: areas, perimeters, wall areas, volumes, width and
// depth along the main direction, and the centroid.
#include "macro/geometry/measure_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "contract/short_string.hpp"
#include "macro/geometry/chain_lengths.h"
#include "macro/geometry/voids.h"
#include "macro/host/host_api.h"
#include "tests/outline_geometry/outline_fixture.h"

namespace arvena::testing {
namespace {

using geometry::MeasureSpace;
using model::StandardAtr;

constexpr std::uint16_t kSurface = 1u << model::space_flag::AtWallSurface;
constexpr std::uint16_t kCentreLine = 0;

class MeasureSpaceTest : public OutlineTest {
 protected:
  StandardAtr Measure(entity& space, std::uint16_t flags = kSurface, double wallThick = 0) {
    StandardAtr rec{};
    rec.Flags = flags;
    rec.WallThick = wallThick;
    EXPECT_TRUE(MeasureSpace(space, rec));
    return rec;
  }

  void AddVoidTo(entity& space, const Outline& o) {
    entity v = AddPolyline(o);
    ASSERT_TRUE(geometry::AddVoid(space, v, 3));
    space = Reload(space);
  }
};

// The 4000 x 3000 room at height 2700, drawn from different corners and in both directions:
// the figures are the same positive numbers, and the width follows the first side drawn.
TEST_F(MeasureSpaceTest, RectangleFiguresFollowTheFirstSide) {
  struct Case {
    std::string name;
    Outline outline;
    double hdim, vdim;
  };
  const Case cases[] = {
      {"long side first", Rectangle(1000, 500, 4000, 3000), 4000, 3000},
      {"short side first", Rectangle(1000, 500, 4000, 3000, true), 3000, 4000},
      {"clockwise, long side first", Reversed(Rectangle(1000, 500, 4000, 3000)), 3000, 4000},
      {"clockwise, short side first", Reversed(Rectangle(1000, 500, 4000, 3000, true)), 4000, 3000},
  };
  const double h = 2700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity space = AddPolyline(c.outline, 100, 100 + h);
    const StandardAtr rec = Measure(space);
    EXPECT_DOUBLE_EQ(rec.area, 4000.0 * 3000.0);
    EXPECT_DOUBLE_EQ(rec.this_area, 4000.0 * 3000.0);
    EXPECT_DOUBLE_EQ(rec.GrossArea, rec.area);
    EXPECT_DOUBLE_EQ(rec.OutlinePerim, 2 * (4000.0 + 3000.0));
    EXPECT_DOUBLE_EQ(rec.this_DCPerim, 2 * (4000.0 + 3000.0));
    EXPECT_EQ(rec.VoidPerim, 0);
    EXPECT_EQ(rec.VoidPerimArea, 0);
    EXPECT_DOUBLE_EQ(rec.OutlinePerimArea, h * 14000.0);
    EXPECT_DOUBLE_EQ(rec.volume, h * 12e6);
    EXPECT_DOUBLE_EQ(rec.GrossVolume, h * 12e6);
    EXPECT_NEAR(rec.hdim, c.hdim, 1e-9);
    EXPECT_NEAR(rec.vdim, c.vdim, 1e-9);
    EXPECT_NEAR(rec.centroid_x, 1000 + 2000, 1e-9);
    EXPECT_NEAR(rec.centroid_y, 500 + 1500, 1e-9);
  }
}

// A turned room is measured along its own walls, not by its axis-parallel extent.
TEST_F(MeasureSpaceTest, TurnedRectangleIsMeasuredAlongItsWalls) {
  for (double deg : {30.0, 75.0, 120.0, 181.0, -40.0}) {
    SCOPED_TRACE(deg);
    entity space = AddPolyline(Turned(Rectangle(0, 0, 4000, 3000), deg * kPi / 180, 700, -300));
    const StandardAtr rec = Measure(space);
    EXPECT_NEAR(rec.hdim, 4000, 1e-6);
    EXPECT_NEAR(rec.vdim, 3000, 1e-6);
    EXPECT_NEAR(rec.area, 12e6, 1e-3);
  }
}

TEST_F(MeasureSpaceTest, VoidIsSubtractedAndItsConnectorsLeftOut) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000), 0, 2500);
  AddVoidTo(space, Rectangle(1000, 1000, 1000, 1000));
  const StandardAtr rec = Measure(space);
  EXPECT_NEAR(rec.area, 12e6 - 1e6, 1e-6);
  EXPECT_NEAR(rec.GrossArea, 12e6, 1e-6);
  EXPECT_NEAR(rec.VoidPerim, 4000, 1e-9);
  EXPECT_NEAR(rec.OutlinePerim, 14000, 1e-9);
  // The host's own perimeter runs twice along the connector from (0,0) to the void's first corner.
  const Point w1 = Chain(space)[5].pnt;
  const double connector = std::hypot(w1.x, w1.y);
  EXPECT_NEAR(rec.this_DCPerim, 14000 + 4000 + 2 * connector, 1e-9);
  EXPECT_NEAR(rec.VoidPerimArea, 2500 * 4000, 1e-6);
  EXPECT_NEAR(rec.volume, 2500 * 11e6, 1e-3);
  EXPECT_NEAR(rec.GrossVolume, 2500 * 12e6, 1e-3);
  EXPECT_NEAR(rec.hdim, 4000, 1e-9);
  EXPECT_NEAR(rec.vdim, 3000, 1e-9);
  // The centroid of the room less the void: (2000·12e6 − 1500·1e6) / 11e6 in both axes for x.
  EXPECT_NEAR(rec.centroid_x, (2000 * 12e6 - 1500 * 1e6) / 11e6, 1e-6);
  EXPECT_NEAR(rec.centroid_y, (1500 * 12e6 - 1500 * 1e6) / 11e6, 1e-6);
}

TEST_F(MeasureSpaceTest, TwoVoidsAddUp) {
  entity space = AddPolyline(Rectangle(0, 0, 6000, 4000));
  AddVoidTo(space, Rectangle(500, 500, 1000, 500));
  AddVoidTo(space, Rectangle(3000, 2000, 400, 800));
  const StandardAtr rec = Measure(space);
  EXPECT_NEAR(rec.VoidPerim, 3000 + 2400, 1e-9);
  EXPECT_NEAR(rec.OutlinePerim, 20000, 1e-9);
  EXPECT_NEAR(rec.area, 24e6 - 0.5e6 - 0.32e6, 1e-6);
  EXPECT_NEAR(rec.GrossArea, 24e6, 1e-6);
}

// A round room (two half circles): no straight wall, so no turn; the dimensions are its extent.
TEST_F(MeasureSpaceTest, RoomOfArcsOnlyIsMeasuredByItsExtent) {
  const double r = 1500;
  entity space = AddPolyline({{r, 0, BulgeFor(kPi)}, {-r, 0, BulgeFor(kPi)}});
  EXPECT_EQ(geometry::MainDirection(space), 0);
  const StandardAtr rec = Measure(space);
  EXPECT_NEAR(rec.hdim, 2 * r, 1e-6);
  EXPECT_NEAR(rec.vdim, 2 * r, 1e-6);
  EXPECT_NEAR(rec.area, kPi * r * r, 1e-3);
  EXPECT_NEAR(rec.OutlinePerim, 2 * kPi * r, 1e-6);
  EXPECT_NEAR(rec.centroid_x, 0, 1e-6);
  EXPECT_NEAR(rec.centroid_y, 0, 1e-6);
}

// A centre-line room is measured on its inner face: half the wall thickness in from each wall.
TEST_F(MeasureSpaceTest, CentreLineRoomIsMeasuredOnItsInnerFace) {
  entity space = AddPolyline(Turned(Rectangle(0, 0, 4000, 3000), kPi / 6, 0, 0));
  const StandardAtr centre = Measure(space, kCentreLine, 200);
  EXPECT_NEAR(centre.hdim, 3800, 1e-6);
  EXPECT_NEAR(centre.vdim, 2800, 1e-6);
  // Area and perimeters stay those of the polyline itself.
  EXPECT_NEAR(centre.area, 12e6, 1e-3);
  EXPECT_NEAR(centre.OutlinePerim, 14000, 1e-6);
  const StandardAtr surface = Measure(space, kSurface, 200);
  EXPECT_NEAR(surface.hdim, 4000, 1e-6);
  EXPECT_NEAR(surface.vdim, 3000, 1e-6);
}

// Centre-line rooms of 4000 x 3000 with walls 200 thick measure 3800 x 2800 on their inner face
// whichever way they are drawn and whatever small features their corners and sides carry: a short
// chamfer, a corner rounded with less than half the wall, a thin spike, a narrow slot.
TEST_F(MeasureSpaceTest, CentreLineRoomsMeasureTheirInnerFaceWhateverTheirShape) {
  struct Case {
    const char* name;
    Outline outline;
  };
  const Case cases[] = {
      {"counter-clockwise", Rectangle(0, 0, 4000, 3000)},
      {"clockwise", Reversed(Rectangle(0, 0, 4000, 3000))},
      {"1-unit chamfer", {{0, 0}, {3999, 0}, {4000, 1}, {4000, 3000}, {0, 3000}}},
      {"corner rounded with r 50",
       {{0, 0}, {3950, 0, BulgeFor(kPi / 2)}, {4000, 50}, {4000, 3000}, {0, 3000}}},
      {"0.001-wide spike",
       {{0, 0},
        {4000, 0},
        {4000, 3000},
        {2000.0005, 3000},
        {2000, 5000},
        {1999.9995, 3000},
        {0, 3000}}},
      {"10-wide slot",
       {{0, 0},
        {4000, 0},
        {4000, 3000},
        {2010, 3000},
        {2010, 2500},
        {2000, 2500},
        {2000, 3000},
        {0, 3000}}},
      {"clockwise with a spike", Reversed({{0, 0},
                                           {4000, 0},
                                           {4000, 3000},
                                           {2000.0005, 3000},
                                           {2000, 5000},
                                           {1999.9995, 3000},
                                           {0, 3000}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity space = AddPolyline(c.outline);
    const StandardAtr rec = Measure(space, kCentreLine, 200);
    // Drawn clockwise from (0, 0) the first side runs along Y: width and depth change places.
    EXPECT_NEAR(std::max(rec.hdim, rec.vdim), 3800, 1e-6);
    EXPECT_NEAR(std::min(rec.hdim, rec.vdim), 2800, 1e-6);
  }
}

// Measuring fills the measurements and nothing else of the record.
TEST_F(MeasureSpaceTest, LeavesIdentityCeilingAndOptionsAlone) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000), 0, 2700);
  StandardAtr rec{};
  model::InitStandardAtr(rec, "zr~ABCDEF001", "Office", 4, 2, 2650, model::CeilingMode::Flat,
                         "Work", "A-12", model::SpaceRecordOptions{});
  rec.Flags = 0x000D;
  rec.WallThick = 0;
  rec.CeilingArea = 123.5;
  StandardAtr before = rec;
  ASSERT_TRUE(MeasureSpace(space, rec));
  EXPECT_EQ(std::memcmp(&rec, &before, offsetof(StandardAtr, area)), 0);
  EXPECT_EQ(rec.CeilingArea, 123.5);
  EXPECT_EQ(std::memcmp(rec.Unused, before.Unused, sizeof rec.Unused), 0);
  EXPECT_EQ(rec.Height1, 2650);
}

TEST_F(MeasureSpaceTest, MeasuresTheWorkingOutlineOfMacroLocals) {
  Locals().Ent = AddPolyline(Rectangle(0, 0, 2000, 1000), 0, 3000);
  StandardAtr rec{};
  rec.Flags = kSurface;
  ASSERT_TRUE(MeasureSpace(rec));
  EXPECT_DOUBLE_EQ(rec.area, 2e6);
  EXPECT_DOUBLE_EQ(rec.volume, 6e9);
}

TEST_F(MeasureSpaceTest, EntityThatIsNoPolylineIsNotMeasured) {
  entity text = AddText({0, 0, 0}, "Room", 100);
  StandardAtr rec{};
  rec.area = 42;
  EXPECT_FALSE(MeasureSpace(text, rec));
  EXPECT_EQ(rec.area, 42);
}

// Outlines a user can produce by accident measure like their clean equivalents.
TEST_F(MeasureSpaceTest, RepeatedPointsMeasureLikeTheCleanOutline) {
  struct Case {
    std::string name;
    Outline outline;
    double hdim, vdim;
  };
  const Case cases[] = {
      {"repeated corner", {{0, 0}, {4000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 4000, 3000},
      {"repeated start", {{4000, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}}, 3000, 4000},
      {"explicitly closed", {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}}, 4000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entity space = AddPolyline(c.outline, 0, 2700);
    const StandardAtr rec = Measure(space);
    EXPECT_DOUBLE_EQ(rec.area, 12e6);
    EXPECT_DOUBLE_EQ(rec.GrossArea, 12e6);
    EXPECT_DOUBLE_EQ(rec.OutlinePerim, 14000);
    EXPECT_EQ(rec.VoidPerim, 0);
    EXPECT_NEAR(rec.hdim, c.hdim, 1e-9);
    EXPECT_NEAR(rec.vdim, c.vdim, 1e-9);
  }
}

// A connector at the end of the outer loop without a void behind it closes the polyline: it adds
// no length and starts no void.
TEST_F(MeasureSpaceTest, ConnectorWithoutVoidAddsNothing) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000), 0, 2700);
  pvrec c{};
  host().polyvert_init(&c);
  c.pnt = Point{0, 0, 0};
  c.shape = 0;
  dcal_vert_set_marker(&c, 1);
  c.hidden = 1;
  ASSERT_TRUE(host().polyvert_add(&c, &space.u.pln.frstvert, &space.u.pln.lastvert));
  ASSERT_TRUE(host().ent_update(&space));
  const StandardAtr rec = Measure(space);
  EXPECT_DOUBLE_EQ(rec.area, 12e6);
  EXPECT_DOUBLE_EQ(rec.GrossArea, 12e6);
  EXPECT_DOUBLE_EQ(rec.OutlinePerim, 14000);
  EXPECT_EQ(rec.VoidPerim, 0);
}

// A void one of whose corners touches the outer outline still measures as a hole of its own.
TEST_F(MeasureSpaceTest, VoidTouchingTheOutlineIsStillAVoid) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000));
  AddVoidTo(space, {{4000, 1000}, {3000, 1500}, {3000, 500}});
  const StandardAtr rec = Measure(space);
  EXPECT_NEAR(rec.area, 12e6 - 500000, 1e-6);
  EXPECT_NEAR(rec.VoidPerim, 1000 + 2 * std::hypot(1000.0, 500.0), 1e-9);
  EXPECT_NEAR(rec.OutlinePerim, 14000, 1e-9);
  EXPECT_NEAR(rec.GrossArea, 12e6, 1e-6);
}

// Host calls that fail in the middle of a measurement leave no scratch layer behind (the fixture
// checks the layers after the test).
TEST_F(MeasureSpaceTest, FailingCopyStillDiscardsTheScratchLayer) {
  entity space = AddPolyline(Turned(Rectangle(0, 0, 4000, 3000), 0.5, 0, 0));
  const std::size_t entities = EntityCount();
  gHost.ent_copy = [](entity*, entity*, dcal_bool, dcal_bool) -> dcal_bool { return 0; };
  StandardAtr rec{};
  rec.Flags = kSurface;
  EXPECT_TRUE(MeasureSpace(space, rec));
  EXPECT_DOUBLE_EQ(rec.area, 12e6);
  EXPECT_EQ(EntityCount(), entities);
}

// A chain the host cannot read gives zero for everything found by walking it; the host's own
// area and perimeter stand as the host gives them.
TEST_F(MeasureSpaceTest, UnreadableChainGivesZeroWalkedFigures) {
  entity space = AddPolyline(Rectangle(0, 0, 4000, 3000));
  gHost.polyvert_get = [](pvrec*, lgl_addr, lgl_addr) -> dcal_bool { return 0; };
  StandardAtr rec{};
  rec.Flags = kSurface;
  EXPECT_TRUE(MeasureSpace(space, rec));
  EXPECT_EQ(rec.OutlinePerim, 0);
  EXPECT_EQ(rec.VoidPerim, 0);
  EXPECT_DOUBLE_EQ(rec.area, 12e6);
  EXPECT_DOUBLE_EQ(rec.this_DCPerim, 14000);
}

TEST_F(MeasureSpaceTest, ScratchCopiesAreGoneAfterMeasuring) {
  entity space = AddPolyline(Turned(Rectangle(0, 0, 4000, 3000), 0.3, 0, 0));
  const std::size_t entities = EntityCount();
  for (std::uint16_t flags : {kSurface, kCentreLine}) {
    StandardAtr rec{};
    rec.Flags = flags;
    rec.WallThick = 100;
    ASSERT_TRUE(MeasureSpace(space, rec));
    EXPECT_EQ(EntityCount(), entities);
    EXPECT_EQ(OpenScratchLayers(), 0);
  }
}

}  // namespace
}  // namespace arvena::testing
