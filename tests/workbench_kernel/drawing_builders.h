// Small builders for the drawing tests: entities, polylines and attributes made through the host
// functions, as the plug-in makes them.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"

namespace arvena::testing {

inline entity addLine(double x1, double y1, double x2, double y2) {
  entity e;
  ent_init(&e, entlin);
  e.u.lin.pt1 = Point{x1, y1, 0};
  e.u.lin.pt2 = Point{x2, y2, 0};
  ent_add(&e);
  return e;
}

inline entity addText(double x, double y, const std::string& text, double size = 100) {
  entity e;
  ent_init(&e, enttxt);
  e.u.txt.pnt = Point{x, y, 0};
  e.u.txt.size = size;
  dcal::assign(e.u.txt.str, text);
  ent_add(&e);
  return e;
}

// A straight vertex with the given marker word in the first two bytes of its bulge.
inline pvrec straightVertex(double x, double y, uint16_t marker = 0, bool hidden = false) {
  pvrec v;
  polyvert_init(&v);
  v.pnt = Point{x, y, 0};
  v.shape = 0;
  dcal_vert_set_marker(&v, marker);
  v.hidden = hidden;
  return v;
}

// A polyline through the points, built in memory and then added (closed unless told otherwise).
inline entity addPolyline(std::initializer_list<Point> pts, bool closed = true) {
  entity e;
  ent_init(&e, entpln);
  e.u.pln.closed = closed;
  for (const Point& p : pts) {
    pvrec v = straightVertex(p.x, p.y);
    polyvert_add(&v, &e.u.pln.frstvert, &e.u.pln.lastvert);
  }
  ent_add(&e);
  return e;
}

inline entity addRectangle(double x0, double y0, double x1, double y1) {
  return addPolyline({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
}

inline str12 name12(const std::string& s) {
  return dcal::make<str12>(s);
}
inline str255 name255(const std::string& s) {
  return dcal::make<str255>(s);
}

inline attrib intAttribute(const std::string& name, int32_t value) {
  attrib a;
  atr_init(&a, atr_int);
  a.name = name12(name);
  a.v.int_val = value;
  return a;
}

// Every address a scan returns, in order.
inline std::vector<lgl_addr> scanAll(mode_type& m) {
  std::vector<lgl_addr> out;
  for (lgl_addr a = ent_first(&m); !isnil(a); a = ent_next(a, &m)) out.push_back(a);
  return out;
}

inline std::vector<int32_t> ids(const std::vector<lgl_addr>& addrs) {
  std::vector<int32_t> out;
  for (const lgl_addr& a : addrs) out.push_back(a.ofs);
  return out;
}

inline std::vector<pvrec> walkChain(const entity& e) {
  std::vector<pvrec> out;
  for (lgl_addr a = e.u.pln.frstvert; !isnil(a);) {
    pvrec v;
    if (!polyvert_get(&v, a, e.u.pln.frstvert)) break;
    out.push_back(v);
    a = v.next;
  }
  return out;
}

}  // namespace arvena::testing
