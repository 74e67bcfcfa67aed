// The drawing file: what is saved loads exactly (attribute and bulge bytes, layer order, groups,
// drawing attributes, saved variables), saving again gives the same bytes, and a damaged, cut
// short, foreign or newer file is refused with a message while the open drawing stays as it is.
#include "workbench/files/drawing_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"
#include "workbench/drawing/document.h"
#include "workbench/files/drawing_codec.h"

namespace arvena::testing {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class DrawingFileTest : public HostTest {
 protected:
  // A drawing that uses every part of the format.
  void buildRichDrawing() {
    savevar* sv = PGSavevar();
    sv->wallwidth = 200;
    sv->scaletype = 7;
    sv->lyrsearch = 1;
    dcal::assign(sv->font, "Swiss");
    wb::document().setZ(-10, 2700);
    const str255 n1 = name255("Räume"), n2 = name255("Off");
    lgl_addr rooms, off;
    ASSERT_TRUE(lyr_create(&n1, &rooms));
    ASSERT_TRUE(lyr_create(&n2, &off));
    lyr_seton(off, false, false);
    layer l;
    ASSERT_TRUE(lyr_get(rooms, &l));
    l.refpnt = Point{1, 2, 3};
    l.color = 44;
    ASSERT_TRUE(lyr_put(&l));
    lyr_set(rooms);
    attrib la = intAttribute("LyrTag", 17);
    ASSERT_TRUE(atr_add2lyr(rooms, &la));

    stopgroup();
    entity room = addRectangle(0, 0, 4000, 3000);
    pvrec conn = straightVertex(0, 0, 1, true);
    uint8_t raw[8] = {1, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x11};
    std::memcpy(&conn.bulge, raw, 8);
    ASSERT_TRUE(polyvert_add(&conn, &room.u.pln.frstvert, &room.u.pln.lastvert));
    pvrec arc = straightVertex(1000, 1000);
    arc.shape = 1;
    arc.bulge = -0.25;
    ASSERT_TRUE(polyvert_add(&arc, &room.u.pln.frstvert, &room.u.pln.lastvert));
    // Every attribute kind on the room.
    int k = 0;
    for (int32_t kind : {atr_int, atr_rl, atr_str, atr_dis, atr_ang, atr_pnt, atr_str255}) {
      attrib a;
      atr_init(&a, kind);
      a.name = name12("kind" + std::to_string(k++));
      for (std::size_t i = 0; i < sizeof a.v; ++i)
        reinterpret_cast<uint8_t*>(&a.v)[i] = static_cast<uint8_t>(i * 7 + kind);
      if (kind == atr_str) a.v.str_val.len = 80;
      ASSERT_TRUE(atr_add2ent(&room, &a));
      attrib s = a;
      ASSERT_TRUE(atr_add2sys(&s));
    }
    addText(100, 100, "{nbr}\n{name}", 120);
    stopgroup();
    lyr_set(off);
    addLine(0, 0, 10, 10);
    // Scratch work is never saved.
    const lgl_addr scratch = lyr_init();
    lyr_set(scratch);
    addLine(7, 7, 8, 8);
    lyr_set(rooms);
    wb::document().closeStep();
  }

  std::string path(const std::string& name) { return dir("drawings") + name; }

  std::string saveToBytes() {
    std::string err;
    const std::string p = path("snapshot.adw");
    EXPECT_TRUE(wb::saveDrawing(p, &err)) << err;
    return readFile(p);
  }
};

TEST_F(DrawingFileTest, SaveLoadSaveGivesTheSameBytes) {
  buildRichDrawing();
  std::string err;
  const std::string first = path("first.adw");
  ASSERT_TRUE(wb::saveDrawing(first, &err)) << err;
  const std::string bytes = readFile(first);
  wb::resetHost(wb::hostSetup());
  ASSERT_TRUE(wb::loadDrawing(first, &err)) << err;
  const std::string second = path("second.adw");
  ASSERT_TRUE(wb::saveDrawing(second, &err)) << err;
  EXPECT_EQ(readFile(second), bytes);
  // No temporary file is left beside the targets.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir("drawings"))) {
    ++files;
    EXPECT_EQ(entry.path().filename().string().front() != '.', true) << entry.path();
  }
  EXPECT_EQ(files, 2);
}

TEST_F(DrawingFileTest, LoadedDrawingHoldsWhatWasSaved) {
  buildRichDrawing();
  auto& doc = wb::document();
  std::string err;
  const std::string p = path("rich.adw");
  ASSERT_TRUE(wb::saveDrawing(p, &err)) << err;
  // Remember the room and its vertices, then open the file in a fresh host.
  const str12 kind8 = name12("kind6");
  mode_type m;
  mode_init(&m);
  mode_lyr(&m, 2);
  mode_atr(&m, &kind8);
  const auto rooms = scanAll(m);
  ASSERT_EQ(rooms.size(), 1u);
  entity room;
  ASSERT_TRUE(ent_get(&room, rooms[0]));
  const auto verts = walkChain(room);
  attrib long8;
  ASSERT_TRUE(atr_entfind(&room, &kind8, &long8));
  const wb::Id group = doc.groupOf(room.addr);

  wb::resetHost(wb::hostSetup());
  ASSERT_TRUE(wb::loadDrawing(p, &err)) << err;
  EXPECT_EQ(dcal::str([] {
              str255 n;
              dwgname(&n);
              return n;
            }()),
            "rich");
  entity back;
  ASSERT_TRUE(ent_get(&back, room.addr)) << "addresses survive";
  const auto vback = walkChain(back);
  ASSERT_EQ(vback.size(), verts.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    EXPECT_TRUE(addr_equal(vback[i].addr, verts[i].addr));
    EXPECT_EQ(std::memcmp(&vback[i].bulge, &verts[i].bulge, 8), 0) << i;
    EXPECT_EQ(vback[i].hidden, verts[i].hidden);
  }
  attrib a;
  ASSERT_TRUE(atr_entfind(&back, &kind8, &a));
  EXPECT_EQ(std::memcmp(a.v.long_val, long8.v.long_val, 256), 0);
  EXPECT_TRUE(atr_sysfind(&kind8, &a));
  EXPECT_EQ(wb::document().groupOf(back.addr), group);
  EXPECT_EQ(PGSavevar()->wallwidth, 200);
  EXPECT_EQ(PGSavevar()->lyrsearch, 1);
  EXPECT_EQ(zhite(), 2700);
  std::vector<std::string> names;
  for (lgl_addr l = lyr_first(); !isnil(l); l = lyr_next(l)) {
    str255 n;
    getLongLayerName(l, &n);
    names.push_back(dcal::str(n));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Layer1", "Räume", "Off"}));
  str255 cur;
  getLongLayerName(getlyrcurr(), &cur);
  EXPECT_EQ(dcal::str(cur), "Räume");
  const str255 offName = name255("off");
  lgl_addr off;
  ASSERT_TRUE(lyr_find(&offName, &off));
  EXPECT_FALSE(lyr_ison(off));
  mode_init(&m);
  mode_lyr(&m, 2);
  EXPECT_EQ(scanAll(m).size(), 3u) << "room, text and line; the scratch line is gone";
  // New objects get fresh addresses.
  entity fresh = addLine(0, 0, 1, 1);
  EXPECT_GT(fresh.addr.ofs, room.addr.ofs);
  entity old;
  EXPECT_TRUE(ent_get(&old, room.addr));
}

TEST_F(DrawingFileTest, DamagedFilesAreRefusedAndTheDrawingStays) {
  buildRichDrawing();
  std::string err;
  const std::string good = path("good.adw");
  ASSERT_TRUE(wb::saveDrawing(good, &err)) << err;
  const std::string bytes = readFile(good);
  wb::resetHost(wb::hostSetup());
  entity marker = addLine(-5, -5, 5, 5);
  wb::document().closeStep();
  const std::string before = saveToBytes();

  // Where each section starts: tag (4), length (8), payload, checksum (4).
  std::vector<std::size_t> sectionStarts;
  for (std::size_t at = 16; at + 12 <= bytes.size();) {
    sectionStarts.push_back(at);
    uint64_t len = 0;
    std::memcpy(&len, bytes.data() + at + 4, 8);
    at += 12 + len + 4;
  }
  ASSERT_EQ(sectionStarts.size(), 5u);

  struct Case {
    std::string what;
    std::string data;
    std::string expect;  // a word the message must hold
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", "", "not a drawing"});
  std::string foreign = bytes;
  foreign[0] = 'P';
  cases.push_back({"wrong magic", foreign, "not a drawing"});
  std::string newer = bytes;
  newer[8] = 2;
  cases.push_back({"newer version", newer, "newer"});
  cases.push_back({"stray bytes", bytes + "x", "stray"});
  for (std::size_t s : sectionStarts) {
    cases.push_back(
        {"cut at a section start " + std::to_string(s), bytes.substr(0, s), "truncated"});
    cases.push_back(
        {"cut inside a section " + std::to_string(s), bytes.substr(0, s + 14), "truncated"});
    std::string flipped = bytes;
    flipped[s + 12] = static_cast<char>(flipped[s + 12] ^ 0x40);
    cases.push_back({"flipped byte in section " + std::to_string(s), flipped, "damaged"});
  }
  for (const Case& c : cases) {
    const std::string p = path("bad.adw");
    writeFile(p, c.data);
    err.clear();
    EXPECT_FALSE(wb::loadDrawing(p, &err)) << c.what;
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
    entity still;
    EXPECT_TRUE(ent_get(&still, marker.addr)) << c.what;
  }
  EXPECT_EQ(saveToBytes(), before) << "the open drawing is untouched";
  EXPECT_FALSE(wb::loadDrawing(path("missing.adw"), &err));
  EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
}

TEST_F(DrawingFileTest, EveryCutIsRefused) {
  buildRichDrawing();
  std::string err;
  const std::string p = path("cut.adw");
  ASSERT_TRUE(wb::saveDrawing(p, &err)) << err;
  const std::string bytes = readFile(p);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    wb::Document scratch;
    ASSERT_FALSE(wb::files::decodeDrawing(std::string_view(bytes).substr(0, n), scratch, &err))
        << "cut to " << n << " bytes";
  }
  wb::Document whole;
  EXPECT_TRUE(wb::files::decodeDrawing(bytes, whole, &err)) << err;
}

TEST_F(DrawingFileTest, AFailedSaveLeavesTheOldFile) {
  addLine(0, 0, 1, 1);
  std::string err;
  EXPECT_FALSE(wb::saveDrawing(root_.string() + "/no/such/folder/x.adw", &err));
  EXPECT_NE(err.find("cannot create"), std::string::npos) << err;
  // A target that cannot be replaced (a folder stands there) keeps what it held.
  const std::string blocked = path("blocked.adw");
  std::filesystem::create_directories(blocked + "/inside");
  EXPECT_FALSE(wb::saveDrawing(blocked, &err));
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
  for (const auto& entry : std::filesystem::directory_iterator(dir("drawings")))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left behind";
}

TEST_F(DrawingFileTest, SymbolFilesAreDrawingFiles) {
  // The symbol: a box and a text around the origin, saved as a drawing.
  addRectangle(-50, -20, 50, 20);
  addText(-40, -10, "{nbr}", 20);
  std::string err;
  const std::string file = dir("symbols") + "label.dsf";
  ASSERT_TRUE(wb::saveDrawing(file, &err)) << err;
  wb::resetHost(wb::hostSetup());

  const std::string stem = dir("symbols") + "label";
  const str255 byDate = name255(stem + "240131120000");
  lgl_addr sym;
  ASSERT_TRUE(sym_read(&byDate, &sym));
  lgl_addr again;
  ASSERT_TRUE(sym_read(&byDate, &again));
  EXPECT_TRUE(addr_equal(sym, again)) << "read once, then found by name";
  mode_type m;
  mode_init(&m);
  mode_1lyr(&m, sym);
  const auto parts = scanAll(m);
  ASSERT_EQ(parts.size(), 2u);
  entity text;
  ASSERT_TRUE(ent_get(&text, parts[1]));
  EXPECT_EQ(dcal::str(text.u.txt.str), "{nbr}");
  mode_init(&m);
  mode_lyr(&m, 2);
  EXPECT_TRUE(scanAll(m).empty()) << "a definition is not part of the drawing's layers";

  const Point at{1000, 1000, 0};
  entity inst;
  ASSERT_TRUE(sym_insert(sym, &at, 2.0, 0, &inst));
  EXPECT_EQ(inst.enttype, entsym);
  Point lo{}, hi{};
  ent_extent(&inst, &lo, &hi);
  EXPECT_NEAR(lo.x, 900, 1e-9);
  EXPECT_NEAR(hi.x, 1100, 1e-9);
  EXPECT_NEAR(hi.y, 1040, 1e-9);

  // The definition travels with the drawing.
  const std::string dwg = path("with-symbol.adw");
  ASSERT_TRUE(wb::saveDrawing(dwg, &err)) << err;
  wb::resetHost(wb::hostSetup());
  ASSERT_TRUE(wb::loadDrawing(dwg, &err)) << err;
  ASSERT_TRUE(sym_read(&byDate, &again));
  EXPECT_TRUE(addr_equal(sym, again));
  const str255 missing = name255(dir("symbols") + "nothing");
  EXPECT_FALSE(sym_read(&missing, &again));
  EXPECT_FALSE(sym_insert(getlyrcurr(), &at, 1, 0, &inst)) << "an ordinary layer is no symbol";
}

}  // namespace
}  // namespace arvena::testing
