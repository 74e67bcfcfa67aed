// The host fill of a space polyline.
#include "macro/model/space_fill.h"

#include <gtest/gtest.h>

#include "contract/short_string.hpp"
#include "tests/space_model/space_model_fixture.h"

namespace arvena::model {
namespace {

using SpaceFillTest = SpaceModelTest;

// Checks how a new space polyline gets its solid fill, first the decision taken from the option
// fields, then the attribute that carries the fill on an entity. The fixture points the process
// state at locals_, so values set there are the options in force when FillForNewSpace runs. The
// other tests attach fills, read them back and look at the host's own attributes to see under
// which name a fill is really stored.
TEST_F(SpaceFillTest, NewSpacesAreFilledAsTheOptionsSay) {
  struct Case {
    const char* what;
    std::uint8_t fillOn;
    std::int32_t firstColour;
    std::uint8_t outline;
    std::uint8_t opacity;
    bool filled;
    std::int32_t colour;  // 0: the host's current colour
  };
  const Case cases[] = {
      {"fill off", 0, 14, 1, 200, false, 0},
      {"first recent colour", 1, 14, 1, 200, true, 14},
      {"no recent colour: the host's", 1, 0, 0, 99, true, 0},
  };
  for (const Case& c : cases) {
    locals_.PlnFill = c.fillOn;
    locals_.FillColours[0] = c.firstColour;
    locals_.FilOutLn = c.outline;
    locals_.Opacity = c.opacity;
    const auto f = FillForNewSpace();
    ASSERT_EQ(f.has_value(), c.filled) << c.what;
    // With the fill off there is no value to look at, so that case ends here; the checks below
    // dereference f.
    if (!f) continue;
    const std::int32_t want = c.colour ? c.colour : host().PGSavevar()->color;
    EXPECT_EQ(f->colour, want) << c.what;
    EXPECT_EQ(f->outline, c.outline != 0) << c.what;
    EXPECT_EQ(f->opacity, c.opacity) << c.what;
  }
}

TEST_F(SpaceFillTest, AFillIsAttachedOnceAndReadBack) {
  entity space = AddEntity();
  EXPECT_FALSE(ReadSpaceFill(space));
  ASSERT_TRUE(AttachSpaceFill(space, {33, true, 128}));
  ASSERT_TRUE(AttachSpaceFill(space, {44, false, 64}));
  const auto f = ReadSpaceFill(space);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->colour, 44);
  EXPECT_FALSE(f->outline);
  EXPECT_EQ(f->opacity, 64);
  int fills = 0;
  // Attaching a second time must replace the first fill, not add another. The walk counts the
  // stored attributes by name, because ReadSpaceFill alone could not show a leftover duplicate.
  for (lgl_addr p = host().atr_entfirst(&space); !dcal::isNil(p);) {
    attrib a{};
    if (!host().atr_get(&a, p)) break;
    if (dcal::view(a.name) == "DC_FILL") ++fills;
    p = host().atr_next(&a);
  }
  EXPECT_EQ(fills, 1);
}

TEST_F(SpaceFillTest, AParkedFillIsReadAndStaysParked) {
  entity space = AddEntity();
  attrib a{};
  host().InitSolidFillAttribute(&a, 21, 1, 255);
  // Only the name differs from an ordinary solid fill, and that is what makes this one parked.
  a.name = dcal::make<str12>("ZR_FILL");
  ASSERT_TRUE(host().atr_add2ent(&space, &a));
  ASSERT_TRUE(ReadSpaceFill(space));
  EXPECT_EQ(ReadSpaceFill(space)->colour, 21);
  ASSERT_TRUE(AttachSpaceFill(space, {22, true, 255}));
  const str12 fill = dcal::make<str12>("DC_FILL");
  attrib found{};
  // The new colour went into the parked attribute, 21 becoming 22, and no DC_FILL appeared beside
  // it.
  EXPECT_FALSE(host().atr_entfind(&space, &fill, &found));
  EXPECT_EQ(ReadSpaceFill(space)->colour, 22);
}

TEST_F(SpaceFillTest, AttributesThatAreNoFillAreNotRead) {
  entity space = AddEntity();
  attrib a{};
  // The name is that of a fill but the kind is a string, so a match by name alone is not enough.
  host().atr_init(&a, atr_str);
  a.name = dcal::make<str12>("DC_FILL");
  ASSERT_TRUE(host().atr_add2ent(&space, &a));
  EXPECT_FALSE(ReadSpaceFill(space));
}

}  // namespace
}  // namespace arvena::model
