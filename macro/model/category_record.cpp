// The stored forms of a category and the base-67 category codes.
#include <algorithm>
#include <cstring>

#include "contract/short_string.hpp"
#include "macro/model/categories.h"

namespace arvena::model {

namespace {

// Offsets of the stored record ("QzrCat" + code).
namespace rec {
constexpr std::size_t strlen = 0;
constexpr std::size_t version = 1;
constexpr std::size_t UseZHt = 2;
constexpr std::size_t DoFill = 3;
constexpr std::size_t FillColor = 4;
constexpr std::size_t Height1 = 8;
constexpr std::size_t Height2 = 16;
constexpr std::size_t Height3 = 24;
constexpr std::size_t Slope1 = 32;
constexpr std::size_t Slope2 = 40;
constexpr std::size_t name = 48;
constexpr std::size_t FillOpacity = 74;
constexpr std::size_t CeilingType = 75;
constexpr std::size_t reserved = 76;
constexpr std::uint8_t kStringLength = 80;
}  // namespace rec

// Offsets of the older record ("QvzrCat" + code); its byte 0 is not used.
namespace older {
constexpr std::size_t name = 1;
constexpr std::size_t DoFill = 27;
constexpr std::size_t FillColor = 28;
constexpr std::size_t CeilingType = 32;
constexpr std::size_t Height1 = 40;
constexpr std::size_t Height2 = 48;
constexpr std::size_t Height3 = 56;
constexpr std::size_t Slope1 = 64;
constexpr std::size_t Slope2 = 72;
constexpr std::size_t UseZHt = 80;
}  // namespace older

template <typename T>
T load(const std::uint8_t* buf, std::size_t at) {
  T v;
  std::memcpy(&v, buf + at, sizeof v);
  return v;
}

template <typename T>
void put(std::uint8_t* buf, std::size_t at, T v) {
  std::memcpy(buf + at, &v, sizeof v);
}

// The name at a position of a record of which only the first `stored` bytes (after byte 0) are
// present: cut to its field and to what is present.
std::string loadName(const std::uint8_t* buf, std::size_t stored, std::size_t at) {
  const std::size_t present = stored > at ? stored - at : 0;
  const std::size_t len = std::min({static_cast<std::size_t>(buf[at]), kCategoryNameMax, present});
  return std::string(
      dcal::utf8Cut(std::string_view(reinterpret_cast<const char*>(buf + at + 1), len), len));
}

CeilingTypes ceilingFromByte(std::uint8_t b) {
  return b == static_cast<std::uint8_t>(CeilingTypes::Custom) ? CeilingTypes::Custom
                                                              : CeilingTypes::flat;
}

// Digit values 0..66: "D" for 0, then the characters of codes 33-47, 58-64, 65-90, 91-96, 123-125
// and 48-56. "D" (code 68) comes again as digit 26, which is why two numbers can share a code.
constexpr char kDigits[] =
    "D"
    "!\"#$%&'()*+,-./"
    ":;<=>?@"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "[\\]^_`"
    "{|}"
    "012345678";
static_assert(sizeof(kDigits) - 1 == 67);
static_assert(kDigits[26] == 'D');

}  // namespace

std::string CategoryCode(int number) {
  if (number < 0 || number > kCategoryNumberMax) return {};
  return std::string{kDigits[number / 67], kDigits[number % 67]};
}

CategoryRecord EncodeCategoryRecord(const CatStandardData& d) {
  CategoryRecord out{};
  std::uint8_t* buf = out.data();
  buf[rec::strlen] = rec::kStringLength;
  buf[rec::version] = d.version;
  buf[rec::UseZHt] = d.UseZHt ? 1 : 0;
  buf[rec::DoFill] = d.DoFill ? 1 : 0;
  put(buf, rec::FillColor, d.FillColor);
  put(buf, rec::Height1, d.Height1);
  put(buf, rec::Height2, d.Height2);
  put(buf, rec::Height3, d.Height3);
  put(buf, rec::Slope1, d.Slope1);
  put(buf, rec::Slope2, d.Slope2);
  const std::size_t n = dcal::utf8CutLength(d.name, kCategoryNameMax);
  buf[rec::name] = static_cast<std::uint8_t>(n);
  if (n) std::memcpy(buf + rec::name + 1, d.name.data(), n);
  buf[rec::FillOpacity] = d.FillOpacity;
  buf[rec::CeilingType] = static_cast<std::uint8_t>(d.CeilingType);
  std::memcpy(buf + rec::reserved, d.reserved.data(), d.reserved.size());
  return out;
}

std::optional<CatStandardData> DecodeCategoryRecord(std::span<const std::uint8_t> value) {
  if (value.empty()) return std::nullopt;
  // The host string ends at its length byte: later bytes are not part of the record.
  CategoryRecord buf{};
  const std::size_t stored =
      std::min({static_cast<std::size_t>(value[0]), value.size() - 1, buf.size() - 1});
  std::memcpy(buf.data() + 1, value.data() + 1, stored);

  CatStandardData d;
  d.version = buf[rec::version];
  d.UseZHt = buf[rec::UseZHt] != 0;
  d.DoFill = buf[rec::DoFill] != 0;
  d.FillColor = load<std::int32_t>(buf.data(), rec::FillColor);
  d.Height1 = load<double>(buf.data(), rec::Height1);
  d.Height2 = load<double>(buf.data(), rec::Height2);
  d.Height3 = load<double>(buf.data(), rec::Height3);
  d.Slope1 = load<double>(buf.data(), rec::Slope1);
  d.Slope2 = load<double>(buf.data(), rec::Slope2);
  d.name = loadName(buf.data(), stored, rec::name);
  d.FillOpacity = buf[rec::FillOpacity];
  d.CeilingType = ceilingFromByte(buf[rec::CeilingType]);
  std::memcpy(d.reserved.data(), buf.data() + rec::reserved, d.reserved.size());
  return d;
}

std::optional<CatStandardData> DecodeOlderCategoryRecord(std::span<const std::uint8_t> value) {
  if (value.size() < kCategoryRecordSize) return std::nullopt;
  const std::uint8_t* buf = value.data();
  CatStandardData d;
  d.version = 1;
  d.name = loadName(buf, kCategoryRecordSize - 1, older::name);
  d.DoFill = buf[older::DoFill] != 0;
  d.FillColor = load<std::int32_t>(buf, older::FillColor);
  d.CeilingType = ceilingFromByte(buf[older::CeilingType]);
  d.Height1 = load<double>(buf, older::Height1);
  d.Height2 = load<double>(buf, older::Height2);
  d.Height3 = load<double>(buf, older::Height3);
  d.Slope1 = load<double>(buf, older::Slope1);
  d.Slope2 = load<double>(buf, older::Slope2);
  d.UseZHt = buf[older::UseZHt] != 0;
  d.FillOpacity = 255;
  return d;
}

}  // namespace arvena::model
