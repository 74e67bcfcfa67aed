#include "workbench/dxf/dxf_import.h"

#include <dxflib/dl_codes.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/geometry/text_metrics.h"

namespace arvena::wb::dxf {

namespace {

constexpr double kUnitsPerInch = 32.0;  // the workbench's drawing unit is 1/32 inch
// Coordinates beyond this many drawing units (about 800 km) are taken as damage, not as a plan.
constexpr double kLargestCoordinate = 1e12;
// Block nesting deeper than this is refused, as is an explosion into more entities than this.
constexpr int kDeepestNesting = 32;
constexpr std::size_t kMostEntities = 5'000'000;

constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;

struct Vertex {
  double x = 0, y = 0, bulge = 0;
};

// One entity as read, in the coordinates of the file (or of its block).
struct Shape {
  enum class Kind { line, arc, circle, polyline, text, insert } kind = Kind::line;
  std::string layer;
  int colour = kColourByLayer;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; arc and circle centre in x1, y1
  double radius = 0, startDeg = 0, endDeg = 0;
  std::vector<Vertex> vertices;
  bool closed = false;
  double height = 0, angle = 0;  // text height and direction (radians)
  uint8_t just = just_left;
  std::string text;
  std::string block;  // inserts: the block's name, scale and rotation (degrees) and array
  double sx = 1, sy = 1;
  int cols = 1, rows = 1;
  double colSpacing = 0, rowSpacing = 0;
};

struct Block {
  double baseX = 0, baseY = 0;
  std::vector<Shape> shapes;
};

struct LayerInfo {
  int colour = 7;
  bool on = true;
};

// x' = a x + b y + e, y' = c x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  void apply(double& x, double& y) const {
    const double nx = a * x + b * y + e;
    y = c * x + d * y + f;
    x = nx;
  }
  Affine then(const Affine& o) const {  // this first, then o
    return Affine{o.a * a + o.b * c, o.a * b + o.b * d,       o.c * a + o.d * c,
                  o.c * b + o.d * d, o.a * e + o.b * f + o.e, o.c * e + o.d * f + o.f};
  }
  double det() const { return a * d - b * c; }
  double xScale() const { return std::hypot(a, c); }
  double yScale() const { return std::hypot(b, d); }
  bool conformal() const {
    const double sx = xScale(), sy = yScale();
    const double tol = 1e-9 * std::max(sx, sy);
    return std::abs(sx - sy) <= tol && std::abs(a * b + c * d) <= tol * std::max(sx, sy);
  }
};

// Collects what dxflib reports: layers, blocks and the entities of the model space.
class Collector : public DL_CreationAdapter {
 public:
  std::map<std::string, LayerInfo> layers;
  std::vector<std::string> layerOrder;
  std::map<std::string, Block> blocks;
  std::vector<Shape> model;
  std::map<std::string, std::size_t> skipped;
  int insUnits = -1;
  int measurement = -1;

  void addLayer(const DL_LayerData& data) override {
    if (layers.count(data.name) == 0) layerOrder.push_back(data.name);
    const int colour = attributes.getColor();
    LayerInfo& info = layers[data.name];
    info.colour = std::abs(colour) >= 1 && std::abs(colour) <= 255 ? std::abs(colour) : 7;
    info.on = !data.off && colour >= 0;
  }

  void addBlock(const DL_BlockData& data) override {
    Block& b = blocks[data.name];
    b.baseX = data.bpx;
    b.baseY = data.bpy;
    b.shapes.clear();
    target_ = &b.shapes;
  }
  void endBlock() override { target_ = &model; }

  void addLine(const DL_LineData& d) override {
    Shape s = start(Shape::Kind::line);
    s.x1 = d.x1, s.y1 = d.y1, s.x2 = d.x2, s.y2 = d.y2;
    push(std::move(s));
  }
  // Arcs, circles, polylines and texts are given in their own coordinate system; an extrusion
  // pointing down (what mirroring leaves behind) looks at the plane from below, which flips x
  // and turns angles and bulges round.
  void addArc(const DL_ArcData& d) override {
    Shape s = start(Shape::Kind::arc);
    s.x1 = d.cx, s.y1 = d.cy, s.radius = d.radius, s.startDeg = d.angle1, s.endDeg = d.angle2;
    if (seenFromBelow()) s.x1 = -d.cx, s.startDeg = 180 - d.angle2, s.endDeg = 180 - d.angle1;
    push(std::move(s));
  }
  void addCircle(const DL_CircleData& d) override {
    Shape s = start(Shape::Kind::circle);
    s.x1 = seenFromBelow() ? -d.cx : d.cx, s.y1 = d.cy, s.radius = d.radius;
    push(std::move(s));
  }
  void addPolyline(const DL_PolylineData& d) override {
    Shape s = start(Shape::Kind::polyline);
    s.closed = (d.flags & 1) != 0;
    push(std::move(s));
    openPolyline_ = true;
    polylineFromBelow_ = seenFromBelow();
  }
  void addVertex(const DL_VertexData& d) override {
    if (!openPolyline_ || target_->empty()) return;
    const double f = polylineFromBelow_ ? -1.0 : 1.0;
    target_->back().vertices.push_back(Vertex{f * d.x, d.y, f * d.bulge});
  }
  void endSequence() override { openPolyline_ = false; }
  void endEntity() override {}

  void addText(const DL_TextData& d) override {
    Shape s = start(Shape::Kind::text);
    const bool aligned = d.hJustification != 0 || d.vJustification != 0;
    s.x1 = aligned ? d.apx : d.ipx;
    s.y1 = aligned ? d.apy : d.ipy;
    s.height = d.height;
    s.angle = d.angle;
    s.text = d.text;
    if (seenFromBelow()) s.x1 = -s.x1, s.angle = std::numbers::pi - s.angle;
    const bool middle = d.vJustification == 2 || d.hJustification == 4;
    const int column = d.hJustification == 1 || d.hJustification == 4 ? 1
                       : d.hJustification == 2                        ? 2
                                                                      : 0;
    s.just = static_cast<uint8_t>(column + (middle ? 3 : 0));
    push(std::move(s));
  }
  void addMText(const DL_MTextData& d) override {
    Shape s = start(Shape::Kind::text);
    s.x1 = d.ipx, s.y1 = d.ipy;
    s.height = d.height;
    s.angle = d.angle;
    s.text = plainMText(d.text);
    const int attach = std::clamp(d.attachmentPoint, 1, 9) - 1;
    s.just = static_cast<uint8_t>(attach % 3 + (attach / 3 == 1 ? 3 : 0));
    // MTEXT is placed by the top (attachment row 1) or the bottom (row 3) of its block; a text of
    // the workbench by its first line's baseline, so the point moves down by one text height, or
    // up by the lines below the first. The middle row means the block's middle in both.
    const double lines = static_cast<double>(std::count(s.text.begin(), s.text.end(), '\n') + 1);
    const double down = attach / 3 == 0   ? d.height
                        : attach / 3 == 2 ? -(lines - 1) * geometry::kLinePitch * d.height
                                          : 0.0;
    s.x1 += down * std::sin(s.angle);
    s.y1 -= down * std::cos(s.angle);
    push(std::move(s));
  }

  void addInsert(const DL_InsertData& d) override {
    Shape s = start(Shape::Kind::insert);
    s.block = d.name;
    s.x1 = d.ipx, s.y1 = d.ipy;
    s.sx = d.sx, s.sy = d.sy;
    s.angle = d.angle * std::numbers::pi / 180.0;
    s.cols = std::max(1, d.cols);
    s.rows = std::max(1, d.rows);
    s.colSpacing = d.colSp;
    s.rowSpacing = d.rowSp;
    push(std::move(s));
  }

  // Entities the workbench has no counterpart for are counted by kind.
  void addPoint(const DL_PointData&) override { skip("POINT"); }
  void addXLine(const DL_XLineData&) override { skip("XLINE"); }
  void addRay(const DL_RayData&) override { skip("RAY"); }
  void addEllipse(const DL_EllipseData&) override { skip("ELLIPSE"); }
  void addSpline(const DL_SplineData&) override { skip("SPLINE"); }
  void addTrace(const DL_TraceData&) override { skip("TRACE"); }
  void add3dFace(const DL_3dFaceData&) override { skip("3DFACE"); }
  void addSolid(const DL_SolidData&) override { skip("SOLID"); }
  void addArcAlignedText(const DL_ArcAlignedTextData&) override { skip("ARCALIGNEDTEXT"); }
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override {
    skip("DIMENSION");
  }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override {
    skip("DIMENSION");
  }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override {
    skip("DIMENSION");
  }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override {
    skip("DIMENSION");
  }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override {
    skip("DIMENSION");
  }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override {
    skip("DIMENSION");
  }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override {
    skip("DIMENSION");
  }
  void addLeader(const DL_LeaderData&) override { skip("LEADER"); }
  void addHatch(const DL_HatchData&) override { skip("HATCH"); }
  void addImage(const DL_ImageData&) override { skip("IMAGE"); }

  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$INSUNITS") insUnits = value;
    if (key == "$MEASUREMENT") measurement = value;
  }

 private:
  std::vector<Shape>* target_ = &model;
  bool openPolyline_ = false;
  bool polylineFromBelow_ = false;

  bool seenFromBelow() {
    return getExtrusion() != nullptr && getExtrusion()->getDirection()[2] < 0;
  }

  Shape start(Shape::Kind kind) {
    openPolyline_ = false;
    Shape s;
    s.kind = kind;
    s.layer = attributes.getLayer();
    const int c24 = attributes.getColor24();
    s.colour = c24 >= 0 ? -(c24 + 1) : attributes.getColor();  // negative: a true colour
    return s;
  }
  void push(Shape s) { target_->push_back(std::move(s)); }
  void skip(const std::string& kind) {
    openPolyline_ = false;
    ++skipped[kind];
  }

  // Multi-line text without its formatting codes: paragraph breaks become new lines.
  static std::string plainMText(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const char c = in[i];
      if (c == '{' || c == '}') continue;
      if (c != '\\' || i + 1 >= in.size()) {
        out += c;
        continue;
      }
      const char code = in[++i];
      if (code == 'P' || code == 'n') {
        out += '\n';
      } else if (code == '\\' || code == '{' || code == '}') {
        out += code;
      } else if (code == '~') {
        out += ' ';
      } else if (std::string_view("ACcFfHhQTWpLlOoKk").find(code) != std::string_view::npos) {
        // Codes with an argument run to the next ';'; the others are single switches.
        if (std::string_view("ACcFfHhQTWp").find(code) != std::string_view::npos) {
          const std::size_t end = in.find(';', i);
          i = end == std::string::npos ? in.size() : end;
        }
      } else {
        out += code;
      }
    }
    return out;
  }
};

// Drawing units per file unit for $INSUNITS; 0 (unitless) follows $MEASUREMENT.
bool unitScale(int insUnits, int measurement, double& scale, std::string& name) {
  struct Unit {
    int code;
    const char* name;
    double inches;
  };
  static const Unit kUnits[] = {{1, "inches", 1.0},
                                {2, "feet", 12.0},
                                {3, "miles", 63360.0},
                                {4, "millimetres", 1 / 25.4},
                                {5, "centimetres", 1 / 2.54},
                                {6, "metres", 1000 / 25.4},
                                {7, "kilometres", 1e6 / 25.4},
                                {8, "microinches", 1e-6},
                                {9, "mils", 1e-3},
                                {10, "yards", 36.0},
                                {14, "decimetres", 100 / 25.4}};
  int code = insUnits;
  if (code <= 0) code = measurement == 1 ? 4 : 1;
  for (const Unit& u : kUnits) {
    if (u.code == code) {
      scale = u.inches * kUnitsPerInch;
      name = u.name;
      if (insUnits <= 0) name += " (no $INSUNITS; taken from $MEASUREMENT)";
      return true;
    }
  }
  return false;
}

bool isRealCode(int code) {
  return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
         (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059);
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// dxflib reads a number it cannot parse as 0, and "nan" as a number. Every record (from one group
// code 0 to the next) holding a real value that is not a finite number is taken out before
// dxflib sees it, and counted by its kind.
std::string withoutUnreadableNumbers(std::string_view bytes, ImportSummary& summary) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t recordStart = 0;
  std::string recordKind;
  bool recordBad = false;
  auto endRecord = [&](std::size_t end) {
    if (recordBad) {
      ++summary.skipped[recordKind + " with bad coordinates"];
    } else {
      out.append(bytes.substr(recordStart, end - recordStart));
    }
    recordStart = end;
    recordBad = false;
  };
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t pairStart = pos;
    const std::size_t codeEnd = std::min(bytes.find('\n', pos), bytes.size());
    const std::size_t valueStart = std::min(codeEnd + 1, bytes.size());
    const std::size_t valueEnd = std::min(bytes.find('\n', valueStart), bytes.size());
    pos = std::min(valueEnd + 1, bytes.size());
    const std::string_view codeText = trimmed(bytes.substr(pairStart, codeEnd - pairStart));
    const std::string_view value = trimmed(bytes.substr(valueStart, valueEnd - valueStart));
    int code = -1;
    std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    if (code == 0) {
      endRecord(pairStart);
      recordKind = std::string(value);
    } else if (isRealCode(code)) {
      double v = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v))
        recordBad = true;
    }
  }
  endRecord(bytes.size());
  return out;
}

bool finite(double v) {
  return std::isfinite(v) && std::abs(v) <= kLargestCoordinate;
}

// Writes the collected shapes into the drawing through the host functions.
class Writer {
 public:
  Writer(const Collector& c, ImportSummary& summary, double scale)
      : c_(c), summary_(summary), scale_(scale) {}

  bool prepareLayers(std::string* error) {
    const lgl_addr first = getlyrcurr();
    layer l{};
    if (!lyr_get(first, &l)) {
      if (error) *error = "the drawing has no current layer";
      return false;
    }
    dcal::assign(l.name, std::string("0"));
    if (!lyr_put(&l)) {
      if (error) *error = "cannot name the current layer \"0\"";
      return false;
    }
    layerFor("0");  // finds the renamed layer and gives it the colour and state of DXF's "0"
    for (const std::string& name : c_.layerOrder) layerFor(name);
    return true;
  }

  void writeModel() {
    for (const Shape& s : c_.model) writeShape(s, Affine{}, 7, 0);
  }

 private:
  const Collector& c_;
  ImportSummary& summary_;
  double scale_;
  std::map<std::string, lgl_addr> layers_;
  std::vector<std::string> insertChain_;
  std::set<std::string> reported_;
  bool full_ = false;

  void skip(const std::string& reason) { ++summary_.skipped[reason]; }
  void problem(const std::string& text) {
    if (reported_.insert(text).second) summary_.problems.push_back(text);
  }

  lgl_addr layerFor(const std::string& dxfName) {
    const std::string name = dxfName.empty() ? "0" : dxfName.substr(0, 255);
    auto it = layers_.find(name);
    if (it != layers_.end()) return it->second;
    lgl_addr addr{};
    const str255 n = dcal::make<str255>(name);
    if (!lyr_find(&n, &addr) && !lyr_create(&n, &addr)) addr = getlyrcurr();
    layers_[name] = addr;
    auto info = c_.layers.find(dxfName);
    layer l{};
    if (info != c_.layers.end() && lyr_get(addr, &l)) {
      l.color = hostColour(info->second.colour);
      l.on = info->second.on ? 1 : 0;
      lyr_put(&l);
    }
    return addr;
  }

  static int32_t hostColour(int aci) {
    if (aci < 0) {
      const int rgb = -aci - 1;
      return RGBtoDCADRGB(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                          static_cast<uint8_t>(rgb));
    }
    const int i = std::clamp(aci, 1, 255);
    auto channel = [](double v) { return static_cast<uint8_t>(std::lround(v * 255.0)); };
    return RGBtoDCADRGB(channel(dxfColors[i][0]), channel(dxfColors[i][1]),
                        channel(dxfColors[i][2]));
  }

  int resolveColour(const Shape& s, int blockColour) const {
    if (s.colour == kColourByBlock) return blockColour;
    if (s.colour == kColourByLayer || s.colour > 255) {
      auto info = c_.layers.find(s.layer);
      return info == c_.layers.end() ? 7 : info->second.colour;
    }
    return s.colour;
  }

  // Layer "0" inside a block means the layer of the insert.
  std::string resolveLayer(const Shape& s, const std::string& insertLayer) const {
    return (s.layer == "0" || s.layer.empty()) && !insertLayer.empty() ? insertLayer : s.layer;
  }

  // False once the drawing holds the most entities an import adds; the rest is counted.
  bool roomLeft() {
    if (summary_.read < kMostEntities) return true;
    if (!full_)
      problem("more than " + std::to_string(kMostEntities) + " entities; the rest left out");
    full_ = true;
    skip("beyond the entity limit");
    return false;
  }

  bool add(entity& e, const std::string& layerName, int colour) {
    if (!roomLeft()) return false;
    e.lyr = layerFor(layerName);
    e.color = hostColour(colour);
    if (!ent_add(&e)) {
      skip("refused by the drawing");
      return false;
    }
    ++summary_.read;
    return true;
  }

  bool point(const Affine& t, double x, double y, Point& out) const {
    x *= scale_;
    y *= scale_;
    t.apply(x, y);
    out = Point{x, y, 0};
    return finite(x) && finite(y);
  }

  void writeShape(const Shape& s, const Affine& t, int blockColour, int depth,
                  const std::string& insertLayer = {}) {
    const std::string layerName = resolveLayer(s, insertLayer);
    const int colour = resolveColour(s, blockColour);
    switch (s.kind) {
      case Shape::Kind::line:
        return writeLine(s, t, layerName, colour);
      case Shape::Kind::arc:
      case Shape::Kind::circle:
        return writeArc(s, t, layerName, colour);
      case Shape::Kind::polyline:
        return writePolyline(s, t, layerName, colour);
      case Shape::Kind::text:
        return writeText(s, t, layerName, colour);
      case Shape::Kind::insert:
        return writeInsert(s, t, layerName, colour, depth);
    }
  }

  void writeLine(const Shape& s, const Affine& t, const std::string& layerName, int colour) {
    entity e{};
    ent_init(&e, entlin);
    if (!point(t, s.x1, s.y1, e.u.lin.pt1) || !point(t, s.x2, s.y2, e.u.lin.pt2))
      return badCoordinates("LINE");
    add(e, layerName, colour);
  }

  void writeArc(const Shape& s, const Affine& t, const std::string& layerName, int colour) {
    const char* kind = s.kind == Shape::Kind::arc ? "ARC" : "CIRCLE";
    entity e{};
    ent_init(&e, s.kind == Shape::Kind::arc ? entarc : entcrc);
    if (!point(t, s.x1, s.y1, e.u.arc.cent)) return badCoordinates(kind);
    const double radius = s.radius * scale_ * t.xScale();
    if (!finite(radius) || radius <= 0) return badCoordinates(kind);
    if (!t.conformal()) {
      problem(std::string(kind) + " in a block inserted with unequal x and y scales left out");
      return skip(std::string(kind) + " under unequal scales");
    }
    e.u.arc.rad = radius;
    if (s.kind == Shape::Kind::arc) {
      if (!std::isfinite(s.startDeg) || !std::isfinite(s.endDeg)) return badCoordinates(kind);
      // The ends are carried through the transform; a mirror turns the sweep round.
      const double a1 = s.startDeg * std::numbers::pi / 180, a2 = s.endDeg * std::numbers::pi / 180;
      const double rot = std::atan2(t.c, t.a);
      double b1 = 0, b2 = 0;
      if (t.det() >= 0) {
        b1 = a1 + rot, b2 = a2 + rot;
      } else {
        b1 = rot - a2, b2 = rot - a1;
      }
      e.u.arc.bang = normalAngle(b1);
      e.u.arc.eang = normalAngle(b2);
    } else {
      e.u.arc.bang = 0;
      e.u.arc.eang = 2 * std::numbers::pi;
    }
    add(e, layerName, colour);
  }

  static double normalAngle(double a) {
    a = std::fmod(a, 2 * std::numbers::pi);
    return a < 0 ? a + 2 * std::numbers::pi : a;
  }

  void writePolyline(const Shape& s, const Affine& t, const std::string& layerName, int colour) {
    if (s.vertices.size() < 2) {
      problem("a polyline with fewer than two vertices left out");
      return skip("POLYLINE with fewer than two vertices");
    }
    if (!t.conformal() && std::any_of(s.vertices.begin(), s.vertices.end(),
                                      [](const Vertex& v) { return v.bulge != 0; })) {
      problem("a polyline with arcs in a block inserted with unequal x and y scales left out");
      return skip("POLYLINE under unequal scales");
    }
    const double flip = t.det() < 0 ? -1.0 : 1.0;
    std::vector<pvrec> verts;
    verts.reserve(s.vertices.size());
    for (const Vertex& v : s.vertices) {
      pvrec p{};
      polyvert_init(&p);
      if (!point(t, v.x, v.y, p.pnt) || !std::isfinite(v.bulge)) return badCoordinates("POLYLINE");
      if (v.bulge != 0) {
        p.shape = 1;
        p.bulge = v.bulge * flip;
      } else {
        p.shape = 0;
        dcal_vert_set_marker(&p, 0);
      }
      verts.push_back(p);
    }
    if (!roomLeft()) return;
    entity e{};
    ent_init(&e, entpln);
    for (pvrec& p : verts) {
      if (!polyvert_add(&p, &e.u.pln.frstvert, &e.u.pln.lastvert)) {
        skip("refused by the drawing");
        return;
      }
    }
    e.u.pln.closed = s.closed ? 1 : 0;
    add(e, layerName, colour);
  }

  void writeText(const Shape& s, const Affine& t, const std::string& layerName, int colour) {
    entity e{};
    ent_init(&e, enttxt);
    if (!point(t, s.x1, s.y1, e.u.txt.pnt)) return badCoordinates("TEXT");
    const double height = s.height * scale_ * t.yScale();
    if (!finite(height) || height <= 0 || !std::isfinite(s.angle)) return badCoordinates("TEXT");
    if (s.text.empty()) return skip("TEXT without characters");
    e.u.txt.size = height;
    e.u.txt.ang = normalAngle(s.angle + std::atan2(t.c, t.a));
    e.u.txt.slant = 0;
    e.u.txt.aspect = 1;
    e.u.txt.just = s.just;
    dcal::assign(e.u.txt.str, s.text.substr(0, 255));
    add(e, layerName, colour);
  }

  void writeInsert(const Shape& s, const Affine& t, const std::string& layerName, int colour,
                   int depth) {
    auto it = c_.blocks.find(s.block);
    if (it == c_.blocks.end()) {
      problem("an insert of the undefined block \"" + s.block + "\" left out");
      return skip("INSERT of an undefined block");
    }
    if (std::find(insertChain_.begin(), insertChain_.end(), s.block) != insertChain_.end()) {
      problem("the block \"" + s.block + "\" inserts itself; the inner insert is left out");
      return skip("INSERT of a block into itself");
    }
    if (depth >= kDeepestNesting) {
      problem("blocks nested deeper than " + std::to_string(kDeepestNesting) + " left out");
      return skip("INSERT nested too deep");
    }
    if (!std::isfinite(s.sx) || !std::isfinite(s.sy) || !std::isfinite(s.angle) || s.sx == 0 ||
        s.sy == 0 || !finite(s.colSpacing) || !finite(s.rowSpacing)) {
      return badCoordinates("INSERT");
    }
    const Block& block = it->second;
    insertChain_.push_back(s.block);
    const double cs = std::cos(s.angle), sn = std::sin(s.angle);
    for (int row = 0; row < s.rows && !full_; ++row) {
      for (int col = 0; col < s.cols && !full_; ++col) {
        // Block coordinates: moved off the base point, scaled, turned, moved to the insertion
        // point (array cells are spaced along the turned axes); all in file units, so the
        // outer transform, which works on drawing units, follows a change of units.
        const double ox = col * s.colSpacing, oy = row * s.rowSpacing;
        Affine local{cs * s.sx, -sn * s.sy, sn * s.sx, cs * s.sy, 0, 0};
        const double bx = -block.baseX * s.sx + ox, by = -block.baseY * s.sy + oy;
        local.e = (cs * bx - sn * by + s.x1) * scale_;
        local.f = (sn * bx + cs * by + s.y1) * scale_;
        // Shapes are scaled into drawing units before the transform, so the translation is too.
        const Affine whole = local.then(t);
        for (const Shape& inner : block.shapes) {
          if (full_) break;
          writeShape(inner, whole, colour, depth + 1, layerName);
        }
      }
    }
    insertChain_.pop_back();
  }

  void badCoordinates(const std::string& kind) {
    problem("entities with coordinates that are too large left out");
    skip(kind + " with bad coordinates");
  }
};

}  // namespace

std::size_t ImportSummary::skippedTotal() const {
  std::size_t n = 0;
  for (const auto& [kind, count] : skipped) n += count;
  return n;
}

std::string ImportSummary::text() const {
  std::string out = "read " + std::to_string(read) + " entities";
  if (!units.empty()) out += " (units: " + units + ")";
  out += "; skipped " + std::to_string(skippedTotal());
  if (!skipped.empty()) {
    out += " (";
    bool first = true;
    for (const auto& [kind, count] : skipped) {
      if (!first) out += ", ";
      first = false;
      out += kind + ": " + std::to_string(count);
    }
    out += ")";
  }
  return out;
}

bool importDxf(std::string_view bytes, ImportSummary& summary, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.substr(0, 18) == "AutoCAD Binary DXF")
    return fail("a binary DXF file; only DXF text files are read (save the plan as ASCII DXF)");
  if (bytes.find('\0') != std::string_view::npos)
    return fail("not a DXF text file (it holds zero bytes)");
  if (bytes.find("SECTION") == std::string_view::npos)
    return fail("not a DXF file (no SECTION found)");

  const std::size_t skippedBefore = summary.skippedTotal();
  std::string text = withoutUnreadableNumbers(bytes, summary);
  if (summary.skippedTotal() > skippedBefore)
    summary.problems.push_back("entities with coordinates that are not numbers left out");
  Collector collector;
  bool parsed = true;
  try {
    DL_Dxf reader;
    std::istringstream in{std::move(text)};
    parsed = reader.in(in, &collector);
  } catch (const std::exception& e) {
    summary.problems.push_back(std::string("reading stopped: ") + e.what());
  }
  if (!parsed) summary.problems.push_back("the file could not be read as DXF");
  if (bytes.find("EOF") == std::string_view::npos)
    summary.problems.push_back("the file ends early (no EOF marker); what came before is read");
  for (const auto& [kind, count] : collector.skipped) summary.skipped[kind] += count;

  double scale = kUnitsPerInch;
  if (!unitScale(collector.insUnits, collector.measurement, scale, summary.units)) {
    summary.problems.push_back("unknown drawing units ($INSUNITS " +
                               std::to_string(collector.insUnits) + "); taken as inches");
    unitScale(1, 0, scale, summary.units);
  }
  Writer writer(collector, summary, scale);
  if (!writer.prepareLayers(error)) return false;
  writer.writeModel();
  if (summary.read == 0) {
    std::string why = "no entity could be read";
    if (!summary.problems.empty()) why += ": " + summary.problems.front();
    return fail(why);
  }
  return true;
}

bool importDxfFile(const std::string& path, ImportSummary& summary, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open";
    return false;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    if (error) *error = "cannot read";
    return false;
  }
  return importDxf(bytes, summary, error);
}

bool isDxfPath(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".dxf";
}

}  // namespace arvena::wb::dxf
