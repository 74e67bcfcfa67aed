// The sample drawn into the drawing through the host: every wall line of the plan as a plain line
// on the current layer "Walls", the title on "Text", nothing else.
#include "workbench/files/sample_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "contract/short_string.hpp"
#include "tests/support/host_fixture.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/json_dump.h"
#include "workbench/files/sample_plan.h"

namespace arvena::testing {
namespace {

using SampleDrawingTest = HostTest;

std::vector<entity> entitiesOn(lgl_addr lyr) {
  std::vector<entity> out;
  mode_type mode{};
  mode_init(&mode);
  mode_1lyr(&mode, lyr);
  for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
    entity e{};
    if (ent_get(&e, a)) out.push_back(e);
  }
  return out;
}

bool samePoint(const Point& p, const wb::files::PlanPoint& q) {
  return std::abs(p.x - q.x) < 1e-9 && std::abs(p.y - q.y) < 1e-9 && p.z == 0;
}

TEST_F(SampleDrawingTest, DrawsEveryWallLineOnTheWallLayerAndTheTitleOnItsOwn) {
  std::string error;
  ASSERT_TRUE(wb::files::buildSampleDrawing(&error)) << error;

  std::vector<std::string> names;
  for (lgl_addr a = lyr_first(); !dcal::isNil(a); a = lyr_next(a)) {
    layer l{};
    ASSERT_TRUE(lyr_get(a, &l));
    names.push_back(dcal::str(l.name));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Walls", "Text"}));

  const lgl_addr walls = getlyrcurr();
  layer current{};
  ASSERT_TRUE(lyr_get(walls, &current));
  EXPECT_EQ(dcal::str(current.name), "Walls");

  auto expected = wb::files::wallLines(wb::files::samplePlan());
  const auto drawn = entitiesOn(walls);
  ASSERT_EQ(drawn.size(), expected.size());
  for (const entity& e : drawn) {
    ASSERT_EQ(e.enttype, entlin);
    const auto match = std::find_if(expected.begin(), expected.end(), [&](const auto& l) {
      return samePoint(e.u.lin.pt1, l.a) && samePoint(e.u.lin.pt2, l.b);
    });
    ASSERT_NE(match, expected.end())
        << "a line the plan does not have: " << e.u.lin.pt1.x << "," << e.u.lin.pt1.y;
    expected.erase(match);
  }

  const str255 textName = dcal::make<str255>("Text");
  lgl_addr text{};
  ASSERT_TRUE(lyr_find(&textName, &text));
  const auto titles = entitiesOn(text);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].enttype, enttxt);
  EXPECT_EQ(dcal::str(titles[0].u.txt.str), wb::files::samplePlan().title);
  // The title stands above the building.
  Point box[4];
  entity title = titles[0];
  txtbox(&title, box);
  double top = 0;
  for (const auto& p : wb::files::samplePlan().footprint) top = std::max(top, p.y);
  EXPECT_GT(box[0].y, top + wb::files::samplePlan().wallThickness / 2);
}

// examples/sample.arv is the sample as the runner saves it; it must still load and hold exactly
// what the built-in sample holds (regenerate it with "arvena save --sample --out" when not).
TEST_F(SampleDrawingTest, TheExampleFileHoldsTheBuiltInSample) {
  std::string error;
  ASSERT_TRUE(wb::files::buildSampleDrawing(&error)) << error;
  wb::files::DumpOptions plain;
  plain.addresses = false;
  auto built = wb::files::dumpDrawing(plain);
  ASSERT_TRUE(wb::loadDrawing(std::string(ARVENA_SOURCE_DIR) + "/examples/sample.arv", &error))
      << error;
  auto loaded = wb::files::dumpDrawing(plain);
  built.erase("name");
  loaded.erase("name");
  EXPECT_EQ(loaded["layers"], built["layers"]);
  EXPECT_EQ(loaded["entities"], built["entities"]);
  EXPECT_EQ(loaded["attributes"], built["attributes"]);
}

}  // namespace
}  // namespace arvena::testing
