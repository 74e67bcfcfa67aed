// DXF import and export checked against an independent reader and writer (ezdxf, through
// tests/dxf/ezdxf_tool.py): plans ezdxf writes import with the geometry ezdxf itself explodes them
// to, drawings exported read back with the same entities, and damaged files are refused or read
// in part with what was left out counted.
#include <gtest/gtest.h>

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

namespace arvena::testing {
namespace {

using nlohmann::json;
namespace dxf = wb::dxf;

// ezdxf is a Debian package, installed for the system's python.
const std::string kPython = "/usr/bin/python3";
const std::string kTool = std::string(ARVENA_SOURCE_DIR) + "/tests/dxf/ezdxf_tool.py";

std::string runTool(const std::string& args) {
  const std::string cmd = kPython + " " + kTool + " " + args;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  EXPECT_EQ(::pclose(pipe), 0) << cmd;
  return out;
}

json readWithEzdxf(const std::string& path, const std::string& how = "read") {
  const std::string out = runTool(how + " '" + path + "'");
  return json::parse(out, nullptr, false);
}

// Numbers equal within tol, everything else exactly.
bool near(const json& a, const json& b, double tol = 1e-4) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= tol;
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!near(a[i], b[i], tol)) return false;
    return true;
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !near(it.value(), b[it.key()], tol)) return false;
    return true;
  }
  return a == b;
}

// Every expected entity is matched by one actual entity, and none is left over.
void expectSameEntities(json expected, json actual) {
  for (json& e : actual) {
    e.erase("layer");
    e.erase("rgb");
  }
  ASSERT_EQ(expected.size(), actual.size())
      << "expected " << expected.dump() << "\nactual " << actual.dump();
  std::vector<bool> used(actual.size(), false);
  for (const json& e : expected) {
    bool found = false;
    for (std::size_t i = 0; i < actual.size() && !found; ++i) {
      if (!used[i] && near(e, actual[i])) used[i] = found = true;
    }
    EXPECT_TRUE(found) << "no match for " << e.dump() << "\nin " << actual.dump();
  }
}

class DxfTest : public HostTest {
 protected:
  std::string path(const std::string& name) { return dir("dxf") + name; }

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

TEST_F(DxfTest, PlanWrittenByEzdxfImportsWithTheGeometryEzdxfExplodesItTo) {
  const std::string plan = path("plan.dxf");
  runTool("write-plan '" + plan + "'");
  dxf::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::importDxfFile(plan, summary, &error)) << error;
  EXPECT_EQ(summary.skippedTotal(), 0u) << summary.text();
  EXPECT_EQ(summary.units, "millimetres");

  // What was read goes back out in inches; ezdxf reads both and they must agree.
  const std::string back = path("back.dxf");
  dxf::ExportSummary written;
  ASSERT_TRUE(dxf::exportDxfFile(back, written, &error)) << error;
  const json expected = readWithEzdxf(plan, "read-flat");
  const json actual = readWithEzdxf(back);
  ASSERT_TRUE(expected.is_object() && actual.is_object());
  EXPECT_EQ(actual["insunits"], 1);
  expectSameEntities(expected["entities"], actual["entities"]);

  // Layers keep their colours and state; block contents on layer "0" take the insert's layer.
  std::map<std::string, json> layers;
  for (const json& l : actual["layers"]) layers[l["name"]] = l;
  ASSERT_TRUE(layers.count("0") && layers.count("Walls") && layers.count("Furniture"));
  EXPECT_EQ(layers["0"]["color"], 6);
  EXPECT_EQ(layers["Walls"]["color"], 1);
  EXPECT_FALSE(layers["Walls"]["off"].get<bool>());
  EXPECT_EQ(layers["Furniture"]["color"], 3);
  EXPECT_TRUE(layers["Furniture"]["off"].get<bool>());
}

TEST_F(DxfTest, ExportReadsBackInEzdxfWithTheSameEntities) {
  const lgl_addr rooms = makeLayer("Rooms");
  setLayerOn(makeLayer("Hidden"), false);
  lyr_set(rooms);
  const int32_t red = RGBtoDCADRGB(255, 0, 0);
  addLine(Point{0, 0, 0}, Point{320, 64, 0}, red);
  entity arc = newEntity(entarc, red);
  arc.u.arc.cent = Point{32, 32, 0};
  arc.u.arc.rad = 16;
  arc.u.arc.bang = 0;
  arc.u.arc.eang = std::numbers::pi / 2;
  added(arc);
  entity circle = newEntity(entcrc, red);
  circle.u.arc.cent = Point{64, 0, 0};
  circle.u.arc.rad = 8;
  circle.u.arc.eang = 2 * std::numbers::pi;
  added(circle);
  addText(Point{32, 64, 0}, 16, "Office", red);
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
  InitSolidFillAttribute(&fill, RGBtoDCADRGB(10, 20, 250), 1, 128);
  ASSERT_TRUE(atr_add2ent(&space, &fill));

  const std::string out = path("drawing.dxf");
  dxf::ExportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::exportDxfFile(out, summary, &error)) << error;
  EXPECT_EQ(summary.written, 6u) << summary.text();

  const json read = readWithEzdxf(out);
  ASSERT_TRUE(read.is_object());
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
      EXPECT_FALSE(e.contains("rgb")) << e.dump();
    }
  }
  expectSameEntities(expected, entities);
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
  ent_extent(&note, &lo, &hi);
  ASSERT_GT(hi.x, 320.0);

  const std::string out = path("extents.dxf");
  dxf::ExportSummary summary;
  std::string error;
  ASSERT_TRUE(dxf::exportDxfFile(out, summary, &error)) << error;
  const json check = readWithEzdxf(out, "check");
  ASSERT_TRUE(check.is_object());
  EXPECT_TRUE(check["errors"].empty()) << check["errors"].dump();
  EXPECT_EQ(check["version"], "AC1018");
  EXPECT_TRUE(near(check["extmin"], json::array({-2.0, 0.0}), 1e-9)) << check.dump();
  EXPECT_TRUE(near(check["extmax"], json::array({hi.x / 32, hi.y / 32}), 1e-9)) << check.dump();
  EXPECT_TRUE(near(check["view_center"], json::array({(hi.x / 32 - 2) / 2, hi.y / 64}), 1e-9));
  EXPECT_GE(check["view_height"].get<double>() * check["view_aspect"].get<double>(), hi.x / 32 + 2);
  EXPECT_GE(check["view_height"].get<double>(), hi.y / 32);
  EXPECT_EQ(check["font"], "romans.shx");
  const json order = check["order"];
  ASSERT_EQ(order.size(), 4u) << order.dump();
  EXPECT_EQ(order[1], "HATCH");
  EXPECT_EQ(order[2], "LWPOLYLINE");

  const json read = readWithEzdxf(out);
  for (const json& e : read["entities"]) {
    if (e["type"] == "LINE") {
      EXPECT_FALSE(e.contains("rgb")) << "red is colour index 1: " << e.dump();
    } else if (e["type"] == "LWPOLYLINE") {
      EXPECT_EQ(e["rgb"], 0xB22222) << e.dump();
    }
  }
}

// Group 10 of an aligned TEXT is the left end of its baseline and group 11 the point it is aligned
// on, as CAD programs write them.
TEST_F(DxfTest, AlignedTextsWriteTheirBaselineStartAndAlignmentPoint) {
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
    TearDown();
    SetUp();
    entity t = newEntity(enttxt, 0);
    t.u.txt.pnt = Point{320, 640, 0};
    t.u.txt.size = 32;
    t.u.txt.aspect = 1;
    t.u.txt.ang = c.angle;
    t.u.txt.just = c.just;
    dcal::assign(t.u.txt.str, "Room 101");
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
    EXPECT_TRUE(near(e["insert"], json::array({box[0].x / 32, box[0].y / 32}), 1e-6)) << e.dump();
    EXPECT_TRUE(near(e["align_point"], json::array({10, 20}), 1e-9)) << e.dump();
    EXPECT_EQ(e["halign"], c.halign);
    EXPECT_EQ(e["valign"], c.valign);
  }
}

// A text with line breaks goes out as MTEXT attached by the top (or middle) of its block, turned
// by its angle in degrees, and comes back in where it was.
TEST_F(DxfTest, MultiLineTextsKeepTheirPlaceThroughExportAndImport) {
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
    const bool middle = c.just >= just_mid_left;
    // The top of the block lies one text height above the first baseline.
    const double up = middle ? 0 : 32;
    const json top =
        json::array({(320 - up * std::sin(angle)) / 32, (640 + up * std::cos(angle)) / 32});
    EXPECT_TRUE(near(e["insert"], top, 1e-6)) << e.dump();
    EXPECT_EQ(e.value("attachment", 1), c.attachment) << e.dump();
    EXPECT_NEAR(e.value("rotation", 0.0), c.degrees, 1e-6) << e.dump();
    EXPECT_EQ(e["text"], "Room\nNorth\nWing");

    // Into an empty drawing again.
    std::ifstream file(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    TearDown();
    SetUp();
    const std::string again = path("lines.dxf");
    std::ofstream(again, std::ios::binary) << bytes;
    dxf::ImportSummary in;
    ASSERT_TRUE(dxf::importDxfFile(again, in, &error)) << error;
    ASSERT_EQ(countOf(enttxt), 1);
    mode_type mode{};
    mode_init(&mode);
    mode_lyr(&mode, lyr_all);
    entity back{};
    ASSERT_TRUE(ent_get(&back, ent_first(&mode)));
    EXPECT_NEAR(back.u.txt.pnt.x, 320, 1e-6);
    EXPECT_NEAR(back.u.txt.pnt.y, 640, 1e-6);
    EXPECT_NEAR(back.u.txt.ang, angle, 1e-9);
    EXPECT_EQ(back.u.txt.just, c.just);
  }
}

TEST_F(DxfTest, ExportFailsWithAReasonWhenTheFileCannotBeWritten) {
  dxf::ExportSummary summary;
  std::string error;
  EXPECT_FALSE(dxf::exportDxfFile(path("missing/folder/out.dxf"), summary, &error));
  EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
}

// A DXF file with the given BLOCKS and ENTITIES section bodies.
std::string dxfWith(const std::string& entities, const std::string& blocks = "") {
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

std::string line(const std::string& x1, const std::string& y1, const std::string& x2,
                 const std::string& y2) {
  return "0\nLINE\n8\n0\n10\n" + x1 + "\n20\n" + y1 + "\n11\n" + x2 + "\n21\n" + y2 + "\n";
}

struct BadInput {
  const char* name;
  std::string bytes;
  bool usable;          // importDxf returns true
  std::size_t read;     // entities added
  const char* skipped;  // a kind counted as skipped ("" for none)
  const char* message;  // part of the error or of a problem line
};

class DxfBadInputTest : public DxfTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(DxfBadInputTest, IsRefusedOrReadInPartWithAMessage) {
  const BadInput& c = GetParam();
  dxf::ImportSummary summary;
  std::string error;
  EXPECT_EQ(dxf::importDxf(c.bytes, summary, &error), c.usable) << error;
  EXPECT_EQ(summary.read, c.read) << summary.text();
  EXPECT_EQ(countOf(0), static_cast<int>(c.read));
  if (*c.skipped) {
    EXPECT_GE(summary.skipped[c.skipped], 1u) << summary.text();
  }
  std::string said = error + "\n" + summary.text();
  for (const std::string& p : summary.problems) said += "\n" + p;
  EXPECT_NE(said.find(c.message), std::string::npos) << said;
}

const std::string kTwoLines = line("0", "0", "1", "1") + line("2", "2", "3", "3");
const std::string kSelfBlock = "0\nBLOCK\n8\n0\n2\nLoop\n70\n0\n10\n0\n20\n0\n" +
                               line("0", "0", "5", "5") +
                               "0\nINSERT\n8\n0\n2\nLoop\n10\n1\n20\n1\n0\nENDBLK\n8\n0\n";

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
        BadInput{"unknown_entities",
                 dxfWith("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n40\n0.5\n" +
                         line("0", "0", "1", "1")),
                 true, 1, "ELLIPSE", "read 1"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace arvena::testing
