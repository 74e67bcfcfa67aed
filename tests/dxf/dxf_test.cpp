// DXF import and export checked against an independent reader and writer (ezdxf, through
// tests/dxf/ezdxf_tool.py): plans ezdxf writes import with the geometry ezdxf itself explodes them
// to, drawings exported read back with the same entities, and damaged files are refused or read
// in part with what was left out counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>

#include "tests/support/host_fixture.h"
#include "tests/workbench_files/drawing_builders.h"
#include "workbench/dxf/dxf_export.h"
#include "workbench/dxf/dxf_import.h"
#include "workbench/files/json_dump.h"

namespace arvena::testing {
namespace {

using nlohmann::json;
namespace dxf = wb::dxf;

// ezdxf is a Debian package, installed for the system's python.
const std::string kPython = "/usr/bin/python3";
// The path is fixed at build time by ARVENA_SOURCE_DIR, so the tests find the tool whatever
// directory they are started from.
const std::string kTool = std::string(ARVENA_SOURCE_DIR) + "/tests/dxf/ezdxf_tool.py";

// Runs the tool through a shell and returns what it prints on standard output. Because a shell
// parses args, callers put paths in single quotes and may add a redirection.
std::string runTool(const std::string& args) {
  const std::string cmd = kPython + " " + kTool + " " + args;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // pclose waits for the tool and gives its exit status. A bad status marks the test as failed but
  // does not stop it, so the output collected so far is still returned.
  EXPECT_EQ(::pclose(pipe), 0) << cmd;
  return out;
}

// Parsing is done with exceptions off: output that is not JSON gives a discarded value, for which
// is_object() is false. That is why callers assert is_object() before they index the result. The
// how argument is the tool's subcommand, such as "read", "read-flat" or "check".
json readWithEzdxf(const std::string& path, const std::string& how = "read") {
  const std::string out = runTool(how + " '" + path + "'");
  return json::parse(out, nullptr, false);
}

// Numbers equal within tol, everything else exactly.
bool near(const json& a, const json& b, double tol = 1e-4) {
  // Numbers are handled before the type check because JSON keeps integers and floats as different
  // types: 0 and 0.0 must match here, and the next line would reject them.
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= tol;
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!near(a[i], b[i], tol)) return false;
    return true;
  }
  // The sizes are already known to be equal, so finding every key of a in b also proves that b has
  // no extra key.
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !near(it.value(), b[it.key()], tol)) return false;
    return true;
  }
  return a == b;
}

// Every expected entity is matched by one actual entity, and none is left over.
void expectSameEntities(json expected, json actual) {
  // Layer and true colour are dropped from the actual side alone, so an expected entity must not
  // carry these keys: near() would find the object sizes different. Tests that care about them
  // check them separately.
  for (json& e : actual) {
    e.erase("layer");
    e.erase("rgb");
  }
  // Equal counts, together with each actual entity being used at most once, are what prove that
  // none is left over. The assertion ends this helper, not the calling test.
  ASSERT_EQ(expected.size(), actual.size())
      << "expected " << expected.dump() << "\nactual " << actual.dump();
  std::vector<bool> used(actual.size(), false);
  for (const json& e : expected) {
    bool found = false;
    for (std::size_t i = 0; i < actual.size() && !found; ++i) {
      // The order of the two lists does not matter: the first unused entity that is near enough is
      // taken and marked, so two identical expected entities need two actual ones.
      if (!used[i] && near(e, actual[i])) used[i] = found = true;
    }
    EXPECT_TRUE(found) << "no match for " << e.dump() << "\nin " << actual.dump();
  }
}

class DxfTest : public HostTest {
 protected:
  std::string path(const std::string& name) { return dir("dxf") + name; }

  // Walks the drawing layer by layer, with the mode restricted to one layer at a time, and counts
  // the entities of the given type. Type 0 counts all of them. An address ent_get cannot read is
  // not counted.
  int countOf(int32_t type) {
    int n = 0;
    for (lgl_addr lyr = lyr_first(); !dcal::isNil(lyr); lyr = lyr_next(lyr)) {
      mode_type mode{};
      mode_init(&mode);
      mode_1lyr(&mode, lyr);
      for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
        entity e{};
        if (ent_get(&e, a) && (type == 0 || e.enttype == type)) ++n;
      }
    }
    return n;
  }
};

// A round trip: the tool writes a plan, the import reads it, the export writes the drawing out
// again, and ezdxf reads both files. A loss in either the import or the export shows up as a
// difference between the two lists.
TEST_F(DxfTest, PlanWrittenByEzdxfImportsWithTheGeometryEzdxfExplodesItTo) {
  const std::string plan = path("plan.dxf");
  runTool("write-plan '" + plan + "'");
  dxf::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::importDxfFile(plan, summary, &error)) << error;
  // Nothing may be skipped, or the comparison below would report missing entities without saying
  // why.
  EXPECT_EQ(summary.skippedTotal(), 0u) << summary.text();
  EXPECT_EQ(summary.units, "millimetres");

  // What was read goes back out in inches; ezdxf reads both and they must agree.
  const std::string back = path("back.dxf");
  dxf::ExportSummary written;
  ASSERT_TRUE(dxf::exportDxfFile(back, written, &error)) << error;
  json expected = readWithEzdxf(plan, "read-flat");
  json actual = readWithEzdxf(back);
  ASSERT_TRUE(expected.is_object() && actual.is_object());
  // Code 1 of $INSUNITS stands for inches, although the plan was in millimetres.
  EXPECT_EQ(actual["insunits"], 1);
  // Multi-line texts are checked on import against ezdxf in the table of cases below; where an
  // export puts them is the export's own matter.
  for (json* list : {&expected["entities"], &actual["entities"]}) {
    // The filter runs over both lists through pointers, so that the counts compared afterwards
    // stay comparable.
    json kept = json::array();
    for (const json& e : *list)
      if (e["type"] != "MTEXT") kept.push_back(e);
    *list = kept;
  }
  expectSameEntities(expected["entities"], actual["entities"]);

  // Layers keep their colours and state; block contents on layer "0" take the insert's layer.
  std::map<std::string, json> layers;
  // Keyed by name, so the checks do not depend on the order in which the layers were written.
  for (const json& l : actual["layers"]) layers[l["name"]] = l;
  // This has to stop the test on a missing layer: operator[] would add a null entry, and
  // get<bool>() on a null value throws.
  ASSERT_TRUE(layers.count("0") && layers.count("Walls") && layers.count("Furniture"));
  EXPECT_EQ(layers["0"]["color"], 6);
  EXPECT_EQ(layers["Walls"]["color"], 1);
  EXPECT_FALSE(layers["Walls"]["off"].get<bool>());
  EXPECT_EQ(layers["Furniture"]["color"], 3);
  EXPECT_TRUE(layers["Furniture"]["off"].get<bool>());
}

// Builds a drawing by hand and compares its export with fixed values. The drawing has 32 units to
// the inch and the file is in inches, so the line's end at (320, 64) is expected at (10, 2).
TEST_F(DxfTest, ExportReadsBackInEzdxfWithTheSameEntities) {
  const lgl_addr rooms = makeLayer("Rooms");
  setLayerOn(makeLayer("Hidden"), false);
  // What is drawn from here on is expected on "Rooms"; "Hidden" stays empty and is there for its
  // off state alone.
  lyr_set(rooms);
  const int32_t red = RGBtoDCADRGB(255, 0, 0);
  addLine(Point{0, 0, 0}, Point{320, 64, 0}, red);
  entity arc = newEntity(entarc, red);
  arc.u.arc.cent = Point{32, 32, 0};
  arc.u.arc.rad = 16;
  arc.u.arc.bang = 0;
  // Angles are in radians in the drawing and in degrees in the file: pi / 2 is expected back as
  // 90.
  arc.u.arc.eang = std::numbers::pi / 2;
  added(arc);
  entity circle = newEntity(entcrc, red);
  circle.u.arc.cent = Point{64, 0, 0};
  circle.u.arc.rad = 8;
  circle.u.arc.eang = 2 * std::numbers::pi;
  added(circle);
  addText(Point{32, 64, 0}, 16, "Office", red);
  // The line break is what makes this an MTEXT in the file. It is placed by its top, one text
  // height above the first baseline: 128 / 32 + 16 / 32 = 4.5.
  addText(Point{32, 128, 0}, 16, "Room\nNorth", red);
  // A space: outer loop with an arc side, then one void reached through a connector at the start
  // point and left through a closing vertex.
  entity space = addPolyline({{0, 0},
                              {640, 0, 0.5},
                              {640, 320},
                              {0, 320},
                              {0, 0, 0, true, 1},
                              {64, 64},
                              {64, 128},
                              {128, 128},
                              {128, 64},
                              {64, 64, 0, true, 2}},
                             true, red);
  // A fill colour no palette index gives exactly travels as a true colour.
  attrib fill{};
  // The expected area_rgb is this colour packed as 0xRRGGBB: 10 * 65536 + 20 * 256 + 250 = 660730.
  InitSolidFillAttribute(&fill, RGBtoDCADRGB(10, 20, 250), 1, 128);
  ASSERT_TRUE(atr_add2ent(&space, &fill));

  const std::string out = path("drawing.dxf");
  dxf::ExportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::exportDxfFile(out, summary, &error)) << error;
  // The summary counts drawing entities, not DXF ones: a line, an arc, a circle, two texts and the
  // space make 6. The space alone becomes three entities in the file, two outlines and a hatch,
  // hence the eight expected below.
  EXPECT_EQ(summary.written, 6u) << summary.text();

  const json read = readWithEzdxf(out);
  ASSERT_TRUE(read.is_object());
  // The third number of a point is the bulge of the side that starts there. The connector and
  // closing vertices of the void do not appear: each loop is a closed polyline of its own, and the
  // hatch has both loops as its paths.
  const json expected = json::parse(R"([
    {"type": "LINE", "start": [0, 0], "end": [10, 2]},
    {"type": "ARC", "center": [1, 1], "radius": 0.5, "angles": [0, 90]},
    {"type": "CIRCLE", "center": [2, 0], "radius": 0.25},
    {"type": "TEXT", "insert": [1, 2], "height": 0.5, "text": "Office", "rotation": 0},
    {"type": "MTEXT", "insert": [1, 4.5], "height": 0.5, "text": "Room\nNorth"},
    {"type": "LWPOLYLINE", "closed": true,
     "points": [[0, 0, 0], [20, 0, 0.5], [20, 10, 0], [0, 10, 0]]},
    {"type": "LWPOLYLINE", "closed": true,
     "points": [[2, 2, 0], [2, 4, 0], [4, 4, 0], [4, 2, 0]]},
    {"type": "HATCH", "solid": true, "paths": 2, "area_rgb": 660730}
  ])");
  json entities = read["entities"];
  for (const json& e : entities) {
    EXPECT_EQ(e["layer"], "Rooms");
    // Red is colour index 1 exactly: no true colour beside it.
    if (e["type"] != "HATCH") {
      // The hatch is left out of this check because its fill does need a true colour.
      EXPECT_FALSE(e.contains("rgb")) << e.dump();
    }
  }
  expectSameEntities(expected, entities);
  // Starts as false so that a layer missing from the file fails the test just as one left on
  // would.
  bool hiddenOff = false;
  for (const json& l : read["layers"]) {
    if (l["name"] == "Hidden") hiddenOff = l["off"].get<bool>();
  }
  EXPECT_TRUE(hiddenOff);
}

// The header's extents and the active view cover every entity written, texts included, so that
// readers size their page from them; a fill comes before its outline; a colour the palette gives
// exactly is written as its index alone.
TEST_F(DxfTest, ExportDescribesItsExtentsViewFontAndPaintingOrder) {
  savevar* vars = PGSavevar();
  // The drawing's font name is expected in the file as the lower-case shape file "romans.shx".
  dcal::assign(vars->font, "Romans");
  const int32_t red = RGBtoDCADRGB(255, 0, 0);
  const int32_t brick = RGBtoDCADRGB(178, 34, 34);
  addLine(Point{0, 0, 0}, Point{320, 0, 0}, red);
  entity room = addPolyline({{0, 0}, {320, 0}, {320, 160}, {0, 160}}, true, brick);
  attrib fill{};
  InitSolidFillAttribute(&fill, RGBtoDCADRGB(0, 0, 255), 1, 128);
  ASSERT_TRUE(atr_add2ent(&room, &fill));
  // A text reaching beyond the lines on both sides.
  entity note = addText(Point{-64, 192, 0}, 32, "A NOTE WIDER THAN THE ROOM", red);
  Point lo{}, hi{};
  // The text's width depends on the font, so the host is asked to measure it and the expected
  // extents are worked out from the result instead of being fixed numbers.
  ent_extent(&note, &lo, &hi);
  // The test rests on this: if the text ended before x = 320, the right edge would come from the
  // line and the extents would show nothing about texts.
  ASSERT_GT(hi.x, 320.0);

  const std::string out = path("extents.dxf");
  dxf::ExportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::exportDxfFile(out, summary, &error)) << error;
  const json check = readWithEzdxf(out, "check");
  ASSERT_TRUE(check.is_object());
  EXPECT_TRUE(check["errors"].empty()) << check["errors"].dump();
  EXPECT_EQ(check["version"], "AC1018");
  // The left edge comes from the text, -64 / 32 = -2, and the bottom from the line and the room at
  // y = 0.
  EXPECT_TRUE(near(check["extmin"], json::array({-2.0, 0.0}), 1e-9)) << check.dump();
  EXPECT_TRUE(near(check["extmax"], json::array({hi.x / 32, hi.y / 32}), 1e-9)) << check.dump();
  // The middle of the extents: x runs from -2 to hi.x / 32 and y from 0 to hi.y / 32, so half the
  // height is hi.y / 64.
  EXPECT_TRUE(near(check["view_center"], json::array({(hi.x / 32 - 2) / 2, hi.y / 64}), 1e-9));
  // The view's width is its height times its aspect, and it must span the whole 2 + hi.x / 32. A
  // larger view is accepted, a smaller one is not.
  EXPECT_GE(check["view_height"].get<double>() * check["view_aspect"].get<double>(), hi.x / 32 + 2);
  EXPECT_GE(check["view_height"].get<double>(), hi.y / 32);
  EXPECT_EQ(check["font"], "romans.shx");
  const json order = check["order"];
  // Line, hatch, outline and text. The line was drawn first, so the fill and then its outline are
  // expected at places 1 and 2.
  ASSERT_EQ(order.size(), 4u) << order.dump();
  EXPECT_EQ(order[1], "HATCH");
  EXPECT_EQ(order[2], "LWPOLYLINE");

  const json read = readWithEzdxf(out);
  for (const json& e : read["entities"]) {
    if (e["type"] == "LINE") {
      EXPECT_FALSE(e.contains("rgb")) << "red is colour index 1: " << e.dump();
    } else if (e["type"] == "LWPOLYLINE") {
      // 0xB22222 is (178, 34, 34), the brick colour the room was drawn in; unlike red it must keep
      // its exact value beside the index.
      EXPECT_EQ(e["rgb"], 0xB22222) << e.dump();
    }
  }
}

// Group 10 of an aligned TEXT is the left end of its baseline and group 11 the point it is aligned
// on, as CAD programs write them.
TEST_F(DxfTest, AlignedTextsWriteTheirBaselineStartAndAlignmentPoint) {
  // halign and valign are the values of groups 72 and 73 of a TEXT: 0, 1 and 2 across for left,
  // centre and right; 0 for the baseline and 2 for the middle in height.
  struct Case {
    uint8_t just;
    double angle;
    int halign, valign;
  };
  const Case cases[] = {
      {just_center, 0, 1, 0},
      {just_right, 0, 2, 0},
      {just_mid_left, 0, 0, 2},
      {just_mid_center, std::numbers::pi / 6, 1, 2},
      {just_right, -std::numbers::pi / 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.just));
    // Each case starts from a fresh fixture, so the drawing holds one text and the file one
    // entity. The path must therefore be asked for after SetUp().
    TearDown();
    SetUp();
    entity t = newEntity(enttxt, 0);
    t.u.txt.pnt = Point{320, 640, 0};
    t.u.txt.size = 32;
    t.u.txt.aspect = 1;
    t.u.txt.ang = c.angle;
    t.u.txt.just = c.just;
    dcal::assign(t.u.txt.str, "Room 101");
    // The stored entity is taken back before it is measured, so that txtbox works on what the
    // export will read.
    t = added(t);
    Point box[4];
    txtbox(&t, box);

    const std::string out = path("aligned.dxf");
    dxf::ExportSummary summary;
    std::string error;
    ASSERT_TRUE(dxf::exportDxfFile(out, summary, &error)) << error;
    const json read = readWithEzdxf(out);
    ASSERT_EQ(read["entities"].size(), 1u);
    const json& e = read["entities"][0];
    // The first corner of the box is the start of the text along its own turned baseline, so the
    // expected insert follows the rotation as well as the justification.
    EXPECT_TRUE(near(e["insert"], json::array({box[0].x / 32, box[0].y / 32}), 1e-6)) << e.dump();
    // The alignment point is the text's own point whatever its angle: 320 / 32 = 10 and 640 / 32 =
    // 20.
    EXPECT_TRUE(near(e["align_point"], json::array({10, 20}), 1e-9)) << e.dump();
    EXPECT_EQ(e["halign"], c.halign);
    EXPECT_EQ(e["valign"], c.valign);
  }
}

// A text with line breaks goes out as MTEXT attached by the top (or middle) of its block, turned
// by its angle in degrees, and comes back in where it was.
TEST_F(DxfTest, MultiLineTextsKeepTheirPlaceThroughExportAndImport) {
  // The attachment is the MTEXT code that counts row by row from the top left: 1 is top left, 2
  // top centre and 6 middle right.
  struct Case {
    uint8_t just;
    double degrees;
    int attachment;
  };
  const Case cases[] = {{just_left, 0, 1}, {just_center, 30, 2}, {just_mid_right, 90, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.just));
    TearDown();
    SetUp();
    const double angle = c.degrees * std::numbers::pi / 180;
    entity t = newEntity(enttxt, 0);
    t.u.txt.pnt = Point{320, 640, 0};
    t.u.txt.size = 32;
    t.u.txt.aspect = 1;
    t.u.txt.ang = angle;
    t.u.txt.just = c.just;
    dcal::assign(t.u.txt.str, "Room\nNorth\nWing");
    t = added(t);

    const std::string out = path("lines.dxf");
    dxf::ExportSummary summary;
    std::string error;
    ASSERT_TRUE(dxf::exportDxfFile(out, summary, &error)) << error;
    const json read = readWithEzdxf(out);
    ASSERT_EQ(read["entities"].size(), 1u);
    const json& e = read["entities"][0];
    // Relies on the order of the justification constants: those from just_mid_left up are the ones
    // placed by the middle.
    const bool middle = c.just >= just_mid_left;
    // The top of the block lies one text height above the first baseline.
    const double up = middle ? 0 : 32;
    // The step up is taken at right angles to the baseline. For the centred case at 30 degrees, up
    // = 32 gives x = (320 - 16) / 32 = 9.5 and y = (640 + 27.71) / 32, about 20.87.
    const json top =
        json::array({(320 - up * std::sin(angle)) / 32, (640 + up * std::cos(angle)) / 32});
    EXPECT_TRUE(near(e["insert"], top, 1e-6)) << e.dump();
    // An attachment or rotation absent from the tool's output counts as its default, 1 (top left)
    // and 0.
    EXPECT_EQ(e.value("attachment", 1), c.attachment) << e.dump();
    EXPECT_NEAR(e.value("rotation", 0.0), c.degrees, 1e-6) << e.dump();
    EXPECT_EQ(e["text"], "Room\nNorth\nWing");

    // Into an empty drawing again.
    std::ifstream file(out, std::ios::binary);
    // The bytes are held in memory across the reset and written again under the new fixture's
    // path, so the import does not depend on the first directory still being there.
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    TearDown();
    SetUp();
    const std::string again = path("lines.dxf");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the import opens the file.
    std::ofstream(again, std::ios::binary) << bytes;
    dxf::ImportSummary in;
    ASSERT_TRUE(dxf::importDxfFile(again, in, &error)) << error;
    // There must be exactly one text before the first entity of the drawing is read as that text.
    ASSERT_EQ(countOf(enttxt), 1);
    mode_type mode{};
    mode_init(&mode);
    mode_lyr(&mode, lyr_all);
    entity back{};
    ASSERT_TRUE(ent_get(&back, ent_first(&mode)));
    // The import has to undo the shift to the top of the block: the point is again that of the
    // text first drawn, not the MTEXT's insert.
    EXPECT_NEAR(back.u.txt.pnt.x, 320, 1e-6);
    EXPECT_NEAR(back.u.txt.pnt.y, 640, 1e-6);
    EXPECT_NEAR(back.u.txt.ang, angle, 1e-9);
    EXPECT_EQ(back.u.txt.just, c.just);
  }
}

// The folder does not exist, so the export cannot create its output. The message is checked too,
// so that a failure for another reason does not pass.
TEST_F(DxfTest, ExportFailsWithAReasonWhenTheFileCannotBeWritten) {
  dxf::ExportSummary summary;
  std::string error;
  EXPECT_FALSE(dxf::exportDxfFile(path("missing/folder/out.dxf"), summary, &error));
  EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
}

// A DXF file with the given BLOCKS and ENTITIES section bodies.
std::string dxfWith(const std::string& entities, const std::string& blocks = "") {
  // The bodies are joined as they are, so a body that is not empty must end with a line break, or
  // the next group code would run into its last value. There is no HEADER section, which makes the
  // import read such a file in inches.
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// The coordinates are strings, not numbers, so that a case can put text such as "nan" or "1e300"
// into the file.
std::string line(const std::string& x1, const std::string& y1, const std::string& x2,
                 const std::string& y2) {
  return "0\nLINE\n8\n0\n10\n" + x1 + "\n20\n" + y1 + "\n11\n" + x2 + "\n21\n" + y2 + "\n";
}

struct BadInput {
  const char* name;
  // A std::string and not a C string, because the binary case contains a zero byte.
  std::string bytes;
  bool usable;          // importDxf returns true
  std::size_t read;     // entities added
  const char* skipped;  // a kind counted as skipped ("" for none)
  const char* message;  // part of the error or of a problem line
};

class DxfBadInputTest : public DxfTest, public ::testing::WithParamInterface<BadInput> {};

// Feeds the bytes straight to importDxf and checks the return value, the counts and the wording.
// The checks do not stop at the first failure, so a refused input is also checked for having left
// nothing in the drawing.
TEST_P(DxfBadInputTest, IsRefusedOrReadInPartWithAMessage) {
  const BadInput& c = GetParam();
  dxf::ImportSummary summary;
  std::string error;
  EXPECT_EQ(dxf::importDxf(c.bytes, summary, &error), c.usable) << error;
  EXPECT_EQ(summary.read, c.read) << summary.text();
  // Compares the summary with the drawing itself: entities added but not reported, or reported but
  // not added, both fail.
  EXPECT_EQ(countOf(0), static_cast<int>(c.read));
  if (*c.skipped) {
    // operator[] adds a zero count for a kind that was never skipped, so a missing kind fails this
    // comparison.
    EXPECT_GE(summary.skipped[c.skipped], 1u) << summary.text();
  }
  // The wording may appear in the error, in the summary text or in a problem line, depending on
  // how far the import got, so all three are searched together.
  std::string said = error + "\n" + summary.text();
  for (const std::string& p : summary.problems) said += "\n" + p;
  EXPECT_NE(said.find(c.message), std::string::npos) << said;
}

const std::string kTwoLines = line("0", "0", "1", "1") + line("2", "2", "3", "3");
// A block with one line and an insert of the block itself, moved by (1, 1). One insert of it must
// give the one line and then stop, with the inner insert counted as skipped.
const std::string kSelfBlock = "0\nBLOCK\n8\n0\n2\nLoop\n70\n0\n10\n0\n20\n0\n" +
                               line("0", "0", "5", "5") +
                               "0\nINSERT\n8\n0\n2\nLoop\n10\n1\n20\n1\n0\nENDBLK\n8\n0\n";

// In this table an input that yields no entity is refused and one that yields any is accepted. The
// binary signature is given its length, 22, because it ends in a zero byte that would otherwise
// cut it short. The truncated file is cut before its second LINE: the first stands at offset 51,
// so a search from 60 finds the one at 82, and the file ends on a group code without its value.
INSTANTIATE_TEST_SUITE_P(
    Table, DxfBadInputTest,
    ::testing::Values(
        BadInput{"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "rest", false, 0, "",
                 "binary DXF"},
        BadInput{"not_dxf", "hello, world\n", false, 0, "", "not a DXF"},
        BadInput{"truncated", dxfWith(kTwoLines).substr(0, dxfWith(kTwoLines).find("LINE", 60)),
                 true, 1, "", "ends early"},
        BadInput{"self_inserting_block",
                 dxfWith("0\nINSERT\n8\n0\n2\nLoop\n10\n0\n20\n0\n", kSelfBlock), true, 1,
                 "INSERT of a block into itself", "inserts itself"},
        BadInput{"undefined_block", dxfWith("0\nINSERT\n8\n0\n2\nNone\n10\n0\n20\n0\n"), false, 0,
                 "INSERT of an undefined block", "undefined block"},
        BadInput{"nan_coordinates", dxfWith(line("nan", "0", "1", "1") + line("0", "0", "2", "2")),
                 true, 1, "LINE with bad coordinates", "not numbers"},
        BadInput{"huge_coordinates", dxfWith(line("1e300", "0", "1", "1")), false, 0,
                 "LINE with bad coordinates", "too large"},
        BadInput{"kinds_dxflib_does_not_know",
                 dxfWith("0\nMLINE\n8\n0\n10\n0\n20\n0\n0\nWIPEOUT\n8\n0\n67\n1\n" +
                         line("0", "0", "1", "1")),
                 true, 1, "MLINE", "paper space: 1"},
        BadInput{"lines_ended_by_carriage_returns",
                 [] {
                   std::string cr = dxfWith(line("0", "0", "1", "1"));
                   // Leaves bare carriage returns as the only line ends, so a reader that splits
                   // on line feeds alone would see a single line.
                   std::replace(cr.begin(), cr.end(), '\n', '\r');
                   return cr;
                 }(),
                 true, 1, "", "read 1"},
        BadInput{"unknown_entities",
                 dxfWith("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n40\n0.5\n" +
                         line("0", "0", "1", "1")),
                 true, 1, "ELLIPSE", "read 1"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

// ---- Plans written by ezdxf, checked against what ezdxf reads from them ----

// Numbers equal within 1e-9 of their size (and of 1 near zero).
bool closeTo(double a, double b) {
  // The tolerance grows with the numbers: 1e-9 near zero, but 3.2e-5 for values around 32000.
  return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Angles are compared around the circle: 270 and -90 differ by 360, which fmod turns into 0, and a
// difference just under 360 counts as close to 0. The tolerance is 3.6e-7 degrees.
bool sameAngle(double degA, double degB) {
  const double d = std::fmod(std::abs(degA - degB), 360.0);
  return std::min(d, 360.0 - d) <= 1e-9 * 360;
}

// Compares an entity the tool expects with one of the drawing in the same terms.
bool sameEntity(const json& expected, const json& actual) {
  // The comparison goes one way: the keys the tool expects must be present and equal, while
  // further keys of the drawing's entity are ignored.
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    if (!actual.contains(it.key())) return false;
    const json& a = actual[it.key()];
    if (it.key() == "ang") {
      // A tolerance of 0 accepts exact matches first; numbers then get the relative tolerance.
      // What remains can still match only as an array, so differing strings end in the return
      // below.
      if (!sameAngle(it.value().get<double>(), a.get<double>())) return false;
    } else if (!near(it.value(), a, 0) && !(it.value().is_number() && a.is_number() &&
                                            closeTo(it.value().get<double>(), a.get<double>()))) {
      if (!it.value().is_array() || !a.is_array() || it.value().size() != a.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        // Elements are wrapped in an object with one key so that this same function can compare
        // them. It recurses through nested arrays, such as a polyline's list of points, down to
        // single numbers.
        if (!sameEntity(json{{"v", it.value()[i]}}, json{{"v", a[i]}})) return false;
      }
    }
  }
  return true;
}

// The drawing's entities in the terms of the tool: positions in drawing units, angles in
// degrees, colours as the host colour of the expected RGB.
json drawingEntities() {
  json out = json::array();
  // Addresses are left out of the dump: they say where an entity is stored, not what it is.
  const json dump = wb::files::dumpDrawing({.addresses = false});
  for (const json& e : dump["entities"]) {
    json d = {{"kind", e["kind"]}, {"layer", e["layer"]}, {"color", e["color"]}};
    // Keeps x and y; the height z is not part of the comparison.
    auto xy = [](const json& p) { return json::array({p[0], p[1]}); };
    if (e["kind"] == "line") {
      d["pt1"] = xy(e["pt1"]);
      d["pt2"] = xy(e["pt2"]);
    } else if (e["kind"] == "text") {
      d["pnt"] = xy(e["pnt"]);
      d["size"] = e["size"];
      d["ang"] = e["ang"].get<double>() * 180 / std::numbers::pi;
      d["just"] = e["just"];
      d["str"] = e["str"];
      d["aspect"] = e["aspect"];
    } else if (e["kind"] == "polyline") {
      d["closed"] = e["closed"];
      d["points"] = json::array();
      for (const json& v : e["vertices"]) {
        // A bulge counts only on a vertex whose shape is 1. Any other vertex is given 0, so a
        // value left in its bulge field cannot cause a difference.
        d["points"].push_back(
            json::array({v["pnt"][0], v["pnt"][1], v["shape"] == 1 ? v["bulge"] : json(0.0)}));
      }
    }
    // An entity of another kind is still added, with kind, layer and colour alone, so that the
    // number of entities stays right.
    out.push_back(d);
  }
  return out;
}

// Turns the tool's 0xRRGGBB colours into host colours, byte by byte: 0xB22222 becomes 178, 34, 34.
// The rgb key has to go afterwards, because sameEntity demands every expected key and the
// drawing's entities have no rgb.
json withHostColours(json expected) {
  for (json& e : expected) {
    const auto rgb = e["rgb"].get<uint32_t>();
    e["color"] = RGBtoDCADRGB(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb));
    e.erase("rgb");
  }
  return expected;
}

// Gives the tool's counts the type of the summary's maps, so that they can be compared whole. An
// empty object becomes an empty map, which demands that nothing was counted.
std::map<std::string, std::size_t> counts(const json& j) {
  std::map<std::string, std::size_t> out;
  for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = it.value().get<std::size_t>();
  return out;
}

struct EzdxfCase {
  const char* name;
  const char* version;
};

// The version is part of the name because the same case is written for more than one version, as
// in "texts_R12.dxf" and "texts_R2018.dxf".
std::string caseFileName(const EzdxfCase& c) {
  return std::string(c.name) + "_" + c.version + ".dxf";
}

const EzdxfCase kEzdxfCases[] = {
    {"texts", "R12"},        {"texts", "R2018"}, {"mtexts", "R2018"},  {"attributes", "R12"},
    {"attributes", "R2018"}, {"colours", "R12"}, {"colours", "R2018"}, {"paper", "R12"},
    {"paper", "R2018"},      {"widths", "R12"},  {"widths", "R2018"},  {"long_lines", "R12"},
    {"long_lines", "R2018"}};

class DxfEzdxfCaseTest : public DxfTest, public ::testing::WithParamInterface<EzdxfCase> {};

TEST_P(DxfEzdxfCaseTest, ImportsAsEzdxfReadsIt) {
  const EzdxfCase& c = GetParam();
  const std::string file = path(caseFileName(c));
  // One call does both jobs: it writes the DXF file and prints what ezdxf reads from it, so it
  // must come before the import.
  const json expected = json::parse(
      runTool(std::string("case ") + c.name + " " + c.version + " '" + file + "'"), nullptr, false);
  ASSERT_TRUE(expected.is_object());
  dxf::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::importDxfFile(file, summary, &error)) << error;
  EXPECT_EQ(summary.units, expected["units"]);

  const json want = withHostColours(expected["entities"]);
  const json got = drawingEntities();
  ASSERT_EQ(want.size(), got.size()) << "expected " << want.dump() << "\nactual " << got.dump();
  std::vector<bool> used(got.size(), false);
  for (const json& e : want) {
    bool found = false;
    for (std::size_t i = 0; i < got.size() && !found; ++i) {
      if (!used[i] && sameEntity(e, got[i])) used[i] = found = true;
    }
    EXPECT_TRUE(found) << "no match for " << e.dump() << "\nin " << got.dump();
  }
  // Whole maps are compared, so a kind skipped or altered that the tool did not expect fails as
  // surely as a wrong count.
  EXPECT_EQ(summary.skipped, counts(expected["skipped"])) << summary.text();
  EXPECT_EQ(summary.altered, counts(expected["altered"])) << summary.text();
}

INSTANTIATE_TEST_SUITE_P(Table, DxfEzdxfCaseTest, ::testing::ValuesIn(kEzdxfCases),
                         [](const ::testing::TestParamInfo<EzdxfCase>& param) {
                           // The version is needed here too: test names within a suite must be
                           // unique, and "texts" alone would occur twice.
                           return std::string(param.param.name) + "_" + param.param.version;
                         });

// Fills a stretch of the stack with a pattern, so that whatever the import might read without
// having set it differs from one run to the next.
[[gnu::noinline]] void scribbleStack(unsigned char pattern) {
  // volatile keeps the compiler from dropping writes that nothing reads, and noinline gives the
  // area a frame of its own that is released on return, so later calls reuse the same stretch of
  // stack.
  volatile unsigned char area[128 * 1024];
  for (std::size_t i = 0; i < sizeof area; ++i) area[i] = static_cast<unsigned char>(pattern + i);
}

// Writes all the files first, then imports each one three times from the same host state and
// compares the summary and the dump of the drawing as text.
TEST_F(DxfTest, EveryTestFileImportsToTheSameDrawingEachTime) {
  std::vector<std::string> files;
  for (const EzdxfCase& c : kEzdxfCases) {
    files.push_back(path(caseFileName(c)));
    // The expected JSON is not needed here, so it is thrown away; only the file matters.
    runTool(std::string("case ") + c.name + " " + c.version + " '" + files.back() +
            "' > /dev/null");
  }
  files.push_back(path("plan.dxf"));
  runTool("write-plan '" + files.back() + "'");
  const wb::HostSetup setup = wb::hostSetup();
  for (const std::string& file : files) {
    std::string first;
    for (int run = 0; run < 3; ++run) {
      wb::resetHost(setup);
      // The patterns start at 0x11, 0x22 and 0x33. The scribbling comes after the reset and just
      // before the import, so that the reset's own calls do not overwrite the pattern.
      scribbleStack(static_cast<unsigned char>(0x11 * (run + 1)));
      dxf::ImportSummary summary;
      std::string error;
      ASSERT_TRUE(dxf::importDxfFile(file, summary, &error)) << file << ": " << error;
      // The dump goes without addresses, since those could differ between runs of the same import
      // without the drawing being different.
      const std::string dump =
          summary.text() + "\n" + wb::files::dumpDrawingText({.addresses = false});
      if (run == 0) {
        first = dump;
      } else {
        EXPECT_EQ(dump, first) << file << " differs in run " << run;
      }
    }
  }
}

// ---- Units ----

struct UnitsCase {
  const char* name;
  std::string header;   // the pairs of the HEADER section
  const char* units;    // what the summary says was taken
  const char* problem;  // part of a problem line, "" for none
  double scale;         // drawing units per file unit
};

class DxfUnitsTest : public DxfTest, public ::testing::WithParamInterface<UnitsCase> {};

TEST_P(DxfUnitsTest, SaysWhichUnitItTookAndWhy) {
  const UnitsCase& c = GetParam();
  const std::string bytes = "0\nSECTION\n2\nHEADER\n" + c.header +
                            "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + line("0", "0", "10", "0") +
                            "0\nENDSEC\n0\nEOF\n";
  dxf::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::importDxf(bytes, summary, &error)) << error;
  EXPECT_EQ(summary.units, c.units);
  EXPECT_NE(summary.text().find(std::string("units: ") + c.units), std::string::npos);
  std::string problems;
  for (const std::string& p : summary.problems) problems += p + "\n";
  if (*c.problem) {
    EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
  } else {
    // With no problem expected, any problem line at all is a failure.
    EXPECT_EQ(problems, "");
  }
  const json e = wb::files::dumpDrawing({.addresses = false})["entities"][0];
  // For metres the scale is 32000 / 25.4, about 1259.84, so the line must end near x = 12598.4.
  EXPECT_TRUE(closeTo(e["pt2"][0].get<double>(), 10 * c.scale)) << e.dump();
}

// The rows fix the order of choice: a valid $INSUNITS wins; otherwise $MEASUREMENT 1 gives
// millimetres, and anything else gives inches. A missing or unitless $INSUNITS is mentioned in the
// units text alone, while a value that is no number or no known code also adds a problem line. The
// scales follow from 32 drawing units to the inch, or 32 / 25.4 to the millimetre.
INSTANTIATE_TEST_SUITE_P(
    Table, DxfUnitsTest,
    ::testing::Values(
        UnitsCase{"metres", "9\n$INSUNITS\n70\n6\n", "metres", "", 32000 / 25.4},
        UnitsCase{"us_survey_feet", "9\n$INSUNITS\n70\n21\n", "US survey feet", "",
                  32 * 1200.0 / 3937.0 * 1000 / 25.4},
        UnitsCase{"missing_metric", "9\n$MEASUREMENT\n70\n1\n",
                  "millimetres (no $INSUNITS; $MEASUREMENT 1, metric)", "", 32 / 25.4},
        UnitsCase{"missing", "", "inches (no $INSUNITS; no $MEASUREMENT)", "", 32},
        UnitsCase{"unitless", "9\n$INSUNITS\n70\n0\n9\n$MEASUREMENT\n70\n0\n",
                  "inches ($INSUNITS 0, unitless; $MEASUREMENT not metric)", "", 32},
        UnitsCase{"not_a_number", "9\n$INSUNITS\n70\nmm\n9\n$MEASUREMENT\n70\n1\n",
                  "millimetres ($INSUNITS \"mm\" is not a number; $MEASUREMENT 1, metric)",
                  "$INSUNITS \"mm\" is not a number; the file is read in millimetres", 32 / 25.4},
        UnitsCase{"out_of_range", "9\n$INSUNITS\n70\n99\n",
                  "inches ($INSUNITS 99 is not a unit code; no $MEASUREMENT)",
                  "$INSUNITS 99 is not a unit code; the file is read in inches", 32},
        UnitsCase{"negative", "9\n$INSUNITS\n70\n-4\n",
                  "inches ($INSUNITS -4 is not a unit code; no $MEASUREMENT)",
                  "$INSUNITS -4 is not a unit code", 32}),
    [](const ::testing::TestParamInfo<UnitsCase>& param) { return std::string(param.param.name); });

// ---- Lines longer than dxflib reads ----

TEST_F(DxfTest, LinesOfAThousandCharactersAndMoreAreReadWithoutHanging) {
  const std::string longName(10000, 'N');
  const std::string mtext = std::string(3000, 'M') + "\\PEnd";
  // Two thousand trailing zeros leave the value at 1.5 and make the line long, so a number cut to
  // a shorter length would still have to be read correctly.
  const std::string number = "1.5" + std::string(2000, '0');
  const std::string padded = std::string(1500, ' ') + "8";  // a group code after 1500 blanks
  // Puts an overlong line in each place where one can occur: a comment, a layer name, a number, a
  // group code, the text of an MTEXT and the text of a TEXT.
  const std::string bytes = "999\n" + std::string(5000, 'c') + "\n0\nSECTION\n2\nENTITIES\n" +
                            "0\nLINE\n8\n" + longName + "\n10\n" + number +
                            "\n20\n0\n11\n3\n21\n0\n" + "0\nMTEXT\n" + padded +
                            "\nNotes\n10\n0\n20\n0\n40\n1\n1\n" + mtext + "\n" +
                            "0\nTEXT\n8\nNotes\n10\n0\n20\n5\n40\n1\n1\n" + std::string(1100, 'T') +
                            "\n" + "0\nENDSEC\n0\nEOF\n";
  dxf::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::importDxf(bytes, summary, &error)) << error;
  EXPECT_EQ(summary.read, 3u) << summary.text();
  const json dump = wb::files::dumpDrawing({.addresses = false});
  std::map<std::string, json> byKind;
  // push_back turns the null that operator[] creates into an array, so the entities are grouped
  // without setting up the kinds first.
  for (const json& e : dump["entities"]) byKind[e["kind"]].push_back(e);
  ASSERT_EQ(byKind["line"].size(), 1u);
  EXPECT_EQ(byKind["line"][0]["layer"], std::string(255, 'N'));
  EXPECT_TRUE(closeTo(byKind["line"][0]["pt1"][0].get<double>(), 1.5 * 32));
  ASSERT_EQ(byKind["text"].size(), 2u);
  for (const json& t : byKind["text"]) {
    // For the MTEXT this shows that the group code behind 1500 blanks was still read as 8, the
    // layer.
    EXPECT_EQ(t["layer"], "Notes");
    const std::string str = t["str"];
    // Both texts fill the 255 bytes with their first letter, so the "End" after the paragraph
    // break does not fit.
    EXPECT_TRUE(str == std::string(255, 'M') || str == std::string(255, 'T')) << str;
  }
  EXPECT_EQ(summary.altered["text cut to 255 bytes"], 2u);
  std::string problems;
  for (const std::string& p : summary.problems) problems += p + "\n";
  // Counted from 1, the layer name is the tenth line: the comment pair, the two pairs that open
  // the section, the LINE pair and the code 8 come before it.
  EXPECT_NE(problems.find("line 10: a name of 10000 bytes cut to 255"), std::string::npos)
      << problems;
}

TEST_F(DxfTest, AnMTextLongerThanALineArrivesWhole) {
  // Its text split by the import into pieces comes back together: the end of the text stays.
  const std::string words = "Kitchen\\P" + std::string(1200, 'k') + "\\PPantry";
  // Group 71 with value 7 attaches the text by its bottom left, so the position of the first line
  // depends on how many lines follow it.
  const std::string bytes =
      dxfWith("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n71\n7\n1\n" + words + "\n");
  dxf::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::importDxf(bytes, summary, &error)) << error;
  const json text = wb::files::dumpDrawing({.addresses = false})["entities"][0];
  // Bottom-left: the first of three lines stands two line spacings above the point.
  EXPECT_TRUE(closeTo(text["pnt"][1].get<double>(), 2 * 5.0 / 3.0 * 32)) << text.dump();
  // \P has become a line break. Together with the height above this covers both ends: had "Pantry"
  // been lost, there would be two lines and the first would stand one spacing up, not two.
  EXPECT_EQ(text["str"].get<std::string>().substr(0, 9), "Kitchen\nk");
}

}  // namespace
}  // namespace arvena::testing
