/*
 * Packs label data into host attributes and reads it back. Layout records and enlargements have
 * fixed names, while link tags and box tags are both named by the space's tag and differ in
 * attribute type, integer or short text. WriteLineLayout replaces a record already present; the
 * Attach functions add an attribute on every call.
 */
#include "macro/labels/label_attributes.h"

#include <algorithm>
#include <cstring>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena::labels {

namespace {

// These offsets are the stored form, so moving one makes records already written unreadable. The
// pattern's length byte at 16 and up to 150 bytes of text end at 166, just before the size at 168.
constexpr std::size_t kAlignAt = 2;
constexpr std::size_t kWidthAt = 8;
constexpr std::size_t kPatternAt = 16;
constexpr std::size_t kSizeAt = 168;
constexpr std::size_t kValidAt = 254;
constexpr std::size_t kBoxTagLength = 80;

// Copies the raw bytes of the value and does not check the range: at plus the value's size must
// stay within 256.
template <typename T>
void put(std::array<std::uint8_t, 256>& bytes, std::size_t at, const T& value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A field that runs past the end reads as zero, so a short record decodes to align 'L', sizes of 0
// and sizeValid false.
template <typename T>
T get(std::span<const std::uint8_t> bytes, std::size_t at) {
  T value{};
  if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

bool attach(entity& e, attrib& a) {
  return host().atr_add2ent(&e, &a);
}

}  // namespace

std::array<std::uint8_t, 256> EncodeLineLayout(const LineLayout& layout) {
  std::array<std::uint8_t, 256> bytes{};
  bytes[0] = 255;
  bytes[kAlignAt] = static_cast<std::uint8_t>(layout.align);
  put(bytes, kWidthAt, layout.width);
  // Cut to the field's 150 bytes, which also keeps the length within its single byte.
  const std::string_view pattern = dcal::utf8Cut(layout.pattern, kLinePatternMax);
  bytes[kPatternAt] = static_cast<std::uint8_t>(pattern.size());
  std::memcpy(bytes.data() + kPatternAt + 1, pattern.data(), pattern.size());
  put(bytes, kSizeAt, layout.size);
  put(bytes, kValidAt, static_cast<std::uint16_t>(layout.sizeValid ? 1 : 0));
  return bytes;
}

LineLayout DecodeLineLayout(std::span<const std::uint8_t> bytes) {
  LineLayout layout;
  const char letter = static_cast<char>(get<std::uint8_t>(bytes, kAlignAt));
  layout.align = (letter == 'C' || letter == 'R') ? letter : 'L';
  layout.width = get<double>(bytes, kWidthAt);
  if (kPatternAt < bytes.size()) {
    // Takes the smallest of the stored length, the field size and the bytes that remain: a stored
    // length of 200 in a full record reads 150. The test above keeps the subtraction from wrapping
    // below zero.
    const std::size_t len =
        std::min<std::size_t>({bytes[kPatternAt], kLinePatternMax, bytes.size() - kPatternAt - 1});
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data() + kPatternAt + 1), len);
    layout.pattern = std::string(dcal::utf8Cut(raw, len));
  }
  layout.size = get<double>(bytes, kSizeAt);
  layout.sizeValid = get<std::uint16_t>(bytes, kValidAt) == 1;
  return layout;
}

bool ReadLineLayout(entity& text, LineLayout& layout) {
  attrib a{};
  const str12 name = dcal::make<str12>(kLineLayoutName);
  // An attribute with the right name but another type is not taken for a layout record.
  if (!host().atr_entfind(&text, &name, &a) || a.atrtype != atr_str255) return false;
  layout = DecodeLineLayout(a.v.long_val);
  return true;
}

bool WriteLineLayout(entity& text, const LineLayout& layout) {
  const str12 name = dcal::make<str12>(kLineLayoutName);
  attrib a{};
  const bool present = host().atr_entfind(&text, &name, &a);
  // A record that was found keeps its identity, so atr_update rewrites it in place; only a new one
  // is initialised and attached.
  if (!present) host().atr_init(&a, atr_str255);
  a.name = name;
  a.atrtype = atr_str255;
  const auto bytes = EncodeLineLayout(layout);
  std::memcpy(a.v.long_val, bytes.data(), bytes.size());
  return present ? host().atr_update(&a) : attach(text, a);
}

bool AttachLinkTag(entity& e, std::string_view tag, std::int32_t value) {
  attrib a{};
  host().atr_init(&a, atr_int);
  a.name = dcal::make<str12>(tag);
  a.v.int_val = value;
  return attach(e, a);
}

bool AttachBoxTag(entity& box, std::string_view tag, const BoxMargins& margins) {
  attrib a{};
  host().atr_init(&a, atr_str);
  a.name = dcal::make<str12>(tag);
  // The text field holds raw doubles, not characters; the declared length of 80 covers their 32
  // bytes.
  a.v.str_val.len = kBoxTagLength;
  // ReadBoxMargins relies on this order of left, right, bottom, top.
  const double values[4] = {margins.left, margins.right, margins.bottom, margins.top};
  std::memcpy(a.v.str_val.s, values, sizeof values);
  return attach(box, a);
}

// Checks neither type nor length, so the caller must pass the short-text tag and not an integer
// link tag of the same name.
BoxMargins ReadBoxMargins(const attrib& boxTag) {
  double values[4]{};
  std::memcpy(values, boxTag.v.str_val.s, sizeof values);
  return BoxMargins{values[0], values[1], values[2], values[3]};
}

bool AttachEnlargement(entity& text, double x, double y) {
  attrib a{};
  host().atr_init(&a, atr_pnt);
  a.name = dcal::make<str12>(kEnlargementName);
  a.v.pnt_val = Point{x, y, 1.0};
  return attach(text, a);
}

}  // namespace arvena::labels
