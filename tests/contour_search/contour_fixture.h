// Drawing plain lines for the contour search and reading back what it traced.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/plan_faces.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "tests/support/geos.h"
#include "tests/support/host_fixture.h"
#include "workbench/session/menu_state.h"

namespace arvena::testing {

struct XY {
  double x, y;
};

// The area of a loop whose sides may be arcs: its corners' polygon and each arc's circular segment.
inline double LoopArea(const std::vector<geometry::PlanXY>& pts,
                       const std::vector<double>& bulges) {
  double twice = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const geometry::PlanXY a = pts[i], b = pts[(i + 1) % pts.size()];
    twice += a.x * b.y - a.y * b.x;
    if (bulges[i] == 0) continue;
    const double theta = 4 * std::atan(std::abs(bulges[i]));
    const double r =
        std::hypot(b.x - a.x, b.y - a.y) * (1 + bulges[i] * bulges[i]) / (4 * std::abs(bulges[i]));
    twice += (bulges[i] > 0 ? 1 : -1) * r * r * (theta - std::sin(theta));
  }
  return twice / 2;
}

// A traced outline read back from the drawing: its outer loop and its voids.
struct TracedRoom {
  std::vector<XY> outer;
  std::vector<std::vector<XY>> voids;
};

inline TracedRoom ReadRoom(const entity& pln) {
  TracedRoom out;
  std::vector<XY>* into = &out.outer;
  for (const pvrec& v : geometry::ReadChain(pln)) {
    if (geometry::IsVoidConnector(v)) {
      out.voids.emplace_back();
      into = &out.voids.back();
      continue;
    }
    if (geometry::StartsVoidPart(v)) continue;  // the closing vertex repeats the void's first
    into->push_back({v.pnt.x, v.pnt.y});
  }
  return out;
}

class ContourTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The shipped message file, so that the error line shows the real message.
    const std::string support = dir("support") + "mervane/";
    std::filesystem::create_directories(support);
    for (const char* f : {"Arvena.msg", "Arvena.lbl"})
      std::filesystem::copy_file(std::string(ARVENA_SOURCE_DIR) + "/support/" + f, support + f);
    ASSERT_TRUE(LoadMessageFiles("Arvena", true));
  }

  // Starts over with an empty drawing within one test.
  void fresh() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    HostTest::SetUp();
  }

  entity addLine(double x1, double y1, double x2, double y2) {
    entity e{};
    host().ent_init(&e, entlin);
    e.u.lin.pt1 = Point{x1, y1, 0};
    e.u.lin.pt2 = Point{x2, y2, 0};
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }

  // An arc from angle from to angle to (radians, counter-clockwise), or a whole circle.
  entity addArc(double cx, double cy, double r, double from, double to) {
    entity e{};
    host().ent_init(&e, entarc);
    e.u.arc.cent = Point{cx, cy, 0};
    e.u.arc.rad = r;
    e.u.arc.bang = from;
    e.u.arc.eang = to;
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }
  entity addCircle(double cx, double cy, double r) {
    entity e{};
    host().ent_init(&e, entcrc);
    e.u.arc.cent = Point{cx, cy, 0};
    e.u.arc.rad = r;
    EXPECT_TRUE(host().ent_add(&e));
    return e;
  }

  // Lines from point to point, closed back to the first.
  void addLoop(const std::vector<XY>& pts) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const XY& a = pts[i];
      const XY& b = pts[(i + 1) % pts.size()];
      addLine(a.x, a.y, b.x, b.y);
    }
  }

  static std::vector<XY> points(const entity& pln) {
    std::vector<XY> out;
    lgl_addr at = pln.u.pln.frstvert;
    pvrec v{};
    while (!dcal::isNil(at) && host().polyvert_get(&v, at, pln.u.pln.frstvert)) {
      out.push_back({v.pnt.x, v.pnt.y});
      if (v.last) break;
      at = v.next;
    }
    return out;
  }

  // Entities of one type on every layer; with unmarkedOnly, those not marked by ent_setunused.
  static int count(int type, bool unmarkedOnly = false) {
    mode_type m{};
    host().mode_init(&m);
    host().mode_lyr(&m, 2);
    host().mode_enttype(&m, type);
    if (unmarkedOnly) host().mode_ignore(&m, true);
    int n = 0;
    for (lgl_addr a = host().ent_first(&m); !dcal::isNil(a); a = host().ent_next(a, &m)) ++n;
    return n;
  }

  static int layerCount() {
    int n = 0;
    for (lgl_addr l = host().lyr_first(); !dcal::isNil(l); l = host().lyr_next(l)) ++n;
    return n;
  }

  static std::string errorLine() { return wb::session::menuState().error; }

  // ---- GEOS oracle ----
  using Geom = Geos::Geom;
  Geom polygon(const std::vector<XY>& pts) const { return geos_.polygon(pts); }
  // The polygon moved inwards by d, corners kept square.
  Geom shrunk(const GEOSGeometry* g, double d) const { return geos_.mitredBuffer(g, -d); }
  double area(const GEOSGeometry* g) const { return geos_.area(g); }
  // Area of the parts where the two shapes differ: 0 when they cover the same ground.
  double difference(const GEOSGeometry* a, const GEOSGeometry* b) const {
    return geos_.differenceArea(a, b);
  }

  Geos geos_;
};

}  // namespace arvena::testing
