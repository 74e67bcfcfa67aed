// The drawing file: what is saved loads exactly (attribute and bulge bytes, layer order, groups,
// drawing attributes, saved variables), saving again gives the same bytes, and a damaged, cut
// short, foreign or newer file is refused with a message while the open drawing stays as it is.
#include "workbench/files/drawing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "tests/support/host_fixture.h"
#include "tests/workbench_kernel/drawing_builders.h"
#include "workbench/drawing/document.h"
#include "workbench/files/crc32.h"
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

// Order of the sections in a drawing file.
enum Section { kSettings, kLayers, kSystemAttributes, kEntities };

// The file with one section's payload changed by patch and every checksum made right again, so
// that the records behind the checksums are what the reader judges.
std::string patched(const std::string& file, Section section,
                    const std::function<void(std::string&)>& patch) {
  std::string out = file.substr(0, 16);
  std::size_t at = 16;
  for (int i = 0; at + 12 <= file.size(); ++i) {
    const std::string tag = file.substr(at, 4);
    uint64_t len = 0;
    std::memcpy(&len, file.data() + at + 4, 8);
    std::string payload = file.substr(at + 12, len);
    at += 12 + len + 4;
    if (i == section) patch(payload);
    if (tag == "END ") {
      const uint32_t whole = wb::files::crc32(out);
      payload.assign(reinterpret_cast<const char*>(&whole), 4);
    }
    const uint64_t newLen = payload.size();
    const uint32_t crc = wb::files::crc32(payload, wb::files::crc32(tag));
    out += tag;
    out.append(reinterpret_cast<const char*>(&newLen), 8);
    out += payload;
    out.append(reinterpret_cast<const char*>(&crc), 4);
  }
  return out;
}

template <typename T>
void put(std::string& bytes, std::size_t at, T value) {
  ASSERT_LE(at + sizeof value, bytes.size());
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Where the first entity's fields lie in the entity section (after the u32 count).
constexpr std::size_t kFirstEntityAddress = 4;
constexpr std::size_t kFirstEntityGroup = 4 + 4 * 6 + 1 + 8;
constexpr std::size_t kFirstEntityRecord = kFirstEntityGroup + 4 + 4;  // after the record size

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

TEST_F(DrawingFileTest, ValuesTheDrawingCannotKeepAreRefusedOnLoad) {
  const entity line = addLine(0, 0, 100, 50);
  attrib sys = intAttribute("SysTag", 3);
  ASSERT_TRUE(atr_add2sys(&sys));
  wb::document().closeStep();
  const std::string good = saveToBytes();
  ASSERT_EQ(line.enttype, entlin);

  constexpr int32_t top = std::numeric_limits<int32_t>::max();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    Section section;
    std::function<void(std::string&)> patch;
    const char* expect;
  };
  const Case cases[] = {
      {"entity address at the top", kEntities,
       [&](std::string& p) { put(p, kFirstEntityAddress, top); }, "top of its range"},
      {"group at the top", kEntities, [&](std::string& p) { put(p, kFirstEntityGroup, top); },
       "top of its range"},
      {"drawing attribute address at the top", kSystemAttributes,
       [&](std::string& p) { put(p, 4, top); }, "top of its range"},
      {"first point NaN", kEntities, [&](std::string& p) { put(p, kFirstEntityRecord, nan); },
       "not a finite number"},
      {"second point infinite", kEntities,
       [&](std::string& p) { put(p, kFirstEntityRecord + 24 + 8, -inf); }, "not a finite number"},
  };
  const std::string p = path("crafted.adw");
  for (const Case& c : cases) {
    writeFile(p, patched(good, c.section, c.patch));
    std::string err;
    EXPECT_FALSE(wb::loadDrawing(p, &err)) << c.what;
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
    entity still;
    EXPECT_TRUE(ent_get(&still, line.addr)) << c.what << ": the open drawing stays";
  }
  // The patching itself keeps a file readable: the same file unpatched loads.
  writeFile(p, patched(good, kEntities, [](std::string&) {}));
  std::string err;
  EXPECT_TRUE(wb::loadDrawing(p, &err)) << err;
}

TEST_F(DrawingFileTest, AFullDrawingRefusesNewObjectsAndStillSavesAndLoads) {
  wb::Document& doc = wb::document();
  const entity first = addLine(0, 0, 10, 10);
  // One entity address is left: the next line takes it, the one after is refused.
  doc.rawStorage().setNextId(wb::AddrKind::entity, wb::kMaxId);
  stopgroup();
  const entity last = addLine(1, 1, 2, 2);
  EXPECT_EQ(last.addr.ofs, wb::kMaxId);
  entity refused;
  ent_init(&refused, entlin);
  refused.u.lin.pt2 = Point{5, 5, 0};
  EXPECT_FALSE(ent_add(&refused));
  entity source = first, copy;
  EXPECT_FALSE(ent_copy(&source, &copy, false, false)) << "a copy needs an address too";
  // Attribute, layer and vertex addresses and group numbers run out the same way.
  doc.rawStorage().setNextId(wb::AddrKind::attribute, std::numeric_limits<int32_t>::max());
  attrib a = intAttribute("Late", 1);
  EXPECT_FALSE(atr_add2sys(&a));
  doc.rawStorage().setNextId(wb::AddrKind::layer, std::numeric_limits<int32_t>::max());
  const str255 name = name255("Late layer");
  lgl_addr lyr;
  EXPECT_FALSE(lyr_create(&name, &lyr));
  doc.rawStorage().setNextId(wb::AddrKind::vertex, wb::kMaxId);
  pvrec v = straightVertex(0, 0);
  lgl_addr frst{}, lst{};
  EXPECT_FALSE(polyvert_add(&v, &frst, &lst)) << "a new chain needs two addresses";
  doc.rawStorage().setNextId(wb::AddrKind::entity, 1000);
  doc.setNextGroupId(std::numeric_limits<int32_t>::max());
  stopgroup();
  entity ungrouped;
  ent_init(&ungrouped, entlin);
  EXPECT_FALSE(ent_add(&ungrouped)) << "no group number is left for it";
  doc.rawStorage().setNextId(wb::AddrKind::entity, std::numeric_limits<int32_t>::max());
  doc.closeStep();

  // What was kept saves into a file that opens again, with the same bytes.
  const std::string bytes = saveToBytes();
  std::string err;
  ASSERT_TRUE(wb::loadDrawing(path("snapshot.adw"), &err)) << err;
  entity back;
  EXPECT_TRUE(ent_get(&back, last.addr));
  EXPECT_EQ(saveToBytes(), bytes);
}

TEST_F(DrawingFileTest, EntitiesWithCoordinatesThatAreNotNumbersAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const entity good = addLine(0, 0, 10, 10);
  for (const Point& bad : {Point{nan, 0, 0}, Point{0, inf, 0}, Point{0, 0, -inf}}) {
    entity e;
    ent_init(&e, entlin);
    e.u.lin.pt1 = Point{1, 1, 0};
    e.u.lin.pt2 = bad;
    EXPECT_FALSE(ent_add(&e));
    entity changed = good;
    changed.u.lin.pt1 = bad;
    EXPECT_FALSE(ent_update(&changed));
  }
  entity still;
  ASSERT_TRUE(ent_get(&still, good.addr));
  EXPECT_EQ(still.u.lin.pt2.x, 10);
  // What is in the drawing still saves and loads.
  std::string err;
  ASSERT_TRUE(wb::saveDrawing(path("finite.adw"), &err)) << err;
  EXPECT_TRUE(wb::loadDrawing(path("finite.adw"), &err)) << err;
}

TEST_F(DrawingFileTest, OnlyRegularFilesAreOpened) {
  const entity marker = addLine(0, 0, 1, 1);
  const std::string fifo = path("pipe.adw");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(path("folder.adw"));
  struct Case {
    std::string path;
    const char* expect;
  };
  const Case cases[] = {
      {fifo, "named pipe"}, {path("folder.adw"), "folder"}, {"/dev/zero", "device"}};
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(wb::loadDrawing(c.path, &err)) << c.path;
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.path << ": " << err;
    entity still;
    EXPECT_TRUE(ent_get(&still, marker.addr)) << c.path;
  }
}

TEST_F(DrawingFileTest, SavingFollowsNoPlantedLinkAndKeepsPermissions) {
  addLine(0, 0, 1, 1);
  const std::string target = path("plan.adw");
  const std::string victim = path("victim.txt");
  writeFile(victim, "precious");
  // The name the temporary file beside the target would once have had.
  std::filesystem::create_symlink(victim, path(".plan.adw.tmp" + std::to_string(::getpid())));
  writeFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  std::string err;
  ASSERT_TRUE(wb::saveDrawing(target, &err)) << err;
  EXPECT_EQ(readFile(victim), "precious");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(wb::loadDrawing(target, &err)) << err;
}

}  // namespace
}  // namespace arvena::testing
