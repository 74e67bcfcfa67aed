/*
 * Turns a Document into one string of bytes and back. Encoding writes a header, four checksummed
 * sections and an end section whose checksum covers everything before it. Decoding verifies that
 * whole frame before it changes the document, then passes the payloads in file order to one
 * Decoder, because the layers need the current layer named in the settings and the entities need
 * the layers. The Decoder gathers used addresses and the highest identifiers on the way, and its
 * last step computes extents and raises the counters. Writers and readers mirror each other field
 * by field, so a change to one needs the same change in the other.
 */
#include "workbench/files/drawing_codec.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_set>
#include <vector>

#include "workbench/drawing/document.h"
#include "workbench/drawing/entity_geometry.h"
#include "workbench/drawing/entity_record.h"
#include "workbench/files/byte_stream.h"
#include "workbench/files/crc32.h"

namespace arvena::wb::files {

namespace {

// The position in this array is the section's position in the file and also selects the Decoder
// method that reads it.
constexpr const char* kSections[] = {"SETT", "LAYR", "SATR", "ENTS"};
// The trailing space pads the tag to the four bytes that a section tag takes.
constexpr char kEndTag[] = "END ";
// Bytes one stored vertex takes: identifier, point, shape, hidden flag, bulge.
constexpr std::size_t kVertexBytes = 4 + 24 + 4 + 1 + 8;

// ---- writing ----

void writeShort(ByteWriter& w, uint8_t len, const char* s, std::size_t cap) {
  // The full cap bytes follow whatever len is, so the field has a fixed size and readShort can
  // read it back without using len.
  w.u8(len);
  w.bytes(s, cap);
}

// What the settings hold beyond the drawing's contents: the view and the identifiers handed out
// next. A file keeps them; a comparison of contents leaves them out.
enum class Settings { whole, contents };

// The symbol path, sympath, is not written; Decoder::settings keeps the one the receiving document
// already has.
void writeSettings(ByteWriter& w, Document& doc, Settings which) {
  const savevar& s = doc.saved();
  w.i32(s.scaletype);
  w.i32(s.angstyl);
  w.u8(s.fraction);
  w.u8(s.txtscale);
  w.u8(s.ortho);
  w.u8(s.copyflag);
  w.i32(s.scaleindex);
  w.i32(s.pickaper);
  w.i32(s.pickradius);
  w.i32(s.copysel);
  w.i32(s.dimdecpl);
  w.f64(s.wallwidth);
  w.f64(s.txtsize);
  w.f64(s.txtaspect);
  w.f64(s.txtslant);
  w.i32(s.color);
  w.u8(s.lyrsearch);
  w.point(s.copydisp);
  writeShort(w, s.font.len, s.font.s, sizeof s.font.s);
  w.f64(doc.zBase());
  w.f64(doc.zHeight());
  const Storage& st = doc.storage();
  if (which == Settings::whole) {
    w.point(doc.view().centre);
    w.f64(doc.view().unitsPerPixel);
    // Decoder::settings gives the k-th of these counters, from 0, to the AddrKind with value k +
    // 1, so this list has to follow the order of the enum's values.
    for (AddrKind k : {AddrKind::entity, AddrKind::vertex, AddrKind::attribute, AddrKind::layer})
      w.i32(st.peekNextId(k));
    w.i32(doc.nextGroupId());
  }
  // Decoder::layers refuses a file whose current layer is not ordinary, and a scratch layer is not
  // stored at all. In those cases the first layer is written as the current one instead.
  Id current = st.meta().currentLayer;
  if (doc.layerRole(current) != LayerRole::ordinary) current = layerId(doc.firstLayer());
  w.i32(current);
}

// The value has no length in front: the reader derives its size from the kind. The name's length
// takes one byte, and the reader accepts 1 to 12.
void writeAttributes(ByteWriter& w, const Storage& st, const std::vector<Id>& ids) {
  w.u32(static_cast<uint32_t>(ids.size()));
  for (Id id : ids) {
    const AttributeRecord& a = *st.attribute(id);
    w.i32(id);
    w.u8(static_cast<uint8_t>(a.name.size()));
    w.bytes(a.name.data(), a.name.size());
    w.i32(a.kind);
    w.bytes(a.value.data(), a.value.size());
  }
}

void writeLayers(ByteWriter& w, Document& doc) {
  const Storage& st = doc.storage();
  std::vector<Id> kept;
  // The identifiers to keep are gathered first because the count goes in front of the records.
  // Scratch layers stay out of the file.
  for (Id id : st.meta().layerOrder)
    if (doc.layerRole(id) != LayerRole::scratch) kept.push_back(id);
  w.u32(static_cast<uint32_t>(kept.size()));
  for (Id id : kept) {
    const LayerRecord& l = *st.layer(id);
    w.i32(id);
    w.u8(static_cast<uint8_t>(l.role));
    w.text(l.name);
    w.u8(l.on);
    w.u8(l.locked);
    w.i32(l.lyrkind);
    w.i32(l.color);
    w.point(l.refpnt);
    w.f64(l.spacex);
    w.f64(l.spacey);
    w.f64(l.ang);
    writeAttributes(w, st, l.attributes);
  }
}

void writeEntities(ByteWriter& w, Document& doc) {
  const Storage& st = doc.storage();
  std::vector<Id> kept;
  // This is the same test as in writeLayers, so an entity is not written without its layer, which
  // the reader would refuse.
  for (Id id : st.allEntities())
    if (doc.layerRole(st.entity(id)->layer) != LayerRole::scratch) kept.push_back(id);
  w.u32(static_cast<uint32_t>(kept.size()));
  for (Id id : kept) {
    const EntityRecord& e = *st.entity(id);
    w.i32(id);
    w.i32(e.type);
    w.i32(e.layer);
    w.i32(e.color);
    w.i32(e.ltype);
    w.i32(e.width);
    w.u8(e.knockout);
    w.f64(e.spacing);
    w.i32(e.group);
    // The type already fixes the body size; storing it as well lets the reader refuse a record
    // whose size does not fit its type.
    w.u32(static_cast<uint32_t>(e.body.size()));
    w.bytes(e.body.data(), e.body.size());
    writeAttributes(w, st, e.attributes);
    if (e.type != entpln) continue;
    const ChainRecord* c = st.chain(e.chain);
    // A polyline without a chain still gets an address and a count, both 0, because the reader
    // expects these eight bytes after each entity of type entpln.
    w.i32(c ? e.chain : 0);
    w.u32(c ? static_cast<uint32_t>(c->count) : 0);
    // Vertices go out in link order and the links themselves are not stored; Decoder::chain
    // rebuilds them from that order. The count written above must equal the number of vertices
    // walked here, or the reader loses its place.
    for (Id v = c ? c->first : 0; v; v = st.vertex(v)->next) {
      const VertexRecord& r = *st.vertex(v);
      w.i32(v);
      w.point(r.pnt);
      w.i32(r.shape);
      w.u8(r.hidden);
      w.bytes(r.bulge, sizeof r.bulge);
    }
  }
}

// A section is a 4-byte tag, an 8-byte length, the payload and a 4-byte checksum, so an empty one
// takes 16 bytes. The checksum runs over the tag and then the payload, which ties the contents to
// their section; the length is not covered by it.
void writeSection(ByteWriter& out, const char* tag, const std::string& payload) {
  out.bytes(tag, 4);
  out.u64(payload.size());
  out.bytes(payload.data(), payload.size());
  out.u32(crc32(payload, crc32(std::string_view(tag, 4))));
}

// ---- reading ----

struct Decoder {
  Document& doc;
  Storage& st;
  // The message of the first failure, which decodeDrawing puts into its error text.
  std::string what;
  // Shared by layers, the drawing and entities, so an attribute address may occur once in the
  // whole file, not once per owner.
  std::unordered_set<Id> attributeIds;
  // Holds the addresses of chains as well as vertices, since both are drawn from the same range.
  std::unordered_set<Id> vertexIds;
  // Set by settings() and checked by layers(), which therefore has to run later.
  Id currentLayer = 0;
  // The highest address read of each kind, indexed by the AddrKind value minus 1; settle() uses it
  // to raise the counters.
  Id maxId[4] = {0, 0, 0, 0};
  Id maxGroup = 0;

  bool fail(std::string w) {
    // The first message wins because it is the most precise. When readShort finds a text too long,
    // settings() fails too with "cut short", but the text's message is kept.
    if (what.empty()) what = std::move(w);
    return false;
  }
  // Addresses above kMaxId could be loaded but not kept: the counter after them would not fit.
  bool storable(Id id, const char* which) {
    if (id <= kMaxId) return true;
    return fail(std::string(which) + " " + std::to_string(id) +
                " is at the top of its range (the highest this program keeps is " +
                std::to_string(kMaxId) + ")");
  }
  void seen(AddrKind k, Id id) {
    Id& m = maxId[static_cast<int>(k) - 1];
    m = std::max(m, id);
  }

  bool readShort(ByteReader& r, uint8_t& len, char* s, std::size_t cap) {
    return r.u8(len) && r.bytes(s, cap) && (len <= cap || fail("a text is longer than it may be"));
  }

  bool settings(ByteReader& r) {
    // Starting from the defaults gives a value to members that the file does not hold.
    savevar s = defaultSavevar();
    double zb, zh;
    View v;
    Id next[4];
    Id nextGroup;
    // The && chain reads strictly from left to right and stops at the first failure, so its order
    // is the file's layout and must match writeSettings.
    if (!(r.i32(s.scaletype) && r.i32(s.angstyl) && r.u8(s.fraction) && r.u8(s.txtscale) &&
          r.u8(s.ortho) && r.u8(s.copyflag) && r.i32(s.scaleindex) && r.i32(s.pickaper) &&
          r.i32(s.pickradius) && r.i32(s.copysel) && r.i32(s.dimdecpl) && r.f64(s.wallwidth) &&
          r.f64(s.txtsize) && r.f64(s.txtaspect) && r.f64(s.txtslant) && r.i32(s.color) &&
          r.u8(s.lyrsearch) && r.point(s.copydisp) &&
          readShort(r, s.font.len, s.font.s, sizeof s.font.s) && r.f64(zb) && r.f64(zh) &&
          r.point(v.centre) && r.f64(v.unitsPerPixel) && r.i32(next[0]) && r.i32(next[1]) &&
          r.i32(next[2]) && r.i32(next[3]) && r.i32(nextGroup) && r.i32(currentLayer)))
      return fail("the saved variables are cut short");
    s.sympath = doc.saved().sympath;
    doc.saved() = s;
    doc.setZ(zb, zh);
    doc.setView(v);
    // A counter of 0 or less is raised to 1, because addresses start at 1. Counters that are too
    // low for the contents are dealt with later, in settle().
    for (int k = 0; k < 4; ++k) st.setNextId(static_cast<AddrKind>(k + 1), std::max(next[k], 1));
    doc.setNextGroupId(std::max(nextGroup, 1));
    return true;
  }

  bool attributes(ByteReader& r, OwnerKind kind, Id owner, std::vector<Id>& out) {
    uint32_t n;
    if (!r.u32(n)) return fail("an attribute list is cut short");
    // Address, name length and kind take 9 bytes before any name or value, so 90 remaining bytes
    // can hold at most 10 attributes. A damaged count is refused here, before the loop.
    if (n > r.remaining() / 9) return fail("an attribute count is larger than the file");
    for (uint32_t i = 0; i < n; ++i) {
      Id id;
      uint8_t len;
      AttributeRecord a;
      a.ownerKind = kind;
      a.owner = owner;
      if (!r.i32(id) || !r.u8(len)) return fail("an attribute is cut short");
      if (id <= 0 || !attributeIds.insert(id).second) return fail("an attribute address is bad");
      if (!storable(id, "the attribute address")) return false;
      if (len == 0 || len > 12) return fail("an attribute name has a bad length");
      a.name.resize(len);
      if (!r.bytes(a.name.data(), len) || !r.i32(a.kind)) return fail("an attribute is cut short");
      // This must come before the value is read, because the kind alone decides how many bytes the
      // value takes.
      if (!isKnownAttributeKind(a.kind)) return fail("an attribute has an unknown kind");
      a.value.resize(attributeValueSize(a.kind));
      if (!r.bytes(a.value.data(), a.value.size())) return fail("an attribute is cut short");
      seen(AddrKind::attribute, id);
      st.putAttribute(id, std::move(a));
      out.push_back(id);
    }
    return true;
  }

  bool layers(ByteReader& r) {
    uint32_t n;
    if (!r.u32(n)) return fail("the layer list is cut short");
    // A layer takes at least 71 bytes, so this is a loose bound that turns away absurd counts; the
    // reads below catch the rest.
    if (n > r.remaining() / 16) return fail("the layer count is larger than the file");
    DrawingMeta meta;
    for (uint32_t i = 0; i < n; ++i) {
      Id id;
      uint8_t role, on, locked;
      LayerRecord l;
      if (!(r.i32(id) && r.u8(role) && r.text(l.name, 255) && r.u8(on) && r.u8(locked) &&
            r.i32(l.lyrkind) && r.i32(l.color) && r.point(l.refpnt) && r.f64(l.spacex) &&
            r.f64(l.spacey) && r.f64(l.ang)))
        return fail("a layer is cut short");
      if (id <= 0 || st.layer(id)) return fail("a layer address is bad or used twice");
      if (!storable(id, "the layer address")) return false;
      // The scratch role is refused as well, since writeLayers does not store such layers.
      if (role != static_cast<uint8_t>(LayerRole::ordinary) &&
          role != static_cast<uint8_t>(LayerRole::symbol))
        return fail("a layer has an unknown role");
      l.role = static_cast<LayerRole>(role);
      l.on = on != 0;
      l.locked = locked != 0;
      // Copied rather than moved, because l is stored a second time below, once its attributes
      // have been read.
      st.putLayer(id, l);
      std::vector<Id> attrs;
      if (!attributes(r, OwnerKind::layer, id, attrs)) return false;
      l.attributes = std::move(attrs);
      st.putLayer(id, std::move(l));
      meta.layerOrder.push_back(id);
      seen(AddrKind::layer, id);
    }
    // The lookup works because the file's layers are now in storage and settings() has already
    // read the address.
    const LayerRecord* cur = st.layer(currentLayer);
    if (!cur || cur->role != LayerRole::ordinary) return fail("the current layer is missing");
    meta.currentLayer = currentLayer;
    st.setMeta(std::move(meta));
    return true;
  }

  bool system(ByteReader& r) {
    std::vector<Id> attrs;
    if (!attributes(r, OwnerKind::system, 0, attrs)) return false;
    // Starts from the meta that layers() stored, so the layer order and the current layer survive.
    // Running this before layers() would lose the attributes, because layers() replaces the whole
    // meta.
    DrawingMeta m = st.meta();
    m.systemAttributes = std::move(attrs);
    st.setMeta(std::move(m));
    return true;
  }

  bool chain(ByteReader& r, Id owner, EntityRecord& e) {
    Id chainId;
    uint32_t n;
    if (!r.i32(chainId) || !r.u32(n)) return fail("a vertex chain is cut short");
    // The check comes before the vector of n vertices is allocated. A vertex takes 41 bytes, so
    // 410 remaining bytes allow at most 10.
    if (n > r.remaining() / kVertexBytes) return fail("a vertex count is larger than the file");
    // An empty chain creates no chain record, and the address in front of it is ignored.
    if (n == 0) return true;
    if (chainId <= 0 || st.chain(chainId) || vertexIds.count(chainId))
      return fail("a vertex chain address is bad or used twice");
    if (!storable(chainId, "the vertex chain address")) return false;
    ChainRecord c{0, 0, owner, static_cast<int32_t>(n)};
    std::vector<std::pair<Id, VertexRecord>> verts(n);
    for (auto& [id, v] : verts) {
      uint8_t hidden;
      if (!(r.i32(id) && r.point(v.pnt) && r.i32(v.shape) && r.u8(hidden) &&
            r.bytes(v.bulge, sizeof v.bulge)))
        return fail("a vertex is cut short");
      // The chain's own address joins vertexIds only after this loop, so it has to be compared
      // separately here.
      if (id <= 0 || id == chainId || !vertexIds.insert(id).second)
        return fail("a vertex address is bad or used twice");
      if (!storable(id, "the vertex address")) return false;
      v.hidden = hidden != 0;
      v.chain = chainId;
      seen(AddrKind::vertex, id);
    }
    vertexIds.insert(chainId);
    seen(AddrKind::vertex, chainId);
    // Links can be set only now that the neighbours' addresses are known; 0 marks either end. For
    // vertices 7, 9 and 12, vertex 9 gets prev 7 and next 12, while 7 has prev 0 and 12 has next
    // 0.
    for (std::size_t i = 0; i < n; ++i) {
      verts[i].second.prev = i ? verts[i - 1].first : 0;
      verts[i].second.next = i + 1 < n ? verts[i + 1].first : 0;
      st.putVertex(verts[i].first, verts[i].second);
    }
    c.first = verts.front().first;
    c.last = verts.back().first;
    st.putChain(chainId, c);
    e.chain = chainId;
    return true;
  }

  bool entities(ByteReader& r) {
    uint32_t n;
    if (!r.u32(n)) return fail("the entity list is cut short");
    // The fixed fields and the attribute count take 45 bytes even without a body, so a count that
    // fails this test cannot be genuine.
    if (n > r.remaining() / 40) return fail("the entity count is larger than the file");
    for (uint32_t i = 0; i < n; ++i) {
      Id id;
      uint32_t bodySize;
      EntityRecord e;
      if (!(r.i32(id) && r.i32(e.type) && r.i32(e.layer) && r.i32(e.color) && r.i32(e.ltype) &&
            r.i32(e.width) && r.u8(e.knockout) && r.f64(e.spacing) && r.i32(e.group) &&
            r.u32(bodySize)))
        return fail("an entity is cut short");
      if (id <= 0 || st.entity(id)) return fail("an entity address is bad or used twice");
      if (!storable(id, "the entity address")) return false;
      if (!isKnownEntityType(e.type)) return fail("an entity has an unknown type");
      if (!st.layer(e.layer)) return fail("an entity lies on a layer the file does not hold");
      if (e.group < 0) return fail("an entity has a bad group");
      // Groups are numbered from a counter too, so they obey the same upper limit as addresses; 0
      // passes.
      if (!storable(e.group, "the group number")) return false;
      if (bodySize != entityBodySize(e.type)) return fail("an entity record has a bad size");
      entity rec;
      // The body passes through a zeroed entity so that clampEntityBody can work on it; the record
      // then keeps the adjusted bytes, not those of the file.
      std::memset(&rec, 0, sizeof rec);
      rec.enttype = e.type;
      if (!r.bytes(&rec.u, bodySize)) return fail("an entity is cut short");
      clampEntityBody(rec);
      e.body.resize(bodySize);
      std::memcpy(e.body.data(), &rec.u, bodySize);
      // Attributes and vertices are stored before the entity that owns them. They carry its
      // address, and the entity is put last with its lists complete.
      if (!attributes(r, OwnerKind::entity, id, e.attributes)) return false;
      if (e.type == entpln && !chain(r, id, e)) return false;
      seen(AddrKind::entity, id);
      maxGroup = std::max(maxGroup, e.group);
      st.putEntity(id, std::move(e));
    }
    return true;
  }

  // Extents are derived: computed once everything is in, symbol definitions before instances. An
  // entity with a coordinate that is NaN or infinite is refused: it could be neither indexed nor
  // drawn.
  bool settle() {
    for (int pass = 0; pass < 2; ++pass) {
      // Iterates over a copy of the identifiers, because putEntity is called inside the loop on
      // the same storage.
      for (Id id : std::vector<Id>(st.allEntities().begin(), st.allEntities().end())) {
        EntityRecord r = *st.entity(id);
        // Pass 0 handles everything except entsym and pass 1 handles entsym alone, so the extents
        // a symbol instance depends on are already stored when its turn comes.
        if ((r.type == entsym) != (pass == 1)) continue;
        entity e;
        entityFromRecord(r, id, st, e);
        r.extent = entityExtent(e, st);
        if (r.extent.nonFinite)
          return fail("the entity at address " + std::to_string(id) +
                      " has a coordinate that is not a finite number");
        st.putEntity(id, std::move(r));
      }
    }
    st.takeDirtyEntities();
    for (int k = 0; k < 4; ++k) {
      const AddrKind kind = static_cast<AddrKind>(k + 1);
      // A counter must lie above every address in use, or a new object would take an existing
      // address. With 40 as the highest address and a stored counter of 12, it becomes 41.
      // storable() has kept the highest address low enough for the + 1.
      if (st.peekNextId(kind) <= maxId[k]) st.setNextId(kind, maxId[k] + 1);
    }
    if (doc.nextGroupId() <= maxGroup) doc.setNextGroupId(maxGroup + 1);
    return true;
  }
};

}  // namespace

namespace {

std::string encode(Document& doc, Settings which) {
  doc.refreshExtents();
  ByteWriter out;
  out.bytes(kDrawingMagic, sizeof kDrawingMagic);
  out.u32(kDrawingFormatVersion);
  out.u32(0);
  // Payloads are built in buffers of their own because a section's length goes in front of its
  // contents.
  ByteWriter settings, layers, system, entities;
  writeSettings(settings, doc, which);
  writeLayers(layers, doc);
  writeAttributes(system, doc.storage(), doc.storage().meta().systemAttributes);
  writeEntities(entities, doc);
  writeSection(out, kSections[0], settings.data());
  writeSection(out, kSections[1], layers.data());
  writeSection(out, kSections[2], system.data());
  writeSection(out, kSections[3], entities.data());
  ByteWriter end;
  // Taken after the fourth section and before the end section is begun, so it covers the header
  // and the four sections in full, including their own checksums.
  end.u32(crc32(out.data()));
  writeSection(out, kEndTag, end.data());
  return out.take();
}

}  // namespace

std::string encodeDrawing(Document& doc) {
  return encode(doc, Settings::whole);
}

// Drawings that differ only in view or identifier counters give equal bytes here. The result is
// for comparing, not for loading: its settings are 52 bytes shorter than decodeDrawing expects, so
// it is refused as cut short.
std::string encodeDrawingContents(Document& doc) {
  return encode(doc, Settings::contents);
}

// Expects a fresh document. A null error is allowed and drops the message.
bool decodeDrawing(std::string_view bytes, Document& into, std::string* error) {
  auto refuse = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  ByteReader r(bytes);
  char magic[8];
  uint32_t version, flags;
  if (!r.bytes(magic, sizeof magic) || std::memcmp(magic, kDrawingMagic, sizeof magic) != 0)
    return refuse("not a drawing file of this program (its first bytes are not a drawing header)");
  if (!r.u32(version) || !r.u32(flags)) return refuse("truncated: the file header is cut short");
  if (version > kDrawingFormatVersion)
    return refuse("the drawing was saved in format version " + std::to_string(version) +
                  ", newer than this program reads (up to version " +
                  std::to_string(kDrawingFormatVersion) + ")");
  if (version == 0) return refuse("damaged: the header gives format version 0");

  std::string_view payloads[4];
  // The fifth round, i == 4, reads the end section.
  for (int i = 0; i <= 4; ++i) {
    const char* tag = i < 4 ? kSections[i] : kEndTag;
    // Noted before the tag is read, because the whole-file checksum covers the bytes up to where
    // the end section begins.
    const std::size_t sectionStart = r.position();
    char got[4];
    uint64_t len;
    if (!r.bytes(got, 4)) return refuse(std::string("truncated: section '") + tag + "' is missing");
    if (std::memcmp(got, tag, 4) != 0)
      return refuse(std::string("damaged: section '") + tag + "' was expected here");
    // The 64-bit length is compared before it is narrowed to size_t, so the casts below lose
    // nothing.
    if (!r.u64(len) || len > r.remaining())
      return refuse(std::string("truncated: section '") + tag + "' is cut short");
    // A view into bytes, not a copy, so the caller's data must stay in place until decoding is
    // done.
    const std::string_view payload = bytes.substr(r.position(), static_cast<std::size_t>(len));
    r.skip(static_cast<std::size_t>(len));
    uint32_t crc;
    if (!r.u32(crc)) return refuse(std::string("truncated: section '") + tag + "' is cut short");
    if (crc != crc32(payload, crc32(std::string_view(tag, 4))))
      return refuse(std::string("damaged: the checksum of section '") + tag +
                    "' does not match its contents");
    if (i < 4) {
      payloads[i] = payload;
      continue;
    }
    // The end payload must be exactly the four bytes of the checksum.
    ByteReader end(payload);
    uint32_t whole;
    if (!end.u32(whole) || end.remaining() != 0 || whole != crc32(bytes.substr(0, sectionStart)))
      return refuse("damaged: the checksum of the whole file does not match");
    if (r.remaining() != 0) return refuse("damaged: there are stray bytes after the end section");
  }

  Storage& st = into.rawStorage();
  Decoder d{into, st, {}, {}, {}, 0, {0, 0, 0, 0}, 0};
  // The document is changed from here on. A refusal further down leaves it with part of the file,
  // so the caller should not go on using it as a drawing.
  into.clearHistory();
  // The fresh document's own first layer makes way for the file's.
  for (Id id : std::vector<Id>(st.meta().layerOrder)) st.eraseLayer(id);
  st.setMeta(DrawingMeta{});

  const char* names[] = {"saved variables", "layers", "drawing attributes", "entities"};
  for (int i = 0; i < 4; ++i) {
    // A reader confined to one payload keeps a damaged record from running on into the next
    // section.
    ByteReader pr(payloads[i]);
    bool ok = false;
    switch (i) {
      case 0:
        ok = d.settings(pr);
        break;
      case 1:
        ok = d.layers(pr);
        break;
      case 2:
        ok = d.system(pr);
        break;
      default:
        ok = d.entities(pr);
        break;
    }
    // Leftover bytes mean that the counts and the section length disagree, so the section is
    // refused even though its records could be read.
    if (ok && pr.remaining() != 0) ok = d.fail("it holds more bytes than its records");
    if (!ok) return refuse(std::string("damaged: ") + names[i] + ": " + d.what);
  }
  // Has to wait for the last section, because a symbol instance may come before its definition in
  // the entity list.
  if (!d.settle()) return refuse("damaged: entities: " + d.what);
  return true;
}

}  // namespace arvena::wb::files
