// The JSON dump of a small drawing holding every entity kind and every attribute kind: each field
// as it was set, vertices with their hidden flags and marker words, attributes of entities, layers
// and the drawing, in the drawing's order.
#include "workbench/files/json_dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/support/host_fixture.h"
#include "tests/workbench_files/drawing_builders.h"
#include "workbench/files/drawing_file.h"

namespace arvena::testing {
namespace {

using nlohmann::json;

// Builds one known drawing before each test, dumps it as JSON and compares the dump with the
// values that were set. The fixture first saves a small symbol file, resets the host, and then
// fills two layers in a fixed order; the tests find entities, vertices and attributes by their
// position in that order, so an entity added in between shifts the indices. The members keep
// copies of what was put in, for comparison with what comes out. The helpers fill attributes,
// decode hex text and search the JSON for a key at any depth.
attrib attribute(const char* name, int32_t kind) {
  attrib a{};
  atr_init(&a, kind);
  dcal::assign(a.name, name);
  return a;
}

// The 256 bytes of a kind-8 value: a length byte, the text, then binary bytes past the text.
void fillLong(attrib& a, const std::string& text) {
  // The falling pattern makes lost or cleared bytes past the text show up. With "101 Kitchen" byte
  // 0 is 11, bytes 1 to 11 are the text and byte 12 is 243. The text may have at most 255 bytes,
  // as the copy starts at byte 1.
  for (int i = 0; i < 256; ++i) a.v.long_val[i] = static_cast<uint8_t>(255 - i);
  a.v.long_val[0] = static_cast<uint8_t>(text.size());
  std::memcpy(a.v.long_val + 1, text.data(), text.size());
}

// Reads two digits at a time; a lone last digit is dropped, and stoi throws when it finds no hex
// digit to read. "01ff" gives 1 and 255.
std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// Searches depth first: an object's own keys, then its values, and the elements of an array. Plain
// values end the search with false.
bool hasKey(const json& j, const std::string& key) {
  if (j.is_object()) {
    if (j.contains(key)) return true;
    for (const auto& [k, v] : j.items()) {
      if (hasKey(v, key)) return true;
    }
  } else if (j.is_array()) {
    for (const auto& v : j) {
      if (hasKey(v, key)) return true;
    }
  }
  return false;
}

// The ASSERTs leave only this helper when they fail, which keeps j[2] from being read on a short
// array; the calling test goes on.
void expectPoint(const json& j, const Point& p, const std::string& what) {
  ASSERT_TRUE(j.is_array()) << what;
  ASSERT_EQ(j.size(), 3u) << what;
  EXPECT_DOUBLE_EQ(j[0].get<double>(), p.x) << what;
  EXPECT_DOUBLE_EQ(j[1].get<double>(), p.y) << what;
  EXPECT_DOUBLE_EQ(j[2].get<double>(), p.z) << what;
}

class JsonDumpTest : public HostTest {
 protected:
  // Layer "Plan" (current at the start) holds one entity of each kind; layer "Off" is off and
  // holds a line; the drawing and the layer carry attributes.
  void SetUp() override {
    HostTest::SetUp();
    symbolFile_ = dir("symbols") + "mark.arv";
    // This line exists only to give the symbol file some content. The reset after the save removes
    // it, or it would stand before the line of layer Plan and shift the entity indices.
    addLine({0, 0, 0}, {10, 0, 0}, 3);
    std::string error;
    ASSERT_TRUE(wb::saveDrawing(symbolFile_, &error)) << error;
    wb::resetHost(wb::hostSetup());

    plan_ = getlyrcurr();
    layer l{};
    ASSERT_TRUE(lyr_get(plan_, &l));
    // lyr_get fills the whole record first, so lyr_put writes back the layer with only its name
    // changed.
    dcal::assign(l.name, "Plan");
    ASSERT_TRUE(lyr_put(&l));

    line_ = addLine({1, 2, 3}, {4, 5, 6}, 2);
    // These fields are set after the line was added, so they reach the drawing only through
    // ent_update.
    line_.width = 4;
    line_.ltype = 2;
    line_.spacing = 12.5;
    line_.knockout = knock_entity;
    ASSERT_TRUE(ent_update(&line_));

    arc_ = newEntity(entarc, 3);
    // In order cent, rad, bang, eang, base and hite; the values all differ, so that a mix-up of
    // two fields shows.
    arc_.u.arc = ent_arc{{7, 8, 0}, 9, 0.5, 2.5, 1, 2};
    added(arc_);
    circle_ = newEntity(entcrc, 4);
    circle_.u.arc = ent_arc{{-7, -8, 0}, 19, 0, 0, 0, 0};
    added(circle_);
    text_ = newEntity(enttxt, 5);
    text_.u.txt.pnt = Point{10, 20, 0};
    text_.u.txt.size = 8;
    text_.u.txt.ang = 0.25;
    text_.u.txt.slant = 0.1;
    text_.u.txt.aspect = 0.8;
    text_.u.txt.weight = 2;
    text_.u.txt.just = just_mid_right;
    text_.u.txt.ttf_flags = ttf_truetype | ttf_bold;
    dcal::assign(text_.u.txt.font, "Sans");
    // The dash and the ü take more than one byte in UTF-8, so the string also checks that text is
    // neither cut nor recoded.
    dcal::assign(text_.u.txt.str, "Room 101 – Büro");
    text_ = added(text_);
    dim_ = newEntity(entdim, 6);
    dim_.u.dim = ent_dimension{{0, 0, 0}, {100, 0, 0}, {50, 20, 0}};
    added(dim_);
    spline_ = newEntity(entbsp, 7);
    spline_.u.bsp.npnt = 3;
    spline_.u.bsp.pnt[0] = Point{0, 0, 0};
    spline_.u.bsp.pnt[1] = Point{5, 9, 0};
    spline_.u.bsp.pnt[2] = Point{10, 0, 0};
    added(spline_);
    polygon_ = newEntity(entply, 8);
    polygon_.u.ply.npnt = 3;
    polygon_.u.ply.pnt[0] = Point{0, 0, 0};
    polygon_.u.ply.pnt[1] = Point{4, 0, 0};
    polygon_.u.ply.pnt[2] = Point{0, 4, 0};
    added(polygon_);
    slab_ = newEntity(entslb, 9);
    slab_.u.ply.npnt = 3;
    slab_.u.ply.pnt[0] = Point{1, 1, 0};
    slab_.u.ply.pnt[1] = Point{5, 1, 0};
    slab_.u.ply.pnt[2] = Point{1, 5, 0};
    slab_.u.ply.offset = Point{0, 0, 96};
    added(slab_);
    const str255 symPath = dcal::make<str255>(symbolFile_);
    lgl_addr sym{};
    ASSERT_TRUE(sym_read(&symPath, &sym));
    const Point at{30, 40, 0};
    ASSERT_TRUE(sym_insert(sym, &at, 2, 0.5, &symbol_));
    // Vertices 0 to 3 are the outer square, with a bulge on the second. Vertices 4 to 8 belong to
    // the void: markers 1 and 2 open and close it, and it returns to its first corner (40, 40).
    // The hidden flags on 4 and 8 cover the links between the square and the void.
    polyline_ = addPolyline({{0, 0, 0, false, 0x1234},
                             {100, 0, 0.5, true},
                             {100, 100},
                             {0, 100, 0, false, 0},
                             {0, 0, 0, true, 1},
                             {40, 40},
                             {60, 40},
                             {60, 60},
                             {40, 40, 0, true, 2}},
                            true, 10);

    // Entity attributes of every kind, on the polyline.
    attrib a = attribute("aInt", atr_int);
    a.v.int_val = -42;
    ASSERT_TRUE(atr_add2ent(&polyline_, &a));
    a = attribute("aReal", atr_rl);
    a.v.rl_val = 3.25;
    ASSERT_TRUE(atr_add2ent(&polyline_, &a));
    a = attribute("aStr", atr_str);
    dcal::assign(a.v.str_val, "kitchen");
    ASSERT_TRUE(atr_add2ent(&polyline_, &a));
    a = attribute("aDis", atr_dis);
    a.v.dis_val = 192;
    ASSERT_TRUE(atr_add2ent(&polyline_, &a));
    a = attribute("aAng", atr_ang);
    a.v.ang_val = std::numbers::pi / 3;
    ASSERT_TRUE(atr_add2ent(&polyline_, &a));
    a = attribute("aPnt", atr_pnt);
    a.v.pnt_val = Point{1.5, -2.5, 3.5};
    ASSERT_TRUE(atr_add2ent(&polyline_, &a));
    // Kept as a member, so that a test can compare all its 256 bytes with the dump.
    longAttribute_ = attribute("zrArvenaPln", atr_str255);
    fillLong(longAttribute_, "101 Kitchen");
    ASSERT_TRUE(atr_add2ent(&polyline_, &longAttribute_));

    a = attribute("QvzrSys", atr_int);
    a.v.int_val = 7;
    ASSERT_TRUE(atr_add2sys(&a));
    a = attribute("lyrNote", atr_str);
    dcal::assign(a.v.str_val, "plan layer");
    ASSERT_TRUE(atr_add2lyr(plan_, &a));

    off_ = makeLayer("Off");
    // New entities go to the current layer, so "Off" is current just for this line. Plan is made
    // current again because the tests expect its current flag.
    lyr_set(off_);
    addLine({-1, -1, 0}, {-2, -2, 0}, 11);
    setLayerOn(off_, false);
    lyr_set(plan_);
  }

  const json& entityOf(const json& dump, std::size_t index) { return dump["entities"][index]; }

  std::string symbolFile_;
  lgl_addr plan_{}, off_{};
  // Copies for comparison. Those passed to added() without taking its result hold only the values
  // set in SetUp.
  entity line_{}, arc_{}, circle_{}, text_{}, dim_{}, spline_{}, polygon_{}, slab_{}, symbol_{},
      polyline_{};
  attrib longAttribute_{};
};

TEST_F(JsonDumpTest, LayersComeInOrderWithTheirStateAndAttributes) {
  const json dump = wb::files::dumpDrawing();
  ASSERT_EQ(dump["layers"].size(), 2u);
  const json& plan = dump["layers"][0];
  EXPECT_EQ(plan["name"], "Plan");
  EXPECT_EQ(plan["on"], true);
  EXPECT_EQ(plan["current"], true);
  ASSERT_EQ(plan["attributes"].size(), 1u);
  EXPECT_EQ(plan["attributes"][0]["name"], "lyrNote");
  EXPECT_EQ(plan["attributes"][0]["kind"], atr_str);
  EXPECT_EQ(plan["attributes"][0]["text"], "plan layer");
  const json& off = dump["layers"][1];
  EXPECT_EQ(off["name"], "Off");
  EXPECT_EQ(off["on"], false);
  EXPECT_EQ(off["current"], false);
}

TEST_F(JsonDumpTest, EveryEntityKindWithItsFields) {
  const json dump = wb::files::dumpDrawing();
  const json& all = dump["entities"];
  const std::vector<std::pair<std::string, int>> expected = {
      {"line", entlin},      {"arc", entarc},      {"circle", entcrc},  {"text", enttxt},
      {"dimension", entdim}, {"spline", entbsp},   {"polygon", entply}, {"slab", entslb},
      {"symbol", entsym},    {"polyline", entpln}, {"line", entlin}};
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(all[i]["kind"], expected[i].first) << i;
    EXPECT_EQ(all[i]["type"], expected[i].second) << i;
    // Only the last entry, the line at index 10, lies on the layer that is off, so this also shows
    // that such entities are dumped.
    EXPECT_EQ(all[i]["layer"], i + 1 < expected.size() ? "Plan" : "Off") << i;
  }

  const json& line = all[0];
  expectPoint(line["pt1"], line_.u.lin.pt1, "line pt1");
  expectPoint(line["pt2"], line_.u.lin.pt2, "line pt2");
  EXPECT_EQ(line["color"], 2);
  EXPECT_EQ(line["width"], 4);
  EXPECT_EQ(line["ltype"], 2);
  EXPECT_EQ(line["knockout"], knock_entity);
  EXPECT_DOUBLE_EQ(line["spacing"].get<double>(), 12.5);

  const json& arc = all[1];
  expectPoint(arc["cent"], arc_.u.arc.cent, "arc centre");
  EXPECT_DOUBLE_EQ(arc["rad"].get<double>(), 9);
  EXPECT_DOUBLE_EQ(arc["bang"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(arc["eang"].get<double>(), 2.5);
  EXPECT_DOUBLE_EQ(arc["base"].get<double>(), 1);
  EXPECT_DOUBLE_EQ(arc["hite"].get<double>(), 2);
  EXPECT_DOUBLE_EQ(all[2]["rad"].get<double>(), 19);
  // A circle has no start or end, so the dump must leave the field out though both kinds share
  // u.arc.
  EXPECT_FALSE(all[2].contains("bang"));

  const json& text = all[3];
  expectPoint(text["pnt"], text_.u.txt.pnt, "text point");
  EXPECT_EQ(text["str"], "Room 101 – Büro");
  EXPECT_EQ(text["font"], "Sans");
  EXPECT_DOUBLE_EQ(text["size"].get<double>(), 8);
  EXPECT_DOUBLE_EQ(text["ang"].get<double>(), 0.25);
  EXPECT_DOUBLE_EQ(text["slant"].get<double>(), 0.1);
  EXPECT_DOUBLE_EQ(text["aspect"].get<double>(), 0.8);
  EXPECT_EQ(text["weight"], 2);
  EXPECT_EQ(text["just"], just_mid_right);
  EXPECT_EQ(text["ttf_flags"], ttf_truetype | ttf_bold);

  expectPoint(all[4]["txtpnt"], dim_.u.dim.txtpnt, "dimension text");
  ASSERT_EQ(all[5]["points"].size(), 3u);
  expectPoint(all[5]["points"][1], spline_.u.bsp.pnt[1], "spline");
  ASSERT_EQ(all[6]["points"].size(), 3u);
  EXPECT_FALSE(all[6].contains("offset"));
  expectPoint(all[7]["offset"], slab_.u.ply.offset, "slab offset");

  const json& symbol = all[8];
  // The definition is named as it was read: the file's path, cut to the name's 80 bytes.
  const std::string symbolName = symbol["name"];
  // Checked first because an empty name would pass as a prefix of any path, which is what the next
  // check looks for.
  EXPECT_FALSE(symbolName.empty());
  EXPECT_EQ(symbolFile_.rfind(symbolName, 0), 0u);
  expectPoint(symbol["inspt"], Point{30, 40, 0}, "symbol");
  EXPECT_DOUBLE_EQ(symbol["xscale"].get<double>(), 2);
  EXPECT_DOUBLE_EQ(symbol["ang"].get<double>(), 0.5);
}

TEST_F(JsonDumpTest, PolylineVerticesKeepHiddenFlagsBulgesAndMarkers) {
  const json dump = wb::files::dumpDrawing();
  const json& pl = dump["entities"][9];
  EXPECT_EQ(pl["closed"], true);
  const json& v = pl["vertices"];
  ASSERT_EQ(v.size(), 9u);
  EXPECT_EQ(v[0]["marker"], 0x1234);
  EXPECT_FALSE(v[0].contains("bulge"));
  EXPECT_EQ(v[1]["shape"], 1);
  EXPECT_DOUBLE_EQ(v[1]["bulge"].get<double>(), 0.5);
  EXPECT_FALSE(v[1].contains("marker"));
  EXPECT_EQ(v[1]["hidden"], true);
  EXPECT_EQ(v[2]["hidden"], false);
  EXPECT_EQ(v[4]["marker"], 1);
  EXPECT_EQ(v[4]["hidden"], true);
  EXPECT_EQ(v[8]["marker"], 2);
  expectPoint(v[6]["pnt"], Point{60, 40, 0}, "void vertex");
}

TEST_F(JsonDumpTest, AttributesOfEveryKindShowTheirValues) {
  const json dump = wb::files::dumpDrawing();
  const json& atrs = dump["entities"][9]["attributes"];
  ASSERT_EQ(atrs.size(), 7u);
  EXPECT_EQ(atrs[0]["name"], "aInt");
  EXPECT_EQ(atrs[0]["int"], -42);
  EXPECT_DOUBLE_EQ(atrs[1]["real"].get<double>(), 3.25);
  EXPECT_EQ(atrs[2]["text"], "kitchen");
  EXPECT_DOUBLE_EQ(atrs[3]["distance"].get<double>(), 192);
  EXPECT_DOUBLE_EQ(atrs[4]["angle"].get<double>(), std::numbers::pi / 3);
  expectPoint(atrs[5]["point"], Point{1.5, -2.5, 3.5}, "point attribute");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(atrs[i]["kind"], i) << i;

  const json& record = atrs[6];
  EXPECT_EQ(record["name"], "zrArvenaPln");
  EXPECT_EQ(record["kind"], atr_str255);
  EXPECT_EQ(record["text"], "101 Kitchen");
  const std::string hex = record["hex"];
  // Two digits for each of the 256 bytes. A failure must stop the test here, as memcmp below reads
  // 256 bytes.
  ASSERT_EQ(hex.size(), 512u);
  const auto bytes = fromHex(hex);
  // Covers the bytes past the text too, which the text field does not show.
  EXPECT_EQ(0, std::memcmp(bytes.data(), longAttribute_.v.long_val, 256));

  const json& sys = dump["attributes"];
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0]["name"], "QvzrSys");
  EXPECT_EQ(sys[0]["int"], 7);
}

TEST_F(JsonDumpTest, SavedVariablesAreTheHostsOwn) {
  savevar* sv = PGSavevar();
  // Written straight into the host's record through the pointer it returns; the dump must show the
  // change without any further call.
  sv->scaletype = 3;
  sv->wallwidth = 150;
  dcal::assign(sv->font, "Mono");
  const json dump = wb::files::dumpDrawing();
  EXPECT_EQ(dump["savevar"]["scaletype"], 3);
  EXPECT_DOUBLE_EQ(dump["savevar"]["wallwidth"].get<double>(), 150);
  EXPECT_EQ(dump["savevar"]["font"], "Mono");
}

TEST_F(JsonDumpTest, SameDrawingSameTextAndAddressesOnlyOnRequest) {
  EXPECT_EQ(wb::files::dumpDrawingText(), wb::files::dumpDrawingText());
  EXPECT_TRUE(hasKey(wb::files::dumpDrawing(), "address"));
  wb::files::DumpOptions plain;
  plain.addresses = false;
  const json without = wb::files::dumpDrawing(plain);
  EXPECT_FALSE(hasKey(without, "address"));
  EXPECT_FALSE(hasKey(without, "symaddr"));

  // Without addresses a saved and reloaded drawing dumps the same, but for its name.
  std::string error;
  const std::string file = dir("drawings") + "copy.arv";
  ASSERT_TRUE(wb::saveDrawing(file, &error)) << error;
  json before = wb::files::dumpDrawing(plain);
  ASSERT_TRUE(wb::loadDrawing(file, &error)) << error;
  json after = wb::files::dumpDrawing(plain);
  before.erase("name");
  after.erase("name");
  EXPECT_EQ(after.dump(1), before.dump(1));
}

TEST_F(JsonDumpTest, BinaryTextIsWrittenAsValidUtf8) {
  attrib a = attribute("zrBinary", atr_str255);
  // The bytes 0xff and 0xfe never occur in valid UTF-8. The length of 5 counts them and " ok", the
  // part that must survive unchanged.
  fillLong(a, std::string("\xff\xfe ok", 5));
  ASSERT_TRUE(atr_add2sys(&a));
  const std::string text = wb::files::dumpDrawingText();
  // Parsing throws on invalid UTF-8, so this is the main check of the test.
  const json parsed = json::parse(text);
  const json& sys = parsed["attributes"];
  // SetUp already added one attribute to the drawing; this one follows it at index 1.
  ASSERT_EQ(sys.size(), 2u);
  EXPECT_NE(sys[1]["text"].get<std::string>().find(" ok"), std::string::npos);
}

}  // namespace
}  // namespace arvena::testing
