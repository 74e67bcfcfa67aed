/*
 * Turns the open drawing into JSON. dumpDrawing walks the layers and, within each, its entities;
 * entities land in one flat list and carry their layer's name instead of being nested under it.
 * Layers, entities and the drawing itself get their attributes through the same chain walk. The
 * options travel down through the helpers and decide whether database addresses appear. The json
 * type keeps object keys sorted, so the order of assignments does not affect the output, while
 * arrays keep the order of the walk.
 */
#include "workbench/files/json_dump.h"

#include <algorithm>
#include <span>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"

namespace arvena::wb::files {

namespace {

using nlohmann::json;

json point(const Point& p) {
  return json::array({p.x, p.y, p.z});
}

json address(lgl_addr a) {
  return json::array({a.page, a.ofs});
}

// Two lower-case digits for each byte, high half first: 0xA3 becomes "a3".
std::string hex(std::span<const uint8_t> bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0xF]);
  }
  return out;
}

template <typename S>
std::string text(const S& s) {
  return dcal::str(s);
}

// The attributes of a chain that starts at first, in their order.
json attributeList(lgl_addr first, const DumpOptions& options) {
  json list = json::array();
  lgl_addr addr = first;
  while (!dcal::isNil(addr)) {
    attrib a{};
    if (!atr_get(&a, addr)) break;
    list.push_back(attributeJson(a, options));
    const lgl_addr next = atr_next(&a);
    // A chain whose next address is the current one would otherwise repeat the same attribute
    // forever.
    if (dcal::sameAddr(next, addr)) break;
    addr = next;
  }
  return list;
}

// Shape 1 is written with its bulge, every other shape with the marker that dcal_vert_marker reads
// from the vertex, so a reader must look at "shape" to know which key to expect.
json vertexJson(const pvrec& v, const DumpOptions& options) {
  json j;
  j["pnt"] = point(v.pnt);
  j["shape"] = v.shape;
  j["hidden"] = v.hidden != 0;
  if (v.shape == 1) {
    j["bulge"] = v.bulge;
  } else {
    j["marker"] = dcal_vert_marker(&v);
  }
  if (options.addresses) j["address"] = address(v.addr);
  return j;
}

json vertices(const entity& e, const DumpOptions& options) {
  json list = json::array();
  for (const pvrec& v : vertexChain(e)) list.push_back(vertexJson(v, options));
  return list;
}

// The stored count is clamped to the array's capacity, so a damaged entity cannot cause a read
// past it: -1 gives an empty list, and a count above max gives max points.
json pointList(const Point* pts, int32_t count, int32_t max) {
  json list = json::array();
  for (int32_t i = 0; i < std::clamp(count, 0, max); ++i) list.push_back(point(pts[i]));
  return list;
}

// Adds the keys that depend on the entity type to an object that already holds the common ones. A
// type without a case adds nothing.
void addGeometry(json& j, const entity& e, const DumpOptions& options) {
  switch (e.enttype) {
    case entlin:
      j["pt1"] = point(e.u.lin.pt1);
      j["pt2"] = point(e.u.lin.pt2);
      break;
    case entarc:
      j["bang"] = e.u.arc.bang;
      j["eang"] = e.u.arc.eang;
      // Arcs and circles share u.arc; an arc only adds its two angles, then takes the circle's
      // keys.
      [[fallthrough]];
    case entcrc:
      j["cent"] = point(e.u.arc.cent);
      j["rad"] = e.u.arc.rad;
      j["base"] = e.u.arc.base;
      j["hite"] = e.u.arc.hite;
      break;
    case enttxt: {
      const ent_text& t = e.u.txt;
      j["pnt"] = point(t.pnt);
      j["size"] = t.size;
      j["ang"] = t.ang;
      j["slant"] = t.slant;
      j["aspect"] = t.aspect;
      j["weight"] = t.weight;
      j["just"] = t.just;
      j["ttf_flags"] = t.ttf_flags;
      j["font"] = text(t.font);
      j["str"] = text(t.str);
      break;
    }
    case entdim:
      j["pt1"] = point(e.u.dim.pt1);
      j["pt2"] = point(e.u.dim.pt2);
      j["txtpnt"] = point(e.u.dim.txtpnt);
      break;
    case entbsp:
      j["points"] = pointList(e.u.bsp.pnt, e.u.bsp.npnt, DCAL_MAX_SPLINE);
      break;
    case entslb:
      j["offset"] = point(e.u.ply.offset);
      // A slab is a polygon with an offset, so its points are written by the polygon case.
      [[fallthrough]];
    case entply:
      j["points"] = pointList(e.u.ply.pnt, e.u.ply.npnt, DCAL_MAX_POLY);
      break;
    case entsym:
      j["name"] = text(e.u.sym.name);
      j["inspt"] = point(e.u.sym.inspt);
      j["xscale"] = e.u.sym.xscale;
      j["yscale"] = e.u.sym.yscale;
      j["ang"] = e.u.sym.ang;
      if (options.addresses) j["symaddr"] = address(e.u.sym.symaddr);
      break;
    case entpln:
      j["base"] = e.u.pln.base;
      j["hite"] = e.u.pln.hite;
      j["closed"] = e.u.pln.closed != 0;
      j["vertices"] = vertices(e, options);
      break;
    default:
      break;
  }
}

json entityJson(const entity& found, const std::string& layer, const DumpOptions& options) {
  // atr_entfirst is given the address of this copy, so the caller's const entity is not passed to
  // it.
  entity e = found;
  json j;
  j["type"] = e.enttype;
  j["kind"] = entityTypeName(e.enttype);
  j["layer"] = layer;
  j["color"] = e.color;
  j["ltype"] = e.ltype;
  j["width"] = e.width;
  j["knockout"] = e.knockout;
  j["spacing"] = e.spacing;
  if (options.addresses) j["address"] = address(e.addr);
  addGeometry(j, e, options);
  j["attributes"] = attributeList(atr_entfirst(&e), options);
  return j;
}

json layerJson(const layer& l, bool current, const DumpOptions& options) {
  json j;
  j["name"] = text(l.name);
  j["on"] = l.on != 0;
  j["locked"] = l.locked != 0;
  j["lyrkind"] = l.lyrkind;
  j["color"] = l.color;
  j["refpnt"] = point(l.refpnt);
  j["spacex"] = l.spacex;
  j["spacey"] = l.spacey;
  j["ang"] = l.ang;
  j["current"] = current;
  if (options.addresses) j["address"] = address(l.addr);
  j["attributes"] = attributeList(atr_lyrfirst(l.addr), options);
  return j;
}

json savedVariables(const savevar& s) {
  json j;
  j["scaletype"] = s.scaletype;
  j["angstyl"] = s.angstyl;
  j["fraction"] = s.fraction != 0;
  j["txtscale"] = s.txtscale != 0;
  j["ortho"] = s.ortho != 0;
  j["copyflag"] = s.copyflag != 0;
  j["scaleindex"] = s.scaleindex;
  j["pickaper"] = s.pickaper;
  j["pickradius"] = s.pickradius;
  j["copysel"] = s.copysel;
  j["dimdecpl"] = s.dimdecpl;
  j["wallwidth"] = s.wallwidth;
  j["txtsize"] = s.txtsize;
  j["txtaspect"] = s.txtaspect;
  j["txtslant"] = s.txtslant;
  j["color"] = s.color;
  j["lyrsearch"] = s.lyrsearch != 0;
  j["copydisp"] = point(s.copydisp);
  j["font"] = text(s.font);
  j["sympath"] = text(s.sympath);
  return j;
}

}  // namespace

std::string entityTypeName(int32_t type) {
  switch (type) {
    case entlin:
      return "line";
    case entarc:
      return "arc";
    case entcrc:
      return "circle";
    case enttxt:
      return "text";
    case entdim:
      return "dimension";
    case entbsp:
      return "spline";
    case entply:
      return "polygon";
    case entsym:
      return "symbol";
    case entslb:
      return "slab";
    case entpln:
      return "polyline";
    default:
      // An unlisted type keeps its number in the name, so 42 reads "type 42".
      return "type " + std::to_string(type);
  }
}

json attributeJson(const attrib& a, const DumpOptions& options) {
  json j;
  j["name"] = text(a.name);
  j["kind"] = a.atrtype;
  if (options.addresses) j["address"] = address(a.addr);
  switch (a.atrtype) {
    case atr_int:
      j["int"] = a.v.int_val;
      break;
    case atr_rl:
      j["real"] = a.v.rl_val;
      break;
    case atr_str:
      j["text"] = text(a.v.str_val);
      break;
    case atr_dis:
      j["distance"] = a.v.dis_val;
      break;
    case atr_ang:
      j["angle"] = a.v.ang_val;
      break;
    case atr_pnt:
      j["point"] = point(a.v.pnt_val);
      break;
    case atr_str255:
    default: {
      // An atr_str255 value and a value of an unlisted kind are both dumped as the raw bytes of
      // the whole value field, so nothing is lost where the kind has no reading here.
      const std::span<const uint8_t> bytes(a.v.long_val, sizeof a.v.long_val);
      if (a.atrtype == atr_str255) {
        // The first byte is the length and the characters follow it: 3, 'a', 'b', 'c' gives "abc".
        // The hex beside it also shows the length byte and whatever lies after the text.
        j["text"] = std::string(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]);
      }
      j["hex"] = hex(bytes);
      break;
    }
  }
  return j;
}

json dumpDrawing(const DumpOptions& options) {
  json doc;
  str255 name{};
  dwgname(&name);
  doc["name"] = text(name);

  const lgl_addr current = getlyrcurr();
  json layers = json::array();
  json entities = json::array();
  for (lgl_addr lyr = lyr_first(); !dcal::isNil(lyr); lyr = lyr_next(lyr)) {
    layer l{};
    // A layer that cannot be read is skipped together with its entities.
    if (!lyr_get(lyr, &l)) continue;
    layers.push_back(layerJson(l, dcal::sameAddr(lyr, current), options));
    const std::string lname = text(l.name);
    // The mode is set up anew for each layer and limited to it, and the same mode must go to
    // ent_first and ent_next so that the walk stays on that layer.
    mode_type mode{};
    mode_init(&mode);
    mode_1lyr(&mode, lyr);
    for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
      entity e{};
      if (ent_get(&e, a)) entities.push_back(entityJson(e, lname, options));
    }
  }
  doc["layers"] = std::move(layers);
  doc["entities"] = std::move(entities);
  doc["attributes"] = attributeList(atr_sysfirst(), options);
  // The "savevar" key is absent, not null, when the host has no saved variables to give.
  if (const savevar* sv = PGSavevar()) doc["savevar"] = savedVariables(*sv);
  return doc;
}

std::string dumpDrawingText(const DumpOptions& options) {
  // Indents by two spaces and leaves non-ASCII characters unescaped. Strings from the drawing need
  // not be valid UTF-8; with the replace handler bad bytes become the replacement character, where
  // the default handler would throw and lose the whole dump.
  return dumpDrawing(options).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace arvena::wb::files
