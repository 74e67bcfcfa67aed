// The space record. A space (a room) is an ordinary host polyline that carries one attribute,
// "zrArvenaPln" of kind 8, whose 256-byte value is StandardAtr byte for byte: the room's number,
// name, category, ceiling, link tag, option bits and measurements. Nothing else makes a polyline a
// space. The layout is a stored format: drawings saved by one version are read by the next.
//
// Strings are a length byte followed by their characters (UTF-8), the rest of the field zero in
// new records. Reals are little-endian IEEE doubles: lengths in drawing units, areas in square and
// volumes in cubic drawing units. The floor level and room height are not in the record: they are
// the polyline's base elevation and its top minus its base.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "contract/dcal.h"
#include "macro/host/records/short_text.h"

namespace arvena::model {

using str13 = ShortText<13>;

inline constexpr std::string_view kSpaceAttributeName = "zrArvenaPln";
inline constexpr std::size_t kSpaceRecordSize = 256;
inline constexpr std::size_t kSpaceTagMax = 13;
inline constexpr std::size_t kSpaceNumberMax = 9;
inline constexpr std::size_t kSpaceNameMax = 25;
inline constexpr std::size_t kSpaceCategoryMax = 25;

// An entity address kept at an odd offset of a stored record.
#pragma pack(push, 1)
struct PackedAddr {
  std::int32_t page;
  std::int32_t ofs;
};
#pragma pack(pop)

struct StandardAtr {
  std::uint8_t len;  // always 255: doubles as the host string's length byte
  str13 tag;         // the space's link tag; labels and the companion outline carry it too
  std::uint8_t pad15;
  double WallThick;       // wall thickness in force when the space was made
  str9 Num;               // room number
  std::uint16_t Flags;    // option bits, see space_flag
  std::int16_t ExcelNdx;  // Excel link: index of the linked workbook entry
  PackedAddr filler;      // reserved, zero in new records
  str25 Name;             // room name
  str25 Category;         // category name
  std::int16_t ExcelRow;  // Excel link: row in the linked sheet
  std::uint8_t pad100[4];
  double Height1;       // flat ceiling height above the floor; 0 when the ceiling is from the model
  double area;          // net floor area
  double OutlinePerim;  // length of the outer outline
  double VoidPerim;     // total length of the void outlines
  double OutlinePerimArea;  // outer outline length x room height (wall area)
  double VoidPerimArea;     // void outline length x room height
  double volume;            // net area x room height
  double vdim;              // room depth across its main direction
  double hdim;              // room width along its main direction
  double CeilingArea;       // not computed: stays 0
  double this_area;         // the polyline's own area as the host reports it
  double centroid_x;
  double centroid_y;
  double this_DCPerim;  // the polyline's own perimeter as the host reports it
  double GrossArea;     // area inside the outer outline, voids not subtracted
  double GrossVolume;   // gross area x room height
  std::uint8_t Unused[24];
};

static_assert(std::endian::native == std::endian::little, "the stored record is little-endian");
static_assert(std::is_standard_layout_v<StandardAtr> && std::is_trivially_copyable_v<StandardAtr>);
static_assert(sizeof(StandardAtr) == kSpaceRecordSize);
static_assert(offsetof(StandardAtr, len) == 0);
static_assert(offsetof(StandardAtr, tag) == 1);
static_assert(offsetof(StandardAtr, WallThick) == 16);
static_assert(offsetof(StandardAtr, Num) == 24);
static_assert(offsetof(StandardAtr, Flags) == 34);
static_assert(offsetof(StandardAtr, ExcelNdx) == 36);
static_assert(offsetof(StandardAtr, filler) == 38);
static_assert(offsetof(StandardAtr, Name) == 46);
static_assert(offsetof(StandardAtr, Category) == 72);
static_assert(offsetof(StandardAtr, ExcelRow) == 98);
static_assert(offsetof(StandardAtr, Height1) == 104);
static_assert(offsetof(StandardAtr, area) == 112);
static_assert(offsetof(StandardAtr, OutlinePerim) == 120);
static_assert(offsetof(StandardAtr, VoidPerim) == 128);
static_assert(offsetof(StandardAtr, OutlinePerimArea) == 136);
static_assert(offsetof(StandardAtr, VoidPerimArea) == 144);
static_assert(offsetof(StandardAtr, volume) == 152);
static_assert(offsetof(StandardAtr, vdim) == 160);
static_assert(offsetof(StandardAtr, hdim) == 168);
static_assert(offsetof(StandardAtr, CeilingArea) == 176);
static_assert(offsetof(StandardAtr, this_area) == 184);
static_assert(offsetof(StandardAtr, centroid_x) == 192);
static_assert(offsetof(StandardAtr, centroid_y) == 200);
static_assert(offsetof(StandardAtr, this_DCPerim) == 208);
static_assert(offsetof(StandardAtr, GrossArea) == 216);
static_assert(offsetof(StandardAtr, GrossVolume) == 224);
static_assert(offsetof(StandardAtr, Unused) == 232);

// Bits of StandardAtr::Flags, numbered from the least significant. They describe how the space was
// made, not the current options.
namespace space_flag {
inline constexpr int AtWallSurface = 0;     // the outline lies on the wall surface, else the centre
inline constexpr int CeilingFromModel = 1;  // the ceiling comes from the model; Height1 stays 0
inline constexpr int BoxKnockout = 2;       // the label has a box knock-out
inline constexpr int SymbolLabel = 3;       // the label is a symbol
}  // namespace space_flag

// Whether a bit is on, and a copy with one bit set or cleared. Bits outside 0..15 are never on and
// are not changed.
bool FlagSet(std::uint16_t flags, int bit);
std::uint16_t SetFlag(std::uint16_t flags, int bit, bool on);

// How the ceiling of a new space is given.
enum class CeilingMode : std::uint8_t { Flat = 0, FromModel = 1 };

// The options in force when a space is made, which its record keeps.
struct SpaceRecordOptions {
  double wallWidth = 0.0;         // QvzrWalWidth
  bool createAtSurface = false;   // QvzrCrtSurf
  std::uint8_t knockoutType = 0;  // knockout_type
  bool labelFromSymbol = false;
};

// The options as MacroLocals holds them now.
SpaceRecordOptions CurrentRecordOptions();

// Fills a new record: all bytes zero, then the identity, the ceiling and the option bits. Texts
// longer than their fields are cut on a character boundary (number 9, name and category 25, tag
// 13 bytes). A flat ceiling stores its height; a ceiling from the model sets bit 1 instead. The
// measurement fields are left zero.
void InitStandardAtr(StandardAtr& rec, std::string_view tag, std::string_view name,
                     std::int16_t excelRow, std::int16_t excelNdx, double ceilingHeight,
                     CeilingMode ceilingMode, std::string_view category, std::string_view number,
                     const SpaceRecordOptions& options);
// The same with the options of MacroLocals.
void InitStandardAtr(StandardAtr& rec, std::string_view tag, std::string_view name,
                     std::int16_t excelRow, std::int16_t excelNdx, double ceilingHeight,
                     CeilingMode ceilingMode, std::string_view category, std::string_view number);

// Reads a record from stored bytes (fewer than 256 are padded with zeros). String length bytes
// larger than their field are cut back to the field, on a character boundary, and the first byte
// is set to 255, so that a damaged record can never lead a reader past a field.
StandardAtr DecodeStandardAtr(std::span<const std::uint8_t> bytes);

// The space record of an entity: false when it has no "zrArvenaPln" attribute or the attribute is
// not of kind 8.
bool ReadSpaceAtr(entity& ent, StandardAtr& rec);

// Stores the record on an entity: rewrites the attribute when present (any kind becomes kind 8),
// else creates and attaches it. The first byte is always written as 255.
bool WriteSpaceAtr(entity& ent, const StandardAtr& rec);

// A polyline carrying a readable space record.
bool IsSpace(entity& ent);

// Ties a companion outline to its space: a kind-0 attribute named by the space's tag, value 0.
bool AttachCompanionTag(entity& companion, std::string_view tag);

}  // namespace arvena::model
