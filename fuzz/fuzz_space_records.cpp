// The readers of stored space-model records on arbitrary bytes: the space record, the category
// record in both forms, user-field definitions and the values attributes carry. Every reader must
// keep its texts within their fields, and what it reads must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "contract/short_string.hpp"
#include "macro/model/categories.h"
#include "macro/model/user_fields.h"
#include "macro/record/space_record.h"

namespace {

using namespace arvena::model;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void spaceRecord(std::span<const std::uint8_t> bytes) {
  const StandardAtr rec = DecodeStandardAtr(bytes);
  // The length byte must come out as 255 whatever the input held, even when it was empty or short.
  check(rec.len == 255);
  check(rec.tag.len <= sizeof rec.tag.s && rec.Num.len <= sizeof rec.Num.s);
  check(rec.Name.len <= sizeof rec.Name.s && rec.Category.len <= sizeof rec.Category.s);
  // The decoded record is itself taken as stored bytes, so decoding must be stable: a second pass
  // may not change a single byte, and memcmp holds even where a real is NaN.
  std::uint8_t again[sizeof rec];
  std::memcpy(again, &rec, sizeof rec);
  const StandardAtr twice = DecodeStandardAtr(again);
  check(std::memcmp(&twice, &rec, sizeof rec) == 0);
}

bool sameCategory(const CatStandardData& a, const CatStandardData& b) {
  // Reals are compared by their bits, because == would call a NaN different from itself and would
  // miss a zero that changed its sign.
  auto bits = [](double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
  };
  return a.version == b.version && a.UseZHt == b.UseZHt && a.DoFill == b.DoFill &&
         a.FillColor == b.FillColor && bits(a.Height1) == bits(b.Height1) &&
         bits(a.Height2) == bits(b.Height2) && bits(a.Height3) == bits(b.Height3) &&
         bits(a.Slope1) == bits(b.Slope1) && bits(a.Slope2) == bits(b.Slope2) && a.name == b.name &&
         a.FillOpacity == b.FillOpacity && a.CeilingType == b.CeilingType &&
         a.reserved == b.reserved;
}

void categoryRecords(std::span<const std::uint8_t> bytes) {
  if (auto d = DecodeCategoryRecord(bytes)) {
    check(d->name.size() <= kCategoryNameMax);
    const auto again = DecodeCategoryRecord(EncodeCategoryRecord(*d));
    check(again && sameCategory(*again, *d));
  }
  // The same bytes are also tried in the older form, which must come out with full opacity, 255.
  // What it yields is written and read back in the current form, so this also tests the
  // conversion.
  if (auto d = DecodeOlderCategoryRecord(bytes)) {
    check(d->name.size() <= kCategoryNameMax && d->FillOpacity == 255);
    const auto again = DecodeCategoryRecord(EncodeCategoryRecord(*d));
    check(again && sameCategory(*again, *d));
  }
}

void fieldDefinition(std::span<const std::uint8_t> bytes) {
  // The first byte decides how much of the input names the attribute.
  if (bytes.empty()) return;
  // At most 15 bytes go to the name, and never more than follow the first byte: with 37 as first
  // byte of a 4-byte input, 37 % 16 is 5, cut to 3, and the value is left empty.
  const std::size_t nameLen = std::min<std::size_t>(bytes[0] % 16, bytes.size() - 1);
  const std::string name =
      "QvzrUF" + std::string(reinterpret_cast<const char*>(bytes.data() + 1), nameLen);
  const auto value = bytes.subspan(1 + nameLen);
  if (auto d = DecodeUserFieldDef(name, value)) {
    check(!d->tag.empty() && d->tag.size() <= kFieldTagMax);
    check(d->desc.size() <= kFieldDescMax && d->defaultValue.text.size() <= kFieldTextMax);
    // The encoded value does not stand alone: the attribute's name has to be handed to the decoder
    // again.
    const auto again = DecodeUserFieldDef(name, EncodeUserFieldDef(*d));
    check(again && again->desc == d->desc && again->numeric == d->numeric);
    check(again->defaultValue.text == d->defaultValue.text);
  }
}

void attributeValue(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  attrib a{};
  // The remainder keeps the sign, so types run from -9 to 9 and include negative ones: byte 0xF3
  // is -13 and gives -3.
  a.atrtype = static_cast<std::int8_t>(bytes[0]) % 10;
  const auto value = bytes.subspan(1);
  // Copies no more than the value holds; after a short input the rest stays zero from the
  // initialisation above.
  std::memcpy(&a.v, value.data(), std::min(value.size(), sizeof a.v));
  if (auto v = FieldValueFromAttribute("TAG", a)) {
    check(v->value.text.size() <= kFieldTextMax);
    // Starts zeroed, so whatever is read back from it was put there by StoreFieldValue.
    attrib b{};
    StoreFieldValue(b, *v);
    const auto again = FieldValueOfType("TAG", v->numeric, b);
    check(again && again->value.text == v->value.text && again->value.integer == v->value.integer);
    check(std::memcmp(&again->value.real, &v->value.real, sizeof(double)) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every reader gets the whole input from its first byte, so one input serves all four and the
  // same byte means something different to each.
  const std::span<const std::uint8_t> bytes(data, size);
  spaceRecord(bytes);
  categoryRecords(bytes);
  fieldDefinition(bytes);
  attributeValue(bytes);
  return 0;
}
