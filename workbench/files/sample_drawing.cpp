/*
 * Turns the plan's computed geometry into host entities, one call per wall line and one for the
 * title. The wall layer's address is fetched first, since each line needs it and the last step
 * selects it again. The first failed call ends the build, and earlier changes are not rolled back.
 */
#include "workbench/files/sample_drawing.h"

#include <algorithm>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/files/sample_plan.h"

namespace arvena::wb::files {

namespace {

// Always returns false, so callers can report and return in one statement; a null error drops the
// text.
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// The layer the walls go on: the drawing's current layer, renamed.
bool prepareWallLayer(lgl_addr* addr, std::string* error) {
  *addr = getlyrcurr();
  layer l{};
  if (!lyr_get(*addr, &l)) return fail(error, "the drawing has no current layer");
  dcal::assign(l.name, kSampleWallLayer);
  l.on = 1;
  if (!lyr_put(&l)) return fail(error, "cannot rename the current layer to \"Walls\"");
  return true;
}

bool addLine(lgl_addr lyr, const PlanLine& line) {
  entity e{};
  ent_init(&e, entlin);
  e.lyr = lyr;
  e.u.lin.pt1 = Point{line.a.x, line.a.y, 0};
  e.u.lin.pt2 = Point{line.b.x, line.b.y, 0};
  return ent_add(&e) != 0;
}

bool addTitle(const SamplePlan& plan, std::string* error) {
  lgl_addr lyr{};
  const str255 name = dcal::make<str255>(kSampleTextLayer);
  // Creation is tried only when the lookup fails, so an existing layer of that name is reused.
  if (!lyr_find(&name, &lyr) && !lyr_create(&name, &lyr)) {
    return fail(error, "cannot create the layer \"Text\"");
  }
  // The footprint must not be empty. Here top is 480 * 32 = 15360 and left is 0, which puts the
  // title at (-96, 15744), 9 inches above the wall's outer face.
  double top = plan.footprint.front().y;
  double left = plan.footprint.front().x;
  for (const PlanPoint& p : plan.footprint) {
    top = std::max(top, p.y);
    left = std::min(left, p.x);
  }
  entity e{};
  ent_init(&e, enttxt);
  e.lyr = lyr;
  // Above the outer face of the north wall, left-aligned with the west wall's outer face.
  e.u.txt.pnt = Point{left - plan.wallThickness / 2, top + 12 * kUnitsPerInch, 0};
  e.u.txt.size = 12 * kUnitsPerInch;
  e.u.txt.ang = 0;
  e.u.txt.slant = 0;
  e.u.txt.aspect = 1;
  e.u.txt.just = just_left;
  dcal::assign(e.u.txt.str, plan.title);
  if (!ent_add(&e)) return fail(error, "cannot add the title text");
  return true;
}

}  // namespace

bool buildSampleDrawing(std::string* error) {
  const SamplePlan& plan = samplePlan();
  lgl_addr walls{};
  if (!prepareWallLayer(&walls, error)) return false;
  for (const PlanLine& line : wallLines(plan)) {
    if (!addLine(walls, line)) return fail(error, "cannot add a wall line");
  }
  if (!addTitle(plan, error)) return false;
  // Comes after the title so that the walls layer ends up current whatever addTitle selected.
  lyr_set(walls);
  return true;
}

}  // namespace arvena::wb::files
