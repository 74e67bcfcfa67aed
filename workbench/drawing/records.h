// The records the drawing keeps: what one entity, vertex, vertex chain, attribute and layer hold in
// storage. They are plain values so that the undo history can keep before and after images of
// them and the drawing file can write them field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contract/dcal.h"
#include "workbench/drawing/address.h"

namespace arvena::wb {

// Points compare coordinate by coordinate, so that records holding them compare as values.
inline bool operator==(const Point& a, const Point& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Axis-aligned box of an entity in the drawing (x, y and z ranges). An entity without geometry
// (a polyline without vertices) has an empty extent and is not in the spatial index.
struct Extent {
  Point lo{0, 0, 0};
  Point hi{0, 0, 0};
  bool empty = true;
  // A point added had a coordinate that is NaN or infinite; lo and hi leave such points out.
  bool nonFinite = false;

  void add(const Point& p);
  void add(const Extent& e);

  bool operator==(const Extent&) const = default;
};

// Entity types this drawing stores.
bool isKnownEntityType(int32_t type);

// Bytes of the entity record's type-specific part (the union member of that type).
std::size_t entityBodySize(int32_t type);

struct EntityRecord {
  int32_t type = 0;
  Id layer = 0;
  int32_t color = 0;
  int32_t ltype = 1;
  int32_t width = 1;
  uint8_t knockout = 0;
  double spacing = 0;
  // The type's union member byte for byte (for polylines the chain addresses in it are not used:
  // the chain below is).
  std::vector<uint8_t> body;
  Id chain = 0;  // polylines: the vertex chain they own
  Id group = 0;
  std::vector<Id> attributes;  // in the order they were attached
  Extent extent;               // cached; kept current by the document

  bool operator==(const EntityRecord&) const = default;
};

// One polyline vertex. The bulge is kept as the 8 bytes the caller gave, so that the marker word
// in the first two bytes of a straight vertex survives whatever else those bytes hold.
struct VertexRecord {
  Id chain = 0;
  Id prev = 0;
  Id next = 0;
  Point pnt{0, 0, 0};
  int32_t shape = 0;
  bool hidden = false;
  uint8_t bulge[8] = {};

  bool operator==(const VertexRecord&) const = default;
};

// A vertex chain: its ends, and the polyline that owns it (0 while it belongs to a polyline that
// exists only in the caller's memory, between ent_init and ent_add).
struct ChainRecord {
  Id first = 0;
  Id last = 0;
  Id owner = 0;
  int32_t count = 0;

  bool operator==(const ChainRecord&) const = default;
};

enum class OwnerKind : uint8_t { entity = 0, layer = 1, system = 2 };

// Attribute kinds this drawing stores, and the bytes of the value each keeps.
bool isKnownAttributeKind(int32_t kind);
std::size_t attributeValueSize(int32_t kind);

// Attribute names are at most 12 bytes; a longer length byte is cut to 12.
std::string attributeName(const str12& name);

struct AttributeRecord {
  OwnerKind ownerKind = OwnerKind::system;
  Id owner = 0;  // entity or layer identifier; 0 for the drawing's own attributes
  std::string name;
  int32_t kind = 0;
  std::vector<uint8_t> value;  // attributeValueSize(kind) bytes

  bool operator==(const AttributeRecord&) const = default;
};

enum class LayerRole : uint8_t {
  ordinary = 0,  // listed, scanned, saved
  scratch = 1,   // made by lyr_init for temporary geometry; never listed or saved
  symbol = 2,    // holds a symbol definition read by sym_read; saved, never listed
};

struct LayerRecord {
  std::string name;  // long name, at most 255 bytes
  bool on = true;
  bool locked = false;
  int32_t lyrkind = -1;
  int32_t color = 1;
  Point refpnt{0, 0, 0};
  double spacex = 0;
  double spacey = 0;
  double ang = 0;
  LayerRole role = LayerRole::ordinary;
  std::vector<Id> attributes;

  bool operator==(const LayerRecord&) const = default;
};

// The view of the drawing that front ends show: pixsize is drawing units per screen pixel.
struct View {
  Point centre{0, 0, 0};
  double unitsPerPixel = 16.0;
};

}  // namespace arvena::wb
