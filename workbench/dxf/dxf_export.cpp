#include "workbench/dxf/dxf_export.h"

#include <dxflib/dl_codes.h>
#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "contract/short_string.hpp"
#include "fileio/atomic_write.h"
#include "workbench/api/host_api.h"
#include "workbench/files/drawing_file.h"

namespace arvena::wb::dxf {

namespace {

constexpr double kUnitsPerInch = 32.0;  // the file is written in inches

// dxflib writes through a DL_WriterA; this one collects the text in memory so that the file is
// written by the atomic writer. The base class's own file is never opened (empty name).
class TextWriter : public DL_WriterA {
 public:
  TextWriter() : DL_WriterA("", DL_Codes::AC1015) {}
  mutable std::string text;

  void dxfReal(int gc, double value) const override {
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    pair(gc, std::string_view(buf, static_cast<std::size_t>(end - buf)));
  }
  void dxfInt(int gc, int value) const override { pair(gc, std::to_string(value)); }
  void dxfHex(int gc, int value) const override {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(value), 16).ptr;
    std::string hex(buf, end);
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return std::toupper(c); });
    pair(gc, hex);
  }
  void dxfString(int gc, const char* value) const override { pair(gc, value ? value : ""); }
  void dxfString(int gc, const std::string& value) const override { pair(gc, value); }

 private:
  void pair(int gc, std::string_view value) const {
    text += std::to_string(gc);
    text += '\n';
    text += value;
    text += '\n';
  }
};

// A loop of a polyline: its points and the bulge of the side that starts at each.
struct Loop {
  std::vector<Point> points;
  std::vector<double> bulges;
};

bool isConnector(const pvrec& v) {
  return v.shape != 1 && (dcal_vert_marker(&v) & 0x3) != 0;
}

// The outer loop and each void of a space as loops of their own: connector vertices (marker bits
// 0 and 1) separate them and belong to none.
std::vector<Loop> loopsOf(const std::vector<pvrec>& chain) {
  std::vector<Loop> loops;
  bool open = false;
  for (const pvrec& v : chain) {
    if (isConnector(v)) {
      open = false;
      continue;
    }
    if (!open) loops.emplace_back();
    open = true;
    loops.back().points.push_back(v.pnt);
    loops.back().bulges.push_back(v.shape == 1 ? v.bulge : 0.0);
  }
  return loops;
}

// A host colour as 0xRRGGBB (the host gives it as 0x00BBGGRR).
uint32_t rgbOf(int32_t hostColour) {
  const uint32_t ref = DCADRGBtoRGB(hostColour);
  return (ref & 0xFF) << 16 | (ref & 0xFF00) | (ref >> 16 & 0xFF);
}

// The DXF colour index nearest to an RGB colour (the exact colour goes with it as a true colour).
int nearestIndex(uint32_t rgb) {
  const double r = (rgb >> 16 & 0xFF) / 255.0, g = (rgb >> 8 & 0xFF) / 255.0,
               b = (rgb & 0xFF) / 255.0;
  int best = 7;
  double bestDistance = std::numeric_limits<double>::max();
  for (int i = 1; i <= 255; ++i) {
    const double dr = dxfColors[i][0] - r, dg = dxfColors[i][1] - g, db = dxfColors[i][2] - b;
    const double d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

// The true colour to write beside a colour index: none (-1) when the index gives the colour
// exactly, so that readers without true colours and readers with them agree.
int trueColour(uint32_t rgb, int index) {
  const auto channel = [](double v) { return static_cast<uint32_t>(std::lround(v * 255.0)); };
  const uint32_t indexed = channel(dxfColors[index][0]) << 16 | channel(dxfColors[index][1]) << 8 |
                           channel(dxfColors[index][2]);
  return indexed == rgb ? -1 : static_cast<int>(rgb);
}

// Attributes of an entity or layer in the given colour.
DL_Attributes colouredAs(const std::string& layerName, uint32_t rgb, const char* lineType) {
  const int index = nearestIndex(rgb);
  return DL_Attributes(layerName, index, trueColour(rgb, index), 0, lineType);
}

// Layer names lose the characters DXF does not allow in them.
std::string dxfName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos) c = '_';
  }
  return out.empty() ? std::string("0") : out;
}

double inches(double units) {
  return units / kUnitsPerInch;
}
double degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

class Exporter {
 public:
  Exporter(DL_Dxf& dxf, TextWriter& w, ExportSummary& summary)
      : dxf_(dxf), w_(w), summary_(summary) {}

  void writeLayers(const std::vector<layer>& layers) {
    w_.tableLayers(static_cast<int>(layers.size()));
    for (const layer& l : layers) {
      // dxflib writes the colour negative itself for a layer that is off.
      const DL_Attributes a = colouredAs(dxfName(dcal::view(l.name)), rgbOf(l.color), "CONTINUOUS");
      dxf_.writeLayer(w_, DL_LayerData(dxfName(dcal::view(l.name)), 0, l.on == 0), a);
    }
    w_.tableEnd();
  }

  void writeEntity(entity& e, const std::string& layerName) {
    const DL_Attributes a = colouredAs(layerName, rgbOf(e.color), "BYLAYER");
    switch (e.enttype) {
      case entlin:
        dxf_.writeLine(w_,
                       DL_LineData(inches(e.u.lin.pt1.x), inches(e.u.lin.pt1.y), 0,
                                   inches(e.u.lin.pt2.x), inches(e.u.lin.pt2.y), 0),
                       a);
        break;
      case entarc:
        dxf_.writeArc(w_,
                      DL_ArcData(inches(e.u.arc.cent.x), inches(e.u.arc.cent.y), 0,
                                 inches(e.u.arc.rad), degrees(e.u.arc.bang), degrees(e.u.arc.eang)),
                      a);
        break;
      case entcrc:
        dxf_.writeCircle(
            w_,
            DL_CircleData(inches(e.u.arc.cent.x), inches(e.u.arc.cent.y), 0, inches(e.u.arc.rad)),
            a);
        break;
      case enttxt:
        writeText(e, a);
        break;
      case entpln:
        writePolyline(e, a);
        break;
      case entply:
      case entslb:
        writePolygon(e.u.ply, a);
        break;
      default:
        ++summary_.skipped[kindName(e.enttype)];
        return;
    }
    ++summary_.written;
  }

 private:
  DL_Dxf& dxf_;
  TextWriter& w_;
  ExportSummary& summary_;

  static std::string kindName(int32_t type) {
    switch (type) {
      case entdim:
        return "dimension";
      case entbsp:
        return "spline";
      case entsym:
        return "symbol";
      default:
        return "entity type " + std::to_string(type);
    }
  }

  void writeText(entity& e, const DL_Attributes& a) {
    const ent_text& t = e.u.txt;
    const std::string text = dcal::str(t.str);
    const int column = t.just % 3;
    const bool middle = t.just >= just_mid_left && t.just <= just_mid_right;
    const double h = inches(t.size);
    if (text.find('\n') != std::string::npos) {
      writeMText(t, text, column, middle, a);
      return;
    }
    // Group 10 is the left end of the baseline and group 11 the justification point, as CAD
    // programs write them; readers that ignore the justification then still place the text.
    Point box[4];
    txtbox(&e, box);
    const double x = inches(t.pnt.x), y = inches(t.pnt.y);
    const double bx = inches(box[0].x), by = inches(box[0].y);
    const int hJust = column;
    const int vJust = middle ? 2 : 0;
    dxf_.writeText(w_,
                   DL_TextData(bx, by, 0, x, y, 0, h, t.aspect > 0 ? t.aspect : 1.0, 0, hJust,
                               vJust, text, "STANDARD", t.ang),
                   a);
  }

  // A text with line breaks as MTEXT. The workbench places such a text by its first line's
  // baseline (or the middle of the block for the middle justifications); MTEXT places it by the
  // top of the block, so the insertion point moves up by one text height (half the block's
  // height for the middle row, which MTEXT measures the same way).
  void writeMText(const ent_text& t, const std::string& text, int column, bool middle,
                  const DL_Attributes& a) {
    std::string m;
    for (char c : text) {
      if (c == '\n') {
        m += "\\P";
      } else {
        m += c;
      }
    }
    const double up = middle ? 0.0 : t.size;
    const double x = inches(t.pnt.x - up * std::sin(t.ang));
    const double y = inches(t.pnt.y + up * std::cos(t.ang));
    const int attach = (middle ? 4 : 1) + column;
    dxf_.writeMText(w_,
                    DL_MTextData(x, y, 0, std::cos(t.ang), std::sin(t.ang), 0, inches(t.size), 0,
                                 attach, 1, 2, 1.0, m, "STANDARD", t.ang),
                    a);
  }

  void writeLoop(const std::vector<Point>& points, const std::vector<double>& bulges, bool closed,
                 const DL_Attributes& a) {
    dxf_.writePolyline(w_, DL_PolylineData(static_cast<int>(points.size()), 0, 0, closed ? 1 : 0),
                       a);
    for (std::size_t i = 0; i < points.size(); ++i) {
      dxf_.writeVertex(w_, DL_VertexData(inches(points[i].x), inches(points[i].y), 0, bulges[i]));
    }
    dxf_.writePolylineEnd(w_);
  }

  void writePolyline(entity& e, const DL_Attributes& a) {
    const std::vector<Loop> loops = loopsOf(vertexChain(e));
    // The fill goes first: readers that paint in file order then draw the outline over it.
    const str12 name = dcal::make<str12>("DC_FILL");
    attrib fillAttribute{};
    if (atr_entfind(&e, &name, &fillAttribute) && fillAttribute.atrtype == atr_str255) {
      dcal_fill fill{};
      std::memcpy(&fill, fillAttribute.v.long_val, sizeof fill);
      if (fill.magic == 'F') writeFill(loops, fill, a);
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
      // Voids (every loop after the first) are closed whatever the outline is.
      writeLoop(loops[i].points, loops[i].bulges, e.u.pln.closed != 0 || i > 0, a);
    }
  }

  // A solid HATCH over the loops; each side is a line edge or, with a bulge, an arc edge.
  void writeFill(const std::vector<Loop>& loops, const dcal_fill& fill,
                 const DL_Attributes& outline) {
    const DL_Attributes a = colouredAs(outline.getLayer(), rgbOf(fill.color), "BYLAYER");
    dxf_.writeHatch1(w_, DL_HatchData(static_cast<int>(loops.size()), true, 1.0, 0.0, "SOLID"), a);
    for (const Loop& loop : loops) {
      const std::size_t n = loop.points.size();
      dxf_.writeHatchLoop1(w_, DL_HatchLoopData(static_cast<int>(n)));
      for (std::size_t i = 0; i < n; ++i) {
        const Point& p = loop.points[i];
        const Point& q = loop.points[(i + 1) % n];
        writeHatchSide(p, q, loop.bulges[i]);
      }
      dxf_.writeHatchLoop2(w_, DL_HatchLoopData(static_cast<int>(n)));
    }
    dxf_.writeHatch2(w_, DL_HatchData(static_cast<int>(loops.size()), true, 1.0, 0.0, "SOLID"), a);
  }

  void writeHatchSide(const Point& p, const Point& q, double bulge) {
    const double x1 = inches(p.x), y1 = inches(p.y), x2 = inches(q.x), y2 = inches(q.y);
    const double chord = std::hypot(x2 - x1, y2 - y1);
    if (bulge == 0 || chord == 0) {
      dxf_.writeHatchEdge(w_, DL_HatchEdgeData(x1, y1, x2, y2));
      return;
    }
    // The arc through both ends that sweeps 4 atan(bulge), counter-clockwise when positive.
    const double sweep = 4 * std::atan(bulge);
    const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const double toCentre = radius * std::cos(std::abs(sweep) / 2) * (bulge > 0 ? 1 : -1);
    const double nx = -(y2 - y1) / chord, ny = (x2 - x1) / chord;
    const double cx = mx + nx * toCentre, cy = my + ny * toCentre;
    const double a1 = std::atan2(y1 - cy, x1 - cx), a2 = std::atan2(y2 - cy, x2 - cx);
    // Clockwise edges are written with their angles mirrored, as DXF hatch edges expect.
    if (bulge > 0) {
      dxf_.writeHatchEdge(w_, DL_HatchEdgeData(cx, cy, radius, a1, a2, true));
    } else {
      dxf_.writeHatchEdge(w_, DL_HatchEdgeData(cx, cy, radius, -a1, -a2, false));
    }
  }

  void writePolygon(const ent_polygon& ply, const DL_Attributes& a) {
    const int n = std::clamp(ply.npnt, 0, DCAL_MAX_POLY);
    std::vector<Point> points(ply.pnt, ply.pnt + n);
    writeLoop(points, std::vector<double>(points.size(), 0.0), true, a);
  }
};

// Calls f with every entity of the listed layers and its layer's DXF name, layer by layer.
template <typename F>
void forEachEntity(const std::vector<layer>& layers, F&& f) {
  for (const layer& l : layers) {
    const std::string name = dxfName(dcal::view(l.name));
    mode_type mode{};
    mode_init(&mode);
    mode_1lyr(&mode, l.addr);
    for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
      entity e{};
      if (ent_get(&e, a)) f(e, name);
    }
  }
}

bool written(int32_t type) {
  return type == entlin || type == entarc || type == entcrc || type == enttxt || type == entpln ||
         type == entply || type == entslb;
}

// The box round everything the export writes, in the file's units (inches).
struct Extents {
  Point lo{0, 0, 0}, hi{0, 0, 0};
  bool empty = true;
};

Extents drawingExtents(const std::vector<layer>& layers) {
  Extents x;
  forEachEntity(layers, [&x](entity& e, const std::string&) {
    if (!written(e.enttype)) return;
    Point lo{}, hi{};
    ent_extent(&e, &lo, &hi);
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) ||
        !std::isfinite(hi.y)) {
      return;
    }
    if (x.empty) {
      x.lo = lo, x.hi = hi, x.empty = false;
      return;
    }
    x.lo.x = std::min(x.lo.x, lo.x), x.lo.y = std::min(x.lo.y, lo.y);
    x.hi.x = std::max(x.hi.x, hi.x), x.hi.y = std::max(x.hi.y, hi.y);
  });
  x.lo = Point{inches(x.lo.x), inches(x.lo.y), 0};
  x.hi = Point{inches(x.hi.x), inches(x.hi.y), 0};
  return x;
}

void writePoint(const TextWriter& w, int code, const Point& p) {
  w.dxfReal(code, p.x);
  w.dxfReal(code + 10, p.y);
  w.dxfReal(code + 20, 0.0);
}

// The header: AutoCAD 2004 text (the first version with true colours), inches, and the drawing's
// extents, which readers use to size the page and the first view.
void writeHeader(const TextWriter& w, const Extents& x) {
  // dxflib's readers recognise their own files by this comment (and read MTEXT angles in
  // degrees only then).
  w.comment("dxflib " DL_VERSION);
  w.sectionHeader();
  w.dxfString(9, "$ACADVER");
  w.dxfString(1, "AC1018");
  w.dxfString(9, "$HANDSEED");
  w.dxfHex(5, 0xFFFF);
  w.dxfString(9, "$INSUNITS");
  w.dxfInt(70, 1);
  w.dxfString(9, "$EXTMIN");
  writePoint(w, 10, x.lo);
  w.dxfString(9, "$EXTMAX");
  writePoint(w, 10, x.hi);
  w.dxfString(9, "$LIMMIN");
  w.dxfReal(10, x.lo.x);
  w.dxfReal(20, x.lo.y);
  w.dxfString(9, "$LIMMAX");
  w.dxfReal(10, x.hi.x);
  w.dxfReal(20, x.hi.y);
  w.sectionEnd();
}

// The viewport table with the one active viewport, centred on the drawing and showing all of it
// with a twentieth to spare on each side.
void writeActiveViewport(const TextWriter& w, const Extents& x) {
  const double width = std::max(x.hi.x - x.lo.x, 1.0);
  const double height = std::max(x.hi.y - x.lo.y, 1.0);
  const double aspect = std::clamp(width / height, 0.2, 5.0);
  const double viewHeight = 1.1 * std::max(height, width / aspect);
  w.dxfString(0, "TABLE");
  w.dxfString(2, "VPORT");
  w.dxfHex(5, 0x8);
  w.dxfString(100, "AcDbSymbolTable");
  w.dxfInt(70, 1);
  w.dxfString(0, "VPORT");
  w.handle();
  w.dxfString(100, "AcDbSymbolTableRecord");
  w.dxfString(100, "AcDbViewportTableRecord");
  w.dxfString(2, "*Active");
  w.dxfInt(70, 0);
  w.dxfReal(10, 0.0);
  w.dxfReal(20, 0.0);
  w.dxfReal(11, 1.0);
  w.dxfReal(21, 1.0);
  w.dxfReal(12, (x.lo.x + x.hi.x) / 2);
  w.dxfReal(22, (x.lo.y + x.hi.y) / 2);
  w.dxfReal(13, 0.0);
  w.dxfReal(23, 0.0);
  w.dxfReal(14, 1.0);
  w.dxfReal(24, 1.0);
  w.dxfReal(15, 1.0);
  w.dxfReal(25, 1.0);
  w.dxfReal(16, 0.0);
  w.dxfReal(26, 0.0);
  w.dxfReal(36, 1.0);
  w.dxfReal(17, 0.0);
  w.dxfReal(27, 0.0);
  w.dxfReal(37, 0.0);
  w.dxfReal(40, viewHeight);
  w.dxfReal(41, aspect);
  w.dxfReal(42, 50.0);
  w.dxfReal(43, 0.0);
  w.dxfReal(44, 0.0);
  w.dxfReal(50, 0.0);
  w.dxfReal(51, 0.0);
  w.dxfInt(71, 0);
  w.dxfInt(72, 100);
  w.dxfInt(73, 1);
  w.dxfInt(74, 3);
  w.dxfInt(75, 0);
  w.dxfInt(76, 0);
  w.dxfInt(77, 0);
  w.dxfInt(78, 0);
  w.dxfString(0, "ENDTAB");
}

// The font file a text style names for the drawing's font: a name with an extension as it is, a
// CAD font name (such as "Romans") as its shape file, and the plain "txt" font when none is set.
std::string fontFile(std::string font) {
  if (font.empty()) return "txt.shx";
  if (font.find('.') != std::string::npos) return font;
  std::transform(font.begin(), font.end(), font.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return font + ".shx";
}

// The style table with STANDARD, naming the drawing's font so that readers draw texts in it
// rather than in a wider face of their own choosing.
void writeStandardStyle(const TextWriter& w, const std::string& font) {
  w.tableStyle(1);
  w.dxfString(0, "STYLE");
  w.handle();
  w.dxfString(100, "AcDbSymbolTableRecord");
  w.dxfString(100, "AcDbTextStyleTableRecord");
  w.dxfString(2, "STANDARD");
  w.dxfInt(70, 0);
  w.dxfReal(40, 0.0);
  w.dxfReal(41, 1.0);
  w.dxfReal(50, 0.0);
  w.dxfInt(71, 0);
  w.dxfReal(42, 2.5);
  w.dxfString(3, fontFile(font));
  w.dxfString(4, "");
  w.tableEnd();
}

}  // namespace

std::string ExportSummary::text() const {
  std::size_t skippedTotal = 0;
  std::string kinds;
  for (const auto& [kind, count] : skipped) {
    skippedTotal += count;
    kinds += (kinds.empty() ? "" : ", ") + kind + ": " + std::to_string(count);
  }
  std::string out =
      "wrote " + std::to_string(written) + " entities; skipped " + std::to_string(skippedTotal);
  if (!kinds.empty()) out += " (" + kinds + ")";
  return out;
}

std::string exportDxf(ExportSummary& summary) {
  std::vector<layer> layers;
  for (lgl_addr lyr = lyr_first(); !dcal::isNil(lyr); lyr = lyr_next(lyr)) {
    layer l{};
    if (lyr_get(lyr, &l) && l.lyrkind == -1) layers.push_back(l);
  }
  const Extents extents = drawingExtents(layers);
  const savevar* vars = PGSavevar();
  const std::string font = vars ? dcal::str(vars->font) : std::string();

  DL_Dxf dxf;
  TextWriter w;
  writeHeader(w, extents);

  w.sectionTables();
  writeActiveViewport(w, extents);
  w.tableLinetypes(3);
  dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
  dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
  dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
  w.tableEnd();
  Exporter exporter(dxf, w, summary);
  exporter.writeLayers(layers);
  writeStandardStyle(w, font);
  dxf.writeView(w);
  dxf.writeUcs(w);
  w.tableAppid(1);
  dxf.writeAppid(w, "ACAD");
  w.tableEnd();
  dxf.writeDimStyle(w, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(w);
  w.tableEnd();
  w.sectionEnd();

  w.sectionBlocks();
  dxf.writeBlock(w, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(w, "*Model_Space");
  dxf.writeBlock(w, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(w, "*Paper_Space");
  w.sectionEnd();

  w.sectionEntities();
  forEachEntity(
      layers, [&](entity& e, const std::string& layerName) { exporter.writeEntity(e, layerName); });
  w.sectionEnd();
  dxf.writeObjects(w);
  dxf.writeObjectsEnd(w);
  w.dxfEOF();
  return w.text;
}

bool exportDxfFile(const std::string& path, ExportSummary& summary, std::string* error) {
  return fileio::writeFileAtomically(path, exportDxf(summary), error);
}

}  // namespace arvena::wb::dxf
