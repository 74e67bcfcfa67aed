#include "workbench/dxf/dxf_import.h"

#include <dxflib/dl_codes.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"
#include "workbench/geometry/text_metrics.h"

namespace arvena::wb::dxf {

namespace {

constexpr double kUnitsPerInch = 32.0;  // the workbench's drawing unit is 1/32 inch
// Coordinates beyond this many drawing units (about 800 km) are taken as damage, not as a plan.
constexpr double kLargestCoordinate = 1e12;
// Block nesting deeper than this is refused, as is an explosion into more entities than this.
constexpr int kDeepestNesting = 32;
constexpr std::size_t kMostEntities = 5'000'000;
// The undo history is cleared after this many entities while an import adds them.
constexpr std::size_t kEntitiesBetweenClearing = 4096;
// dxflib reads each line into a buffer of 1024 bytes and never gets past a longer one: every
// line this long or longer is rewritten before dxflib sees it.
constexpr std::size_t kLongestLine = 1000;
constexpr std::size_t kMTextChunk = 250;   // the size of one group 3 piece of an MTEXT's text
constexpr std::size_t kLongestName = 255;  // a layer name in the drawing
constexpr std::size_t kLongestText = 255;  // a text in the drawing
// Unknown entity kinds are counted by name up to this many names; the rest together.
constexpr std::size_t kMostKindNames = 20;

constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;

// What the preparation learns of a record that dxflib does not pass on. It is handed over in the
// record's handle (group 5), which the import does not otherwise use.
enum RecordFlag : int {
  kWide = 1,                // a polyline or vertex with a width
  kInvisible = 2,           // an attribute that is not shown
  kConstantDefinition = 4,  // a constant attribute definition of a block, passed as an attribute
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A value line as dxflib keeps it: without the carriage return of a CR LF line end.
std::string_view withoutReturn(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool isRealCode(int code) {
  return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
         (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
         (code >= 1010 && code <= 1059);
}

bool isIntegerCode(int code) {
  return (code >= 60 && code <= 99) || (code >= 160 && code <= 179) ||
         (code >= 270 && code <= 299) || (code >= 370 && code <= 389) ||
         (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
         (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

// The number in a real value as dxflib reads it (a comma taken as the decimal point); false when
// it is not a finite number.
bool readReal(std::string_view text, double& value) {
  text = trimmed(text);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
    text.remove_prefix(1);
  std::string commaless;
  if (text.find(',') != std::string_view::npos) {
    commaless.assign(text);
    std::replace(commaless.begin(), commaless.end(), ',', '.');
    text = commaless;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool readInteger(std::string_view text, long long& value) {
  text = trimmed(text);
  if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// The blocks that hold the entities of paper-space layouts.
bool isPaperLayoutBlock(std::string_view name) {
  return startsWithNoCase(name, "*Paper_Space");
}

// Record kinds dxflib hands on (or, for ATTDEF, that the preparation takes care of).
bool knownKind(std::string_view kind) {
  static constexpr std::array<std::string_view, 29> kKnown = {
      "POINT",          "LINE",   "XLINE",     "RAY",    "POLYLINE",
      "LWPOLYLINE",     "VERTEX", "SPLINE",    "ARC",    "ELLIPSE",
      "CIRCLE",         "INSERT", "TEXT",      "MTEXT",  "ATTRIB",
      "ARCALIGNEDTEXT", "ATTDEF", "DIMENSION", "LEADER", "HATCH",
      "IMAGE",          "TRACE",  "SOLID",     "3DFACE", "SEQEND",
      "BLOCK",          "ENDBLK", "ENDSEC",    "SECTION"};
  return std::find(kKnown.begin(), kKnown.end(), kind) != kKnown.end();
}

// The DXF text as dxflib is given it, and what was learnt on the way.
struct Prepared {
  std::string text;
  std::optional<std::string> insUnits;     // the $INSUNITS value as written
  std::optional<std::string> measurement;  // the $MEASUREMENT value as written
  // No HEADER, TABLES or BLOCKS section follows the entities, so that each entity of the model
  // can go into the drawing as soon as it is read.
  bool entitiesLast = true;
  bool badNumbers = false;  // records with a real value that is not a number were taken out
};

// Reads the DXF text pair by pair and writes what dxflib is to read:
// - every line that dxflib could not read whole (kLongestLine bytes or more) is rewritten: a
//   number is written in its shortest form; an MTEXT's text is split into group 3 pieces, so
//   that it stays whole; a layer or block name is cut to the longest name the drawing holds,
//   with a note; other texts are cut to what the drawing could hold of them; comments go;
// - a record (from one group code 0 to the next) holding a real value that is not a finite
//   number is taken out and counted, since dxflib would read the number as 0;
// - constant attribute definitions become attributes, and polylines, vertices and attributes
//   carry the RecordFlag bits in their handle;
// - entity kinds dxflib does not know are counted by name, paper-space ones as paper space.
class Preparer {
 public:
  Preparer(std::string_view bytes, ImportSummary& summary) : bytes_(bytes), summary_(summary) {}

  Prepared run() {
    // dxflib takes the MTEXT rotation (group 50) as radians unless the file says it was written
    // by a dxflib later than 2.0.2.0, and otherwise leaves the version it compares unset. This
    // comment comes first; a file's own comment of an older dxflib still counts after it.
    out_.text = "999\ndxflib 3.26.4.0\n";
    out_.text.reserve(bytes_.size() + bytes_.size() / 16 + 64);
    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    while (pos < bytes_.size()) {
      const std::size_t codeEnd = lineEnd(pos);
      const std::string_view codeLine = bytes_.substr(pos, codeEnd - pos);
      const std::size_t valueStart = std::min(codeEnd + 1, bytes_.size());
      const std::size_t valueEnd = lineEnd(valueStart);
      const std::string_view valueLine = bytes_.substr(valueStart, valueEnd - valueStart);
      const std::string_view pair = bytes_.substr(pos, std::min(valueEnd + 1, bytes_.size()) - pos);
      pos = std::min(valueEnd + 1, bytes_.size());
      lineNumber += 2;
      pairRead(codeLine, valueLine, pair, lineNumber - 1);
    }
    endRecord();
    return std::move(out_);
  }

 private:
  struct Record {
    std::string kind;
    std::size_t outStart = 0;  // where it begins in the text for dxflib
    std::size_t kindAt = 0;    // where its kind's name begins there
    bool bad = false;
    bool paper = false;
    int flags = 0;
    long long flags70 = 0;
  };

  std::string_view bytes_;
  ImportSummary& summary_;
  Prepared out_;
  Record record_;
  bool inRecord_ = false;
  std::string section_;
  bool inBlock_ = false;
  bool paperBlock_ = false;
  bool seenEntities_ = false;
  bool namesCut_ = false;
  std::size_t kindNames_ = 0;

  std::size_t lineEnd(std::size_t from) const {
    if (from >= bytes_.size()) return bytes_.size();
    const void* nl = std::memchr(bytes_.data() + from, '\n', bytes_.size() - from);
    return nl == nullptr ? bytes_.size()
                         : static_cast<std::size_t>(static_cast<const char*>(nl) - bytes_.data());
  }

  bool inEntityList() const { return section_ == "ENTITIES" || (section_ == "BLOCKS" && inBlock_); }

  void pairRead(std::string_view codeLine, std::string_view valueLine, std::string_view pair,
                std::size_t lineNumber) {
    long long wide = -1;
    const bool codeRead = readInteger(codeLine, wide);
    const int code = codeRead && wide >= 0 && wide < 100000 ? static_cast<int>(wide) : -1;
    const std::string_view value = withoutReturn(valueLine);
    const bool begins = code == 0 || code == 9;
    if (begins) {
      endRecord();
      beginRecord(std::string(value.substr(0, kLongestLine)));
    } else if (inRecord_) {
      noteValue(code, value);
    }
    const std::size_t at = out_.text.size();
    if (codeLine.size() < kLongestLine && valueLine.size() < kLongestLine) {
      out_.text.append(pair);
      if (pair.empty() || pair.back() != '\n') out_.text += '\n';
      if (begins) record_.kindAt = at + codeLine.size() + 1;
      return;
    }
    const std::string codeText =
        codeRead ? std::to_string(wide) : std::string(trimmed(codeLine).substr(0, 16));
    rewritePair(codeText, code, value, lineNumber);
    if (begins) record_.kindAt = at + codeText.size() + 1;
  }

  void beginRecord(std::string kind) {
    record_ = Record{};
    record_.kind = std::move(kind);
    record_.outStart = out_.text.size();
    inRecord_ = true;
    if (record_.kind == "ENDSEC") {
      section_.clear();
      inBlock_ = paperBlock_ = false;
    } else if (record_.kind == "ENDBLK") {
      inBlock_ = paperBlock_ = false;
    }
  }

  void noteValue(int code, std::string_view value) {
    Record& r = record_;
    if (code == 2 && r.kind == "SECTION") {
      section_ = std::string(trimmed(value));
      if (section_ == "ENTITIES") {
        seenEntities_ = true;
      } else if (seenEntities_ &&
                 (section_ == "HEADER" || section_ == "TABLES" || section_ == "BLOCKS")) {
        out_.entitiesLast = false;
      }
    } else if (code == 2 && r.kind == "BLOCK") {
      inBlock_ = true;
      paperBlock_ = isPaperLayoutBlock(value);
    } else if (code == 67) {
      long long space = 0;
      r.paper = readInteger(value, space) && space == 1;
    } else if (code == 70) {
      readInteger(value, r.flags70);
      if (r.kind == "$INSUNITS") out_.insUnits = std::string(trimmed(value).substr(0, 40));
      if (r.kind == "$MEASUREMENT") out_.measurement = std::string(trimmed(value).substr(0, 40));
    } else if (r.kind == "$INSUNITS" && !out_.insUnits) {
      out_.insUnits = std::string(trimmed(value).substr(0, 40));
    }
    if (isRealCode(code)) {
      double v = 0;
      if (!readReal(value, v)) {
        r.bad = true;
      } else if (v != 0 &&
                 ((code == 43 && r.kind == "LWPOLYLINE") ||
                  ((code == 40 || code == 41) &&
                   (r.kind == "LWPOLYLINE" || r.kind == "POLYLINE" || r.kind == "VERTEX")))) {
        r.flags |= kWide;
      }
    }
  }

  void endRecord() {
    if (!inRecord_) return;
    inRecord_ = false;
    Record& r = record_;
    if (r.bad) {
      out_.text.resize(r.outStart);
      out_.badNumbers = true;
      ++summary_.skipped[r.kind.substr(0, 40) + " with bad coordinates"];
      return;
    }
    bool marked =
        r.kind == "LWPOLYLINE" || r.kind == "POLYLINE" || r.kind == "VERTEX" || r.kind == "ATTRIB";
    if (r.kind == "ATTDEF") {
      if ((r.flags70 & 2) != 0 && r.kindAt + 6 <= out_.text.size() &&
          out_.text.compare(r.kindAt, 6, "ATTDEF") == 0) {
        out_.text.replace(r.kindAt, 6, "ATTRIB");
        r.flags |= kConstantDefinition;
        marked = true;
      } else if (section_ == "ENTITIES") {
        ++summary_.skipped[r.paper ? "paper space" : "ATTDEF"];
      }
    }
    if (r.kind == "ATTRIB" || (r.flags & kConstantDefinition) != 0) {
      if ((r.flags70 & 1) != 0) r.flags |= kInvisible;
    }
    if (marked) {
      out_.text += "5\n";
      out_.text += std::to_string(r.flags);  // read back as hexadecimal: the bits are below 10
      out_.text += '\n';
    }
    if (!knownKind(r.kind) && inEntityList() && r.kind.rfind('$', 0) != 0)
      countUnknown(r.paper || paperBlock_);
  }

  void countUnknown(bool paper) {
    if (paper) {
      ++summary_.skipped["paper space"];
      return;
    }
    std::string name = record_.kind.substr(0, 32);
    const bool readable = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!readable) name = "entities of an unreadable kind";
    auto it = summary_.skipped.find(name);
    if (it == summary_.skipped.end() && kindNames_ >= kMostKindNames) {
      name = "entities of other kinds";
    } else if (it == summary_.skipped.end()) {
      ++kindNames_;
    }
    ++summary_.skipped[name];
  }

  void writePair(std::string_view code, std::string_view value) {
    out_.text.append(code);
    out_.text += '\n';
    out_.text.append(value);
    out_.text += '\n';
  }

  // A pair with a line dxflib could not read, written so that it can.
  void rewritePair(const std::string& codeText, int code, std::string_view value,
                   std::size_t lineNumber) {
    if (value.size() < kLongestLine) return writePair(codeText, value);
    if (code == 999) return;  // a comment
    if (isRealCode(code)) {
      double v = 0;
      if (!readReal(value, v)) return;  // the record is taken out
      std::array<char, 32> buf{};
      const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
      return writePair(codeText, std::string_view(buf.data(), res.ptr - buf.data()));
    }
    if (isIntegerCode(code)) {
      long long n = 0;
      if (readInteger(value, n)) return writePair(codeText, std::to_string(n));
      return writePair(codeText, trimmed(value).substr(0, 20));
    }
    if (record_.kind == "MTEXT" && (code == 1 || code == 3)) {
      // An MTEXT's text may come in pieces of group 3 before the last piece in group 1.
      while (value.size() > kMTextChunk) {
        writePair("3", value.substr(0, kMTextChunk));
        value.remove_prefix(kMTextChunk);
      }
      return writePair(codeText, value);
    }
    if (code == 2 || code == 8) {
      if (!namesCut_) {
        summary_.problems.push_back("line " + std::to_string(lineNumber + 1) + ": a name of " +
                                    std::to_string(value.size()) + " bytes cut to " +
                                    std::to_string(kLongestName) +
                                    " (the longest layer name of a drawing)");
        namesCut_ = true;
      }
      return writePair(codeText, dcal::utf8Cut(value, kLongestName));
    }
    // Texts: the drawing holds far less than this; other values the import does not use.
    writePair(codeText, dcal::utf8Cut(value, kLongestLine - 1));
  }
};

// ---- Texts ----

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads "\U+XXXX" at in[i] (i at the backslash); on success appends the character and moves i
// to the last hex digit.
bool unicodeEscape(std::string_view in, std::size_t& i, std::string& out) {
  if (i + 6 >= in.size() || in[i + 1] != 'U' || in[i + 2] != '+') return false;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(in.data() + i + 3, in.data() + i + 7, value, 16);
  if (ec != std::errc() || end != in.data() + i + 7) return false;
  if (value >= 0x20 && (value < 0xD800 || value > 0xDFFF)) appendUtf8(out, value);
  i += 6;
  return true;
}

// DXF's special characters: %%c diameter (as Ø), %%d degree, %%p plus-minus, %%% percent, %%nnn the
// character of that number; %%u and %%o (underline, overline) switch formatting and go.
// "\U+XXXX" becomes its character.
std::string withSpecialCharacters(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '\\' && unicodeEscape(in, i, out)) continue;
    if (c != '%' || i + 2 >= in.size() || in[i + 1] != '%') {
      out += c;
      continue;
    }
    const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i + 2])));
    if (code == 'c') {
      appendUtf8(out, 0xD8);
    } else if (code == 'd') {
      appendUtf8(out, 0xB0);
    } else if (code == 'p') {
      appendUtf8(out, 0xB1);
    } else if (code == '%') {
      out += '%';
    } else if (code == 'u' || code == 'o' || code == 'k') {
    } else if (i + 4 < in.size() && std::isdigit(static_cast<unsigned char>(in[i + 2])) &&
               std::isdigit(static_cast<unsigned char>(in[i + 3])) &&
               std::isdigit(static_cast<unsigned char>(in[i + 4]))) {
      const int n = (in[i + 2] - '0') * 100 + (in[i + 3] - '0') * 10 + (in[i + 4] - '0');
      if (n >= 32) appendUtf8(out, static_cast<char32_t>(n));
      i += 4;
      continue;
    } else {
      out += c;
      continue;
    }
    i += 2;
  }
  return out;
}

// Multi-line text without its formatting codes: paragraph and column breaks become new lines,
// stacked fractions ("\S1/2;") their two parts with a slash.
std::string plainMText(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= in.size()) {
      out += c;
      continue;
    }
    if (unicodeEscape(in, i, out)) continue;
    const char code = in[++i];
    if (code == 'P' || code == 'N' || code == 'X' || code == 'n') {
      out += '\n';
    } else if (code == '\\' || code == '{' || code == '}') {
      out += code;
    } else if (code == '~') {
      out += ' ';
    } else if (code == 'S') {
      const std::size_t end = std::min(in.find(';', i), in.size());
      bool split = false;
      for (std::size_t k = i + 1; k < end; ++k) {
        const char s = in[k];
        if (s == '\\' && k + 1 < end) {
          out += in[++k];
        } else if (!split && (s == '/' || s == '#' || s == '^')) {
          out += '/';
          split = true;
        } else {
          out += s;
        }
      }
      i = end;
    } else if (std::string_view("ACcFfHhQTWp").find(code) != std::string_view::npos) {
      // Codes with an argument run to the next ';'.
      const std::size_t end = in.find(';', i);
      i = end == std::string_view::npos ? in.size() : end;
    } else if (std::string_view("LlOoKk").find(code) == std::string_view::npos) {
      out += code;
    }
  }
  return out;
}

// ---- Collecting ----

struct Vertex {
  double x = 0, y = 0, bulge = 0;
};

// One entity as read, in the coordinates of the file (or of its block).
struct Shape {
  enum class Kind : uint8_t { line, arc, circle, polyline, text, insert } kind = Kind::line;
  uint8_t just = just_left;
  bool closed = false;
  bool wide = false;  // a polyline with a width
  int colour = kColourByLayer;
  std::string layer;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; arc and circle centre in x1, y1
  double radius = 0, startDeg = 0, endDeg = 0;
  double height = 0, angle = 0, aspect = 1;  // texts: height, direction (radians), width factor
  std::vector<Vertex> vertices;
  std::string text;       // a text's characters, or an insert's block name
  double sx = 1, sy = 1;  // inserts: scale, rotation in angle (radians), array
  int cols = 1, rows = 1;
  double colSpacing = 0, rowSpacing = 0;
  std::vector<Shape> attributes;  // an insert's attributes, in the insert's surroundings
};

struct Block {
  double baseX = 0, baseY = 0;
  std::vector<Shape> shapes;
};

struct LayerInfo {
  int colour = 7;  // a colour index, or a true colour as -(rgb + 1)
  bool on = true;
};

// Collects what dxflib reports: layers, blocks and the entities of the model space. A model
// entity is handed to the sink once it is complete (a polyline after its vertices, an insert
// after its attributes).
class Collector : public DL_CreationAdapter {
 public:
  using Sink = std::function<void(Shape&&)>;
  explicit Collector(Sink sink) : sink_(std::move(sink)) {}

  std::map<std::string, LayerInfo> layers;
  std::vector<std::string> layerOrder;
  std::map<std::string, Block> blocks;
  std::map<std::string, std::size_t> skipped;

  // Hands on the last model entity.
  void finish() { flush(); }

  void addLayer(const DL_LayerData& data) override {
    if (layers.count(data.name) == 0) layerOrder.push_back(data.name);
    const int colour = attributes.getColor();
    const int c24 = attributes.getColor24();
    LayerInfo& info = layers[data.name];
    if (c24 >= 0 && c24 <= 0xFFFFFF) {
      info.colour = -(c24 + 1);
    } else {
      info.colour = std::abs(colour) >= 1 && std::abs(colour) <= 255 ? std::abs(colour) : 7;
    }
    info.on = !data.off && colour >= 0;
  }

  void addBlock(const DL_BlockData& data) override {
    flush();
    Block& b = blocks[data.name];
    b.baseX = data.bpx;
    b.baseY = data.bpy;
    b.shapes.clear();
    block_ = &b.shapes;
    paperBlock_ = isPaperLayoutBlock(data.name);
    current_ = nullptr;
  }
  void endBlock() override {
    block_ = nullptr;
    paperBlock_ = false;
    current_ = nullptr;
  }

  void addLine(const DL_LineData& d) override {
    Shape* s = start(Shape::Kind::line);
    if (s == nullptr) return;
    s->x1 = d.x1, s->y1 = d.y1, s->x2 = d.x2, s->y2 = d.y2;
  }
  // Arcs, circles, polylines and texts are given in their own coordinate system; an extrusion
  // pointing down (what mirroring leaves behind) looks at the plane from below, which flips x
  // and turns angles and bulges round.
  void addArc(const DL_ArcData& d) override {
    Shape* s = start(Shape::Kind::arc);
    if (s == nullptr) return;
    s->x1 = d.cx, s->y1 = d.cy, s->radius = d.radius, s->startDeg = d.angle1, s->endDeg = d.angle2;
    if (seenFromBelow()) s->x1 = -d.cx, s->startDeg = 180 - d.angle2, s->endDeg = 180 - d.angle1;
  }
  void addCircle(const DL_CircleData& d) override {
    Shape* s = start(Shape::Kind::circle);
    if (s == nullptr) return;
    s->x1 = seenFromBelow() ? -d.cx : d.cx, s->y1 = d.cy, s->radius = d.radius;
  }
  void addPolyline(const DL_PolylineData& d) override {
    Shape* s = start(Shape::Kind::polyline);
    if (s == nullptr) return;
    s->closed = (d.flags & 1) != 0;
    s->wide = (attributes.getHandle() & kWide) != 0;
    if (d.number > 0) s->vertices.reserve(static_cast<std::size_t>(std::min(d.number, 4096u)));
    openPolyline_ = true;
    polylineFromBelow_ = seenFromBelow();
  }
  void addVertex(const DL_VertexData& d) override {
    if (!openPolyline_ || current_ == nullptr) return;
    const double f = polylineFromBelow_ ? -1.0 : 1.0;
    current_->vertices.push_back(Vertex{f * d.x, d.y, f * d.bulge});
    // A vertex's own record (old-style polylines) says whether it has a width.
    if (attributes.getHandle() > 0 && (attributes.getHandle() & kWide) != 0) current_->wide = true;
  }
  void endSequence() override {
    openPolyline_ = false;
    openInsert_ = false;
  }
  void endEntity() override {}

  void addText(const DL_TextData& d) override {
    Shape* s = start(Shape::Kind::text);
    if (s != nullptr) fillText(*s, d);
  }

  void addAttribute(const DL_AttributeData& d) override {
    const int flags = attributes.getHandle() < 0 ? 0 : attributes.getHandle();
    if ((flags & kConstantDefinition) != 0) {
      // A constant text of a block definition: drawn with the block.
      if ((flags & kInvisible) == 0) addText(d);
      return;
    }
    // An attribute of the insert before it, placed where it stands.
    if (!openInsert_ || current_ == nullptr || (flags & kInvisible) != 0) return;
    Shape s;
    s.kind = Shape::Kind::text;
    s.layer = attributes.getLayer();
    s.colour = colourOfEntity();
    fillText(s, d);
    current_->attributes.push_back(std::move(s));
  }

  void addMTextChunk(const std::string& text) override { mtextChunks_ += text; }

  void addMText(const DL_MTextData& d) override {
    std::string raw = std::move(mtextChunks_);
    mtextChunks_.clear();
    Shape* s = start(Shape::Kind::text);
    if (s == nullptr) return;
    raw += d.text;
    s->text = withSpecialCharacters(plainMText(raw));
    s->height = d.height;
    // The text's direction: its direction vector (in world coordinates) where it has one,
    // else its rotation, which is measured in its own plane.
    if (d.dirx != 0 || d.diry != 0) {
      s->angle = std::atan2(d.diry, d.dirx);
    } else {
      s->angle = seenFromBelow() ? std::numbers::pi - d.angle : d.angle;
    }
    const int attach = std::clamp(d.attachmentPoint, 1, 9) - 1;
    const int row = attach / 3;  // 0 top, 1 middle, 2 bottom
    const auto lines = static_cast<double>(std::count(s->text.begin(), s->text.end(), '\n') + 1);
    const double factor =
        std::isfinite(d.lineSpacingFactor) && d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1.0;
    const double spacing = geometry::kLinePitch * d.height * factor;
    // The point of a text of the workbench is its first line's baseline, or the middle of the
    // whole block for a middle row (geometry::textLines), as MTEXT's middle row is. The first
    // line's top is one text height above its baseline.
    double up = 0;
    if (row == 0) up = -d.height;
    if (row == 2) up = (lines - 1) * spacing;
    s->x1 = d.ipx - up * std::sin(s->angle);
    s->y1 = d.ipy + up * std::cos(s->angle);
    s->just = static_cast<uint8_t>(attach % 3 + (row == 1 ? 3 : 0));
  }

  void addInsert(const DL_InsertData& d) override {
    Shape* s = start(Shape::Kind::insert);
    if (s == nullptr) return;
    s->text = d.name;
    s->x1 = d.ipx, s->y1 = d.ipy;
    s->sx = d.sx, s->sy = d.sy;
    s->angle = d.angle * std::numbers::pi / 180.0;
    s->cols = std::max(1, d.cols);
    s->rows = std::max(1, d.rows);
    s->colSpacing = d.colSp;
    s->rowSpacing = d.rowSp;
    openInsert_ = true;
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

 private:
  Sink sink_;
  std::vector<Shape>* block_ = nullptr;  // the block being defined, if any
  bool paperBlock_ = false;
  std::optional<Shape> pending_;  // the last model entity, not yet handed on
  Shape* current_ = nullptr;      // the last entity, which vertices and attributes join
  bool openPolyline_ = false;
  bool polylineFromBelow_ = false;
  bool openInsert_ = false;
  std::string mtextChunks_;

  bool seenFromBelow() {
    return getExtrusion() != nullptr && getExtrusion()->getDirection()[2] < 0;
  }

  void flush() {
    if (pending_) {
      sink_(std::move(*pending_));
      pending_.reset();
    }
    current_ = nullptr;
  }

  int colourOfEntity() const {
    const int c24 = attributes.getColor24();
    return c24 >= 0 && c24 <= 0xFFFFFF ? -(c24 + 1) : attributes.getColor();  // negative: rgb
  }

  // Entities of paper space (of a layout's block, or marked so in the entity list) are not part
  // of the model.
  bool inPaperSpace() const {
    return paperBlock_ || (block_ == nullptr && attributes.isInPaperSpace());
  }

  // A new entity: the one before is complete. Null when the entity is left out.
  Shape* start(Shape::Kind kind) {
    openPolyline_ = false;
    openInsert_ = false;
    if (block_ == nullptr) flush();
    current_ = nullptr;
    if (inPaperSpace()) {
      ++skipped["paper space"];
      return nullptr;
    }
    Shape s;
    s.kind = kind;
    s.layer = attributes.getLayer();
    s.colour = colourOfEntity();
    if (block_ != nullptr) {
      block_->push_back(std::move(s));
      current_ = &block_->back();
    } else {
      pending_ = std::move(s);
      current_ = &*pending_;
    }
    return current_;
  }

  void skip(const std::string& kind) {
    openPolyline_ = false;
    openInsert_ = false;
    if (block_ == nullptr) flush();
    current_ = nullptr;
    ++skipped[inPaperSpace() ? std::string("paper space") : kind];
  }

  // TEXT and ATTRIB: the point the text hangs on, its direction and its justification.
  void fillText(Shape& s, const DL_TextData& d) {
    s.height = d.height;
    s.aspect = std::isfinite(d.xScaleFactor) && d.xScaleFactor > 0 ? d.xScaleFactor : 1.0;
    s.text = withSpecialCharacters(d.text);
    double x = d.ipx, y = d.ipy, angle = d.angle;
    const bool hasSecond = std::isfinite(d.apx) && std::isfinite(d.apy);
    int column = 0;
    bool middle = false;
    if (d.hJustification == 3 || d.hJustification == 5) {
      // Aligned and fit: the text runs from the first point to the second; it is centred
      // between them along the line through both.
      column = 1;
      if (hasSecond) {
        if (d.apx != d.ipx || d.apy != d.ipy) angle = std::atan2(d.apy - d.ipy, d.apx - d.ipx);
        x = (d.ipx + d.apx) / 2;
        y = (d.ipy + d.apy) / 2;
      }
    } else if (d.hJustification != 0 || d.vJustification != 0) {
      if (hasSecond) x = d.apx, y = d.apy;
      column = d.hJustification == 1 || d.hJustification == 4 ? 1 : d.hJustification == 2 ? 2 : 0;
      middle = d.vJustification == 2 || d.hJustification == 4;
      if (d.vJustification == 3) {
        // Hung from its top: the baseline lies one text height lower.
        x += d.height * std::sin(angle);
        y -= d.height * std::cos(angle);
      }
    }
    if (seenFromBelow()) x = -x, angle = std::numbers::pi - angle;
    s.x1 = x, s.y1 = y, s.angle = angle;
    s.just = static_cast<uint8_t>(column + (middle ? 3 : 0));
  }
};

// ---- Units ----

struct Unit {
  int code;
  const char* name;
  double inches;
};

constexpr Unit kUnits[] = {{1, "inches", 1.0},
                           {2, "feet", 12.0},
                           {3, "miles", 63360.0},
                           {4, "millimetres", 1 / 25.4},
                           {5, "centimetres", 1 / 2.54},
                           {6, "metres", 1000 / 25.4},
                           {7, "kilometres", 1e6 / 25.4},
                           {8, "microinches", 1e-6},
                           {9, "mils", 1e-3},
                           {10, "yards", 36.0},
                           {11, "angstroms", 1e-7 / 25.4},
                           {12, "nanometres", 1e-6 / 25.4},
                           {13, "microns", 1e-3 / 25.4},
                           {14, "decimetres", 100 / 25.4},
                           {15, "decametres", 1e4 / 25.4},
                           {16, "hectometres", 1e5 / 25.4},
                           {17, "gigametres", 1e12 / 25.4},
                           {18, "astronomical units", 1.495978707e14 / 25.4},
                           {19, "light years", 9.4607304725808e18 / 25.4},
                           {20, "parsecs", 3.0856775814913673e19 / 25.4},
                           {21, "US survey feet", 1200.0 / 3937.0 * 1000 / 25.4},
                           {22, "US survey inches", 100.0 / 3937.0 * 1000 / 25.4},
                           {23, "US survey yards", 3600.0 / 3937.0 * 1000 / 25.4},
                           {24, "US survey miles", 6336000.0 / 3937.0 * 1000 / 25.4}};

const Unit* unitOf(long long code) {
  for (const Unit& u : kUnits)
    if (u.code == code) return &u;
  return nullptr;
}

// Drawing units per file unit, from $INSUNITS; where it is missing, 0 (unitless) or not a unit,
// from $MEASUREMENT (1, metric: millimetres, else inches). summary.units names the unit taken and,
// when $INSUNITS did not give it, why; a $INSUNITS that is not a unit is also a problem.
double unitScale(const Prepared& p, ImportSummary& summary) {
  long long code = 0;
  const Unit* unit = nullptr;
  std::string why;
  bool bad = false;
  if (!p.insUnits) {
    why = "no $INSUNITS";
  } else if (!readInteger(*p.insUnits, code)) {
    why = "$INSUNITS \"" + *p.insUnits + "\" is not a number";
    bad = true;
  } else if (code == 0) {
    why = "$INSUNITS 0, unitless";
  } else if (unit = unitOf(code); unit == nullptr) {
    why = "$INSUNITS " + std::to_string(code) + " is not a unit code";
    bad = true;
  }
  if (unit != nullptr) {
    summary.units = unit->name;
    return unit->inches * kUnitsPerInch;
  }
  long long measurement = -1;
  const bool metric = p.measurement && readInteger(*p.measurement, measurement) && measurement == 1;
  unit = unitOf(metric ? 4 : 1);
  const std::string from = metric          ? "$MEASUREMENT 1, metric"
                           : p.measurement ? "$MEASUREMENT not metric"
                                           : "no $MEASUREMENT";
  summary.units = std::string(unit->name) + " (" + why + "; " + from + ")";
  if (bad) summary.problems.push_back(why + "; the file is read in " + unit->name);
  return unit->inches * kUnitsPerInch;
}

bool finite(double v) {
  return std::isfinite(v) && std::abs(v) <= kLargestCoordinate;
}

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

// Writes the collected shapes into the drawing through the host functions.
class Writer {
 public:
  Writer(const Collector& c, ImportSummary& summary, double scale)
      : c_(c), summary_(summary), scale_(scale) {}

  // Names the drawing's current layer "0" and makes the file's layers; once, before the first
  // entity is written.
  bool prepareLayers() {
    if (prepared_) return ready_;
    prepared_ = true;
    const lgl_addr first = getlyrcurr();
    layer l{};
    if (!lyr_get(first, &l)) {
      error_ = "the drawing has no current layer";
      return false;
    }
    dcal::assign(l.name, std::string("0"));
    if (!lyr_put(&l)) {
      error_ = "cannot name the current layer \"0\"";
      return false;
    }
    layerFor("0");  // finds the renamed layer and gives it the colour and state of DXF's "0"
    for (const std::string& name : c_.layerOrder) layerFor(name);
    ready_ = true;
    return true;
  }

  const std::string& error() const { return error_; }

  void write(const Shape& s) {
    if (prepareLayers()) writeShape(s, Affine{}, 7, 0);
  }

 private:
  const Collector& c_;
  ImportSummary& summary_;
  double scale_;
  std::map<std::string, lgl_addr> layers_;
  std::string lastLayer_;
  lgl_addr lastLayerAddr_{};
  std::vector<std::string> insertChain_;
  std::set<std::string> reported_;
  bool full_ = false;
  bool prepared_ = false;
  bool ready_ = false;
  std::string error_;

  void skip(const std::string& reason) { ++summary_.skipped[reason]; }
  void problem(const std::string& text) {
    if (reported_.insert(text).second) summary_.problems.push_back(text);
  }

  lgl_addr layerFor(const std::string& dxfName) {
    if (!lastLayer_.empty() && dxfName == lastLayer_) return lastLayerAddr_;
    std::string name = dxfName.empty() ? "0" : dxfName;
    if (name.size() > kLongestName) {
      problem("layer names longer than " + std::to_string(kLongestName) + " bytes cut");
      name = dcal::utf8Cut(name, kLongestName);
    }
    auto it = layers_.find(name);
    if (it == layers_.end()) {
      lgl_addr addr{};
      const str255 n = dcal::make<str255>(name);
      if (!lyr_find(&n, &addr) && !lyr_create(&n, &addr)) addr = getlyrcurr();
      it = layers_.emplace(name, addr).first;
      auto info = c_.layers.find(dxfName);
      layer l{};
      if (info != c_.layers.end() && lyr_get(addr, &l)) {
        l.color = hostColour(info->second.colour);
        l.on = info->second.on ? 1 : 0;
        lyr_put(&l);
      }
    }
    lastLayer_ = dxfName;
    lastLayerAddr_ = it->second;
    return it->second;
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

  int layerColour(const std::string& name) const {
    auto info = c_.layers.find(name);
    return info == c_.layers.end() ? 7 : info->second.colour;
  }

  // BYBLOCK is the insert's colour; BYLAYER the colour of the layer the entity ends up on.
  int resolveColour(const Shape& s, const std::string& layerName, int blockColour) const {
    if (s.colour == kColourByBlock) return blockColour;
    if (s.colour == kColourByLayer || s.colour > 255) return layerColour(layerName);
    return s.colour;
  }

  // Layer "0" inside a block means the layer of the insert.
  static const std::string& resolveLayer(const Shape& s, const std::string& insertLayer) {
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
    if (++summary_.read % kEntitiesBetweenClearing == 0) document().clearHistory();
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
    const std::string& layerName = resolveLayer(s, insertLayer);
    const int colour = resolveColour(s, layerName, blockColour);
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
    if (add(e, layerName, colour) && s.wide) ++summary_.altered["polyline width left out"];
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
    e.u.txt.aspect = std::isfinite(s.aspect) && s.aspect > 0 ? s.aspect : 1.0;
    e.u.txt.just = s.just;
    dcal::assign(e.u.txt.str, s.text);
    if (add(e, layerName, colour) && s.text.size() > kLongestText)
      ++summary_.altered["text cut to " + std::to_string(kLongestText) + " bytes"];
  }

  void writeInsert(const Shape& s, const Affine& t, const std::string& layerName, int colour,
                   int depth) {
    explode(s, t, layerName, colour, depth);
    // The insert's attributes stand where they were placed, in the insert's surroundings; on
    // layer "0" they take the insert's layer, BYBLOCK its colour.
    for (const Shape& a : s.attributes) {
      if (full_) break;
      writeShape(a, t, colour, depth + 1, layerName);
    }
  }

  void explode(const Shape& s, const Affine& t, const std::string& layerName, int colour,
               int depth) {
    const std::string& name = s.text;
    auto it = c_.blocks.find(name);
    if (it == c_.blocks.end()) {
      problem("an insert of the undefined block \"" + name + "\" left out");
      return skip("INSERT of an undefined block");
    }
    if (std::find(insertChain_.begin(), insertChain_.end(), name) != insertChain_.end()) {
      problem("the block \"" + name + "\" inserts itself; the inner insert is left out");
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
    insertChain_.push_back(name);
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

// Reads the prepared text with dxflib. dxflib leaves some of its reader's members unset and
// reads them (the version it compares the MTEXT rotation against, among others); the reader is
// made in zeroed memory so that what it reads there is the same every time.
bool parse(std::string text, Collector& collector, ImportSummary& summary) {
  struct Free {
    void operator()(DL_Dxf* d) const {
      d->~DL_Dxf();
      ::operator delete (static_cast<void*>(d), std::align_val_t{alignof(DL_Dxf)});
    }
  };
  void* memory = ::operator new (sizeof(DL_Dxf), std::align_val_t{alignof(DL_Dxf)});
  std::memset(memory, 0, sizeof(DL_Dxf));
  std::unique_ptr<DL_Dxf, Free> reader(new (memory) DL_Dxf);
  bool parsed = true;
  try {
    std::istringstream in{std::move(text)};
    parsed = reader->in(in, &collector);
    collector.finish();
  } catch (const std::exception& e) {
    summary.problems.push_back(std::string("reading stopped: ") + e.what());
  }
  return parsed;
}

// An import is opening a plan, not a step of undo: the drawing's undo history is cleared before
// and after, and every few thousand entities while they are added, so that the open step does not
// hold each entity a second time as its undo image.
class WithoutUndo {
 public:
  WithoutUndo() { document().clearHistory(); }
  ~WithoutUndo() {
    document().refreshExtents();
    document().clearHistory();
  }
  WithoutUndo(const WithoutUndo&) = delete;
  WithoutUndo& operator=(const WithoutUndo&) = delete;
};

bool importPrepared(Prepared prepared, bool endsEarly, ImportSummary& summary, std::string* error) {
  const WithoutUndo withoutUndo;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (prepared.badNumbers)
    summary.problems.push_back("entities with coordinates that are not numbers left out");
  const double scale = unitScale(prepared, summary);

  std::vector<Shape> model;
  const bool streaming = prepared.entitiesLast;
  Writer* writerPtr = nullptr;
  Collector collector([&](Shape&& s) {
    if (streaming) {
      writerPtr->write(s);
    } else {
      model.push_back(std::move(s));
    }
  });
  Writer writer(collector, summary, scale);
  writerPtr = &writer;
  if (!parse(std::move(prepared.text), collector, summary))
    summary.problems.push_back("the file could not be read as DXF");
  if (endsEarly)
    summary.problems.push_back("the file ends early (no EOF marker); what came before is read");
  for (const auto& [kind, count] : collector.skipped) summary.skipped[kind] += count;

  if (!writer.prepareLayers()) return fail(writer.error());
  for (const Shape& s : model) writer.write(s);
  if (summary.read == 0) {
    std::string why = "no entity could be read";
    if (!summary.problems.empty()) why += ": " + summary.problems.front();
    return fail(why);
  }
  return true;
}

// Refuses bytes that are not DXF text; otherwise the text for dxflib.
std::optional<Prepared> prepare(std::string_view bytes, ImportSummary& summary,
                                std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Prepared> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.substr(0, 18) == "AutoCAD Binary DXF")
    return fail("a binary DXF file; only DXF text files are read (save the plan as ASCII DXF)");
  if (bytes.find('\0') != std::string_view::npos)
    return fail("not a DXF text file (it holds zero bytes)");
  if (bytes.find("SECTION") == std::string_view::npos)
    return fail("not a DXF file (no SECTION found)");
  if (bytes.find('\n') == std::string_view::npos && bytes.find('\r') != std::string_view::npos) {
    // Lines ended by carriage returns alone.
    std::string lines(bytes);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    return Preparer(lines, summary).run();
  }
  return Preparer(bytes, summary).run();
}

}  // namespace

std::size_t ImportSummary::alteredTotal() const {
  std::size_t n = 0;
  for (const auto& [what, count] : altered) n += count;
  return n;
}

std::size_t ImportSummary::skippedTotal() const {
  std::size_t n = 0;
  for (const auto& [kind, count] : skipped) n += count;
  return n;
}

std::string ImportSummary::text() const {
  auto list = [](const std::map<std::string, std::size_t>& counts) {
    std::string out = " (";
    bool first = true;
    for (const auto& [kind, count] : counts) {
      if (!first) out += ", ";
      first = false;
      out += kind + ": " + std::to_string(count);
    }
    return out + ")";
  };
  std::string out = "read " + std::to_string(read) + " entities";
  if (!units.empty()) out += " (units: " + units + ")";
  if (!altered.empty()) out += "; altered " + std::to_string(alteredTotal()) + list(altered);
  out += "; skipped " + std::to_string(skippedTotal());
  if (!skipped.empty()) out += list(skipped);
  return out;
}

bool importDxf(std::string_view bytes, ImportSummary& summary, std::string* error) {
  std::optional<Prepared> prepared = prepare(bytes, summary, error);
  if (!prepared) return false;
  const bool endsEarly = bytes.find("EOF") == std::string_view::npos;
  return importPrepared(std::move(*prepared), endsEarly, summary, error);
}

bool importDxfFile(const std::string& path, ImportSummary& summary, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open";
    return false;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    if (error) *error = "cannot read";
    return false;
  }
  std::optional<Prepared> prepared = prepare(bytes, summary, error);
  if (!prepared) return false;
  const bool endsEarly = bytes.find("EOF") == std::string::npos;
  std::string().swap(bytes);  // the file's bytes are not needed beside the prepared text
  return importPrepared(std::move(*prepared), endsEarly, summary, error);
}

bool isDxfPath(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".dxf";
}

}  // namespace arvena::wb::dxf
