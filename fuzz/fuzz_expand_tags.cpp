// Pattern expansion and the number formatters on arbitrary patterns, records and format tables.
// The input is read as: twelve format records (13 bytes each), a stored space record (256
// bytes), one byte of switches, then the pattern and the user-field values, separated by a 0 byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>

#include "contract/short_string.hpp"
#include "macro/labels/decimal_text.h"
#include "macro/labels/fraction_text.h"
#include "macro/labels/general_number.h"
#include "macro/labels/tags/expand_tags.h"
#include "macro/labels/unit_format.h"
#include "macro/record/space_record.h"

namespace {

using namespace arvena;
using namespace arvena::labels;

// Hands out the input from front to back without reading past its end: a short input gives zero
// bytes, shorter spans or an empty string. The order of the calls fixes the input layout, so
// changing it gives a saved corpus another meaning.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  double Real() {
    std::uint8_t b[8];
    for (std::uint8_t& x : b) x = Byte();
    double d;
    std::memcpy(&d, b, sizeof d);
    return d;
  }
  // A view into the input, not a copy, cut to what is left: with 10 bytes remaining, Take(256)
  // gives those 10.
  std::span<const std::uint8_t> Take(std::size_t n) {
    const std::size_t k = std::min(n, size_ - std::min(at_, size_));
    std::span<const std::uint8_t> s(data_ + at_, k);
    at_ += k;
    return s;
  }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(data_) + std::min(at_, size_),
                  size_ - std::min(at_, size_));
    at_ = size_;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Host texts with and without inch fractions.
void DCAL_CALL HostDistance(double d, str255* out) {
  std::string s = GeneralText(d, 6);
  // The length picks the form: 12 has an even length and becomes 12 1/2", while 125 stays whole.
  if (s.size() % 2 == 0) s += " 1/2\"";
  dcal::assign(*out, s);
}
void DCAL_CALL HostAngle(double a, str255* out) {
  dcal::assign(*out, GeneralText(a, 4) + "d");
}

class Fields : public tags::UserFieldSource {
 public:
  std::map<std::string, std::string, std::less<>> values;
  std::optional<std::string> ValueText(std::string_view tag) override {
    auto it = values.find(tag);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  UnitFormat formats[kUnitFormatCount];
  for (UnitFormat& f : formats) {
    f = UnitFormat{};
    f.Type = in.Byte();
    f.Round = in.Byte();
    f.DecPl = in.Byte();
    f.Rem0 = (in.Byte() & 1) != 0;
    f.Fract = in.Byte();
    f.CusSz = in.Real();
    dcal::assign(f.CusDp, "cu");
    dcal::assign(f.UntDp, "un");
  }
  // The decoder gets fewer than 256 bytes from a short input, and none when the input ends within
  // the format records.
  const model::StandardAtr record = model::DecodeStandardAtr(in.Take(256));
  const std::uint8_t switches = in.Byte();

  FormatContext ctx{FormatTable(formats)};
  // Each bit of the switch byte has its place here, and bit 0 also decides below whether the user
  // fields are passed. For example, 0xA9 sets the first alternate flag and commas, gives scale
  // type 1 (0xA9 >> 5 is 5, and 5 & 3 is 1) and angle style 3.
  ctx.alternate = {(switches & 1) != 0, (switches & 2) != 0, (switches & 4) != 0};
  ctx.commas = (switches & 8) != 0;
  ctx.fractionFlag = (switches & 16) != 0;
  ctx.scaleType = (switches >> 5) & 3;
  ctx.angleStyle = (switches & 128) ? 3 : 0;
  ctx.hostDistance = &HostDistance;
  ctx.hostAngle = &HostAngle;

  const std::string rest = in.Rest();
  const std::size_t split = rest.find('\0');
  // Without a 0 byte split is npos, the largest value, so the limit is 255 and all the text up to
  // there is pattern.
  const std::string pattern = rest.substr(0, std::min<std::size_t>(split, 255));
  Fields fields;
  if (split != std::string::npos) {
    std::string values = rest.substr(split + 1);
    // Pairs of one-byte tag and one-byte value, at most 32 of them: A1B2 gives A the value 1 and B
    // the value 2. A repeated tag keeps its last value, and an odd last byte is dropped. Testing i
    // + 1 keeps an empty text from wrapping below zero.
    for (std::size_t i = 0; i + 1 < values.size() && i < 64; i += 2)
      fields.values[values.substr(i, 1)] = values.substr(i + 1, 1);
  }

  tags::TagInputs inputs;
  inputs.record = &record;
  inputs.layer = "Layer";
  inputs.floorLevel = record.centroid_x;
  inputs.ceilingLevel = record.centroid_y;
  inputs.reportTotalArea = record.this_area;
  inputs.drawingTotalArea = record.GrossVolume;
  inputs.count = record.Flags;
  // Only the target changes between the passes. The texts are discarded, so a pass fails only by
  // crashing or by a sanitizer's report.
  for (int t = 0; t < 3; ++t) {
    inputs.target = static_cast<FormatTarget>(t);
    (void)tags::ExpandPattern(pattern, inputs, ctx, (switches & 1) ? &fields : nullptr);
  }

  // The formatters alone, on every target and area kind, with the record's values.
  for (int t = 0; t < 3; ++t) {
    const auto target = static_cast<FormatTarget>(t);
    (void)FormatDimension(ctx, target, record.hdim);
    for (int k = 0; k < 4; ++k)
      (void)FormatArea(ctx, static_cast<AreaKind>(k), target, record.area);
    (void)FormatVolume(ctx, target, record.volume);
    (void)DimensionUnitSize(ctx, target);
    (void)AreaUnitLabel(ctx, target, true);
  }
  (void)FormatAngle(ctx, record.WallThick);
  (void)DecimalText(record.vdim, {formats[0].DecPl, formats[0].Rem0, formats[0].Round, true});
  (void)FractionText(record.vdim, {formats[0].Fract, formats[0].Round, true});
  return 0;
}
