/*
 * Builds, decodes and stores the fixed-size record that marks an entity as a space, held in a
 * named attribute reached through the host API. InitStandardAtr fills a record, WriteSpaceAtr
 * copies its bytes into the attribute's value, and ReadSpaceAtr finds the attribute and passes its
 * bytes through DecodeStandardAtr, which repairs the text lengths. Both writing functions look for
 * an existing attribute first, so that it is updated rather than added a second time.
 */
#include "macro/record/space_record.h"

#include <algorithm>
#include <cstring>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"

namespace arvena::model {

namespace {

constexpr std::uint8_t kRecordLength = 255;

// Clears the whole field first, so no bytes of an earlier, longer text remain behind the new one;
// text beyond N bytes is cut.
template <std::size_t N>
void fitInto(ShortText<N>& field, std::string_view text) {
  std::memset(&field, 0, sizeof field);
  const std::size_t n = dcal::utf8CutLength(text, N);
  // Skipped for empty text, whose view may hold a null pointer that memcpy must not be given.
  if (n) std::memcpy(field.s, text.data(), n);
  field.len = static_cast<std::uint8_t>(n);
}

// A length byte larger than its field is cut back to what the field holds, without ending in
// half a character.
template <std::size_t N>
void clampLength(ShortText<N>& field) {
  if (field.len <= N) return;
  // The view covers the N bytes of the field, not the stored length, so a wrong length byte cannot
  // lead to reading past it.
  field.len = static_cast<std::uint8_t>(dcal::utf8CutLength(std::string_view(field.s, N), N));
}

str12 attributeName() {
  return dcal::make<str12>(kSpaceAttributeName);
}

}  // namespace

bool FlagSet(std::uint16_t flags, int bit) {
  // A bit outside the 16-bit word reads as not set, and SetFlag ignores it, which also keeps the
  // shift in range.
  if (bit < 0 || bit > 15) return false;
  const auto mask = static_cast<std::uint16_t>(1u << bit);
  return (flags & mask) == mask;
}

std::uint16_t SetFlag(std::uint16_t flags, int bit, bool on) {
  if (bit < 0 || bit > 15) return flags;
  const auto mask = static_cast<std::uint16_t>(1u << bit);
  // With flags 5 and bit 2 the mask is 4: off gives 1, on leaves 5. The cast is needed because the
  // operators work on int.
  return static_cast<std::uint16_t>(on ? (flags | mask) : (flags & ~mask));
}

// Takes a snapshot of the macro's shared settings, so the InitStandardAtr overload with options
// does not depend on that state itself.
SpaceRecordOptions CurrentRecordOptions() {
  const MacroLocals& l = locals();
  SpaceRecordOptions o;
  o.wallWidth = l.WalWidth;
  o.createAtSurface = l.CrtSurf;
  o.knockoutType = l.Knockout.type;
  o.labelFromSymbol = l.LabelFromSymbol;
  return o;
}

void InitStandardAtr(StandardAtr& rec, std::string_view tag, std::string_view name,
                     std::int16_t excelRow, std::int16_t excelNdx, double ceilingHeight,
                     CeilingMode ceilingMode, std::string_view category, std::string_view number,
                     const SpaceRecordOptions& options) {
  // Has to come first: the flag steps below build on rec.Flags, and fields not set here stay zero.
  std::memset(&rec, 0, sizeof rec);
  rec.len = kRecordLength;
  fitInto(rec.tag, tag);
  rec.WallThick = options.wallWidth;
  rec.Flags = SetFlag(rec.Flags, space_flag::AtWallSurface, options.createAtSurface);
  fitInto(rec.Name, name);
  fitInto(rec.Num, number);
  fitInto(rec.Category, category);
  rec.ExcelNdx = excelNdx;
  rec.ExcelRow = excelRow;
  // With the ceiling taken from the model, the ceilingHeight argument is ignored and Height1 stays
  // 0.
  if (ceilingMode == CeilingMode::FromModel) {
    rec.Flags = SetFlag(rec.Flags, space_flag::CeilingFromModel, true);
  } else {
    rec.Height1 = ceilingHeight;
  }
  // Knock-out types 2 (box) and 4 (box with border) put a box behind the label.
  const bool box = options.knockoutType == 2 || options.knockoutType == 4;
  rec.Flags = SetFlag(rec.Flags, space_flag::BoxKnockout, box);
  rec.Flags = SetFlag(rec.Flags, space_flag::SymbolLabel, options.labelFromSymbol);
}

void InitStandardAtr(StandardAtr& rec, std::string_view tag, std::string_view name,
                     std::int16_t excelRow, std::int16_t excelNdx, double ceilingHeight,
                     CeilingMode ceilingMode, std::string_view category, std::string_view number) {
  InitStandardAtr(rec, tag, name, excelRow, excelNdx, ceilingHeight, ceilingMode, category, number,
                  CurrentRecordOptions());
}

StandardAtr DecodeStandardAtr(std::span<const std::uint8_t> bytes) {
  StandardAtr rec;
  std::memset(&rec, 0, sizeof rec);
  // Shorter input leaves the remaining fields zero, and bytes beyond the record are ignored.
  std::memcpy(&rec, bytes.data(), std::min(bytes.size(), sizeof rec));
  rec.len = kRecordLength;
  clampLength(rec.tag);
  clampLength(rec.Num);
  clampLength(rec.Name);
  clampLength(rec.Category);
  return rec;
}

bool ReadSpaceAtr(entity& ent, StandardAtr& rec) {
  attrib a{};
  const str12 name = attributeName();
  if (!host().atr_entfind(&ent, &name, &a)) return false;
  // An attribute of the same name but another type is not taken for a record; rec is then left
  // unchanged.
  if (a.atrtype != atr_str255) return false;
  rec = DecodeStandardAtr(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&a.v), sizeof a.v));
  return true;
}

bool WriteSpaceAtr(entity& ent, const StandardAtr& rec) {
  // The memcpy below copies a whole record into the value, so a size difference must stop the
  // build.
  static_assert(sizeof(attrib{}.v) == sizeof(StandardAtr));
  attrib a{};
  const str12 name = attributeName();
  const bool present = host().atr_entfind(&ent, &name, &a);
  if (!present) {
    host().atr_init(&a, atr_str255);
    a.name = name;
  }
  // Also set on an attribute that was found, since it may have had another type, which
  // ReadSpaceAtr would refuse.
  a.atrtype = atr_str255;
  std::memcpy(&a.v, &rec, sizeof rec);
  a.v.long_val[0] = kRecordLength;
  return present ? host().atr_update(&a) != 0 : host().atr_add2ent(&ent, &a) != 0;
}

bool IsSpace(entity& ent) {
  // The cheap type test spares other entities the attribute lookup.
  if (ent.enttype != entpln) return false;
  StandardAtr rec;
  return ReadSpaceAtr(ent, rec);
}

// The tag is stored as the attribute's name, not its value, which is 0; the tag can therefore be
// found by a lookup by name.
bool AttachCompanionTag(entity& companion, std::string_view tag) {
  attrib a{};
  const str12 name = dcal::make<str12>(tag);
  const bool present = host().atr_entfind(&companion, &name, &a);
  if (!present) {
    host().atr_init(&a, atr_int);
    a.name = name;
  }
  a.atrtype = atr_int;
  // A found attribute may hold a larger value than an integer, so the whole value is cleared, not
  // just int_val.
  std::memset(&a.v, 0, sizeof a.v);
  a.v.int_val = 0;
  return present ? host().atr_update(&a) != 0 : host().atr_add2ent(&companion, &a) != 0;
}

}  // namespace arvena::model
