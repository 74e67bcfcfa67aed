// Small drawings for the tests, made through the host functions as a plug-in would make them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"

namespace arvena::testing {

inline entity newEntity(int32_t type, int32_t color = 0) {
  entity e{};
  ent_init(&e, type);
  if (color != 0) e.color = color;
  return e;
}

inline entity added(entity e) {
  EXPECT_TRUE(ent_add(&e));
  return e;
}

inline entity addLine(Point a, Point b, int32_t color) {
  entity e = newEntity(entlin, color);
  e.u.lin.pt1 = a;
  e.u.lin.pt2 = b;
  return added(e);
}

struct TestVertex {
  double x, y;
  double bulge = 0;
  bool hidden = false;
  int marker = -1;  // a marker word for a straight vertex, -1 for none
};

// A polyline with the given vertices, added to the drawing.
inline entity addPolyline(std::initializer_list<TestVertex> vertices, bool closed, int32_t color) {
  entity e = newEntity(entpln, color);
  e.u.pln.closed = closed ? 1 : 0;
  for (const TestVertex& tv : vertices) {
    pvrec v{};
    polyvert_init(&v);
    v.pnt = Point{tv.x, tv.y, 0};
    v.shape = tv.bulge != 0 ? 1 : 0;
    v.bulge = tv.bulge;
    v.hidden = tv.hidden ? 1 : 0;
    if (tv.marker >= 0) dcal_vert_set_marker(&v, static_cast<uint16_t>(tv.marker));
    EXPECT_TRUE(polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert));
  }
  return added(e);
}

inline entity addText(Point at, double size, const std::string& text, int32_t color) {
  entity e = newEntity(enttxt, color);
  e.u.txt.pnt = at;
  e.u.txt.size = size;
  e.u.txt.aspect = 1;
  e.u.txt.just = just_left;
  dcal::assign(e.u.txt.str, text);
  return added(e);
}

inline lgl_addr makeLayer(const std::string& name) {
  const str255 n = dcal::make<str255>(name);
  lgl_addr a{};
  EXPECT_TRUE(lyr_create(&n, &a));
  return a;
}

inline void setLayerOn(lgl_addr lyr, bool on) {
  layer l{};
  ASSERT_TRUE(lyr_get(lyr, &l));
  l.on = on ? 1 : 0;
  ASSERT_TRUE(lyr_put(&l));
}

}  // namespace arvena::testing
