// Feeds arbitrary bytes to the drawing file reader: it must refuse or accept them without
// crashing, and what it accepts must save again to bytes it accepts too. Objects added to an
// accepted drawing (a layer, a line with an attribute, a polyline) must save and reload equal.
//
// The bytes are tried twice: as a whole file, and as the contents of one section of a valid file
// (the first byte picks the section) framed with correct checksums, so that the record readers
// behind the checksums are reached as well.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "contract/short_string.hpp"
#include "workbench/drawing/document.h"
#include "workbench/files/byte_stream.h"
#include "workbench/files/crc32.h"
#include "workbench/files/drawing_codec.h"

namespace {

using namespace arvena::wb;

// Saves doc, reloads the bytes and saves again: the reload must succeed and save the same bytes.
void roundTrip(Document& doc) {
  const std::string again = files::encodeDrawing(doc);
  Document second;
  std::string error;
  if (!files::decodeDrawing(again, second, &error)) std::abort();
  if (files::encodeDrawing(second) != again) std::abort();
}

// Adds one object of each kind the way the host functions do. A drawing whose addresses are used
// up refuses them; whatever was added must be found again.
void addObjects(Document& doc) {
  const lgl_addr layer = doc.createLayer("Fuzz added");
  if (!dcal::isNil(layer) && !doc.layerOn(layer)) std::abort();

  entity line{};
  doc.initEntity(line, entlin);
  line.u.lin.pt1 = Point{1, 2, 0};
  line.u.lin.pt2 = Point{30, 40, 0};
  if (doc.addEntity(line)) {
    entity back{};
    if (!doc.getEntity(line.addr, back)) std::abort();
    attrib a{};
    doc.initAttribute(a, atr_int);
    a.name = dcal::make<str12>("FuzzKey");
    a.v.int_val = 7;
    doc.addAttribute(OwnerKind::entity, entityId(line.addr), a);
  }

  lgl_addr first{}, last{};
  for (const Point& p : {Point{0, 0, 0}, Point{100, 0, 0}, Point{100, 50, 0}}) {
    pvrec v{};
    doc.initVertex(v);
    v.pnt = p;
    if (!doc.addVertex(v, first, last)) return;
  }
  entity pln{};
  doc.initEntity(pln, entpln);
  pln.u.pln.frstvert = first;
  pln.u.pln.lastvert = last;
  pln.u.pln.closed = 1;
  doc.addEntity(pln);
}

void check(std::string_view bytes) {
  Document doc;
  std::string error;
  if (!files::decodeDrawing(bytes, doc, &error)) {
    if (error.empty()) std::abort();
    return;
  }
  roundTrip(doc);
  addObjects(doc);
  roundTrip(doc);
}

// The sections of a small valid drawing: tag and payload.
std::vector<std::pair<std::string, std::string>> baseSections() {
  Document doc;
  const std::string file = files::encodeDrawing(doc);
  std::vector<std::pair<std::string, std::string>> out;
  files::ByteReader r(std::string_view(file).substr(16));
  while (r.remaining() > 0) {
    std::string tag(4, '\0');
    uint64_t len = 0;
    uint32_t crc = 0;
    r.bytes(tag.data(), 4);
    r.u64(len);
    std::string payload(static_cast<std::size_t>(len), '\0');
    r.bytes(payload.data(), payload.size());
    r.u32(crc);
    out.emplace_back(tag, payload);
  }
  return out;
}

std::string frame(const std::vector<std::pair<std::string, std::string>>& sections) {
  files::ByteWriter w;
  w.bytes(files::kDrawingMagic, sizeof files::kDrawingMagic);
  w.u32(files::kDrawingFormatVersion);
  w.u32(0);
  for (const auto& [tag, payload] : sections) {
    std::string body = payload;
    if (tag == "END ") {
      files::ByteWriter end;
      end.u32(files::crc32(w.data()));
      body = end.data();
    }
    w.bytes(tag.data(), 4);
    w.u64(body.size());
    w.bytes(body.data(), body.size());
    w.u32(files::crc32(body, files::crc32(tag)));
  }
  return w.take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  if (size == 0) return 0;
  static const auto base = baseSections();
  auto sections = base;
  sections[data[0] % (sections.size() - 1)].second = std::string(bytes.substr(1));
  check(frame(sections));
  return 0;
}
