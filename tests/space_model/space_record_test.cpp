// The space record's stored layout, its filling and its option bits, without a drawing.
#include "macro/record/space_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "contract/short_string.hpp"

namespace arvena::model {
namespace {

using Bytes = std::array<std::uint8_t, 256>;

// Checks the space record byte by byte: where each field is stored, what a fresh record holds, how
// texts and option bits are set, and how stored bytes are decoded. The tests copy a record into a
// 256-byte array and read values at fixed offsets, so a change in the struct's layout shows even
// when the code still agrees with itself. The decode tests go the other way and build or shorten
// the bytes first. No drawing or host is involved.
Bytes bytesOf(const StandardAtr& rec) {
  Bytes b{};
  std::memcpy(b.data(), &rec, sizeof rec);
  return b;
}

// Copying the bytes out avoids reading through a cast pointer, which would break the aliasing
// rules and might be misaligned.
double doubleAt(const Bytes& b, std::size_t at) {
  double d;
  std::memcpy(&d, b.data() + at, sizeof d);
  return d;
}

// A stored text is a length byte at the offset followed by its characters, so the text itself
// begins one byte later.
std::string stringAt(const Bytes& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at + 1), b[at]);
}

// T must be trivially copyable. Some offsets, such as 38 and 42, are not multiples of four, so a
// direct 32-bit read there would be misaligned.
template <typename T>
T valueAt(const Bytes& b, std::size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// Every real of the record lands at its published offset: a reader of stored drawings finds each
// measurement where older versions put it.
TEST(SpaceRecordLayout, RealsSitAtTheirStoredOffsets) {
  struct Case {
    // A member pointer lets one table drive both the writing and the reading of a field.
    double StandardAtr::*field;
    std::size_t offset;
  };
  const Case cases[] = {
      {&StandardAtr::WallThick, 16},      {&StandardAtr::Height1, 104},
      {&StandardAtr::area, 112},          {&StandardAtr::OutlinePerim, 120},
      {&StandardAtr::VoidPerim, 128},     {&StandardAtr::OutlinePerimArea, 136},
      {&StandardAtr::VoidPerimArea, 144}, {&StandardAtr::volume, 152},
      {&StandardAtr::vdim, 160},          {&StandardAtr::hdim, 168},
      {&StandardAtr::CeilingArea, 176},   {&StandardAtr::this_area, 184},
      {&StandardAtr::centroid_x, 192},    {&StandardAtr::centroid_y, 200},
      {&StandardAtr::this_DCPerim, 208},  {&StandardAtr::GrossArea, 216},
      {&StandardAtr::GrossVolume, 224},
  };
  StandardAtr rec{};
  double v = 1.5;
  // Each field gets a value of its own, 2.75 for WallThick, 4.0 for Height1, 5.25 for area and so
  // on. Two fields that had changed places would therefore be noticed, which equal values would
  // hide.
  for (const Case& c : cases) rec.*(c.field) = (v += 1.25);
  const Bytes b = bytesOf(rec);
  for (const Case& c : cases) {
    EXPECT_EQ(doubleAt(b, c.offset), rec.*(c.field)) << "offset " << c.offset;
  }
}

TEST(SpaceRecordLayout, IdentityFieldsSitAtTheirStoredOffsets) {
  StandardAtr rec{};
  SpaceRecordOptions opts;
  opts.wallWidth = 4.0;
  InitStandardAtr(rec, "zr~ABCDEF001", "Office", 17, -3, 96.0, CeilingMode::Flat, "Work", "A-12",
                  opts);
  // The filler address is not among the arguments of InitStandardAtr, so it is set afterwards. The
  // four bytes of the page all differ, so a shifted or partial read cannot give the same number.
  rec.filler.page = 0x01020304;
  rec.filler.ofs = -7;
  const Bytes b = bytesOf(rec);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(stringAt(b, 1), "zr~ABCDEF001");
  EXPECT_EQ(stringAt(b, 24), "A-12");
  EXPECT_EQ(valueAt<std::int16_t>(b, 36), -3);
  EXPECT_EQ(valueAt<std::int32_t>(b, 38), 0x01020304);
  EXPECT_EQ(valueAt<std::int32_t>(b, 42), -7);
  EXPECT_EQ(stringAt(b, 46), "Office");
  EXPECT_EQ(stringAt(b, 72), "Work");
  EXPECT_EQ(valueAt<std::int16_t>(b, 98), 17);
  EXPECT_EQ(doubleAt(b, 104), 96.0);
  EXPECT_EQ(doubleAt(b, 16), 4.0);
}

TEST(SpaceRecordInit, NewRecordStartsFromZeroBytes) {
  StandardAtr rec;
  // The record is filled with a non-zero pattern first, so any byte that InitStandardAtr fails to
  // clear shows up as 0xAB.
  std::memset(&rec, 0xAB, sizeof rec);
  InitStandardAtr(rec, "t", "n", 0, 0, 0.0, CeilingMode::Flat, "c", "1", SpaceRecordOptions{});
  // The one-letter tag takes bytes 1 and 2, its length and its character. Bytes 3 to 15 are
  // therefore unused text up to WallThick at 16.
  const Bytes b = bytesOf(rec);
  // Everything past each text and every measurement is zero in a fresh record.
  for (std::size_t i = 3; i < 16; ++i) EXPECT_EQ(b[i], 0) << i;
  // Height1 ends at byte 111, so this range starts with area and covers the later measurements and
  // whatever follows them up to the end.
  for (std::size_t i = 112; i < 256; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(rec.Flags, 0);
}

TEST(SpaceRecordInit, LongTextsAreCutToTheirFields) {
  struct Case {
    const char* what;
    std::string tag, name, category, number;
    std::string wantTag, wantName, wantCategory, wantNumber;
  };
  // One byte more than a name or category holds, so exactly the Z is lost.
  const std::string name26 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // 24 ASCII letters and a two-byte letter: 26 bytes; the last letter does not fit whole.
  const std::string accented = std::string(24, 'x') + "\xC3\xA9";
  // A three-byte character straddling the ninth byte of a number.
  const std::string euro = "1234567\xE2\x82\xAC";
  const Case cases[] = {
      {"a 12-character number keeps its first 9", "t", "n", "c", "123456789012", "t", "n", "c",
       "123456789"},
      {"name and category keep 25 bytes", "t", name26, name26, "1", "t", name26.substr(0, 25),
       name26.substr(0, 25), "1"},
      {"the tag keeps 13 bytes", "zr~1234567890123", "n", "c", "1", "zr~1234567890", "n", "c", "1"},
      {"a letter that does not fit whole is left out", "t", accented, accented, euro, "t",
       std::string(24, 'x'), std::string(24, 'x'), "1234567"},
  };
  for (const Case& c : cases) {
    StandardAtr rec;
    InitStandardAtr(rec, c.tag, c.name, 0, 0, 0.0, CeilingMode::Flat, c.category, c.number,
                    SpaceRecordOptions{});
    EXPECT_EQ(dcal::str(rec.tag), c.wantTag) << c.what;
    EXPECT_EQ(dcal::str(rec.Name), c.wantName) << c.what;
    EXPECT_EQ(dcal::str(rec.Category), c.wantCategory) << c.what;
    EXPECT_EQ(dcal::str(rec.Num), c.wantNumber) << c.what;
  }
}

TEST(SpaceRecordInit, OptionBitsFollowTheOptionsInForce) {
  struct Case {
    const char* what;
    SpaceRecordOptions opts;
    CeilingMode mode;
    std::uint16_t flags;
    double height1;
  };
  // Each option has its own bit: wall surface 1, ceiling from model 2, box knock-out 4 and symbol
  // label 8, which together make 0xF. Of the knock-out values only 2 and 4 set the box bit. A
  // ceiling taken from the model also stores height 0, although 120 was passed in.
  const Case cases[] = {
      {"nothing set", {2.0, false, 0, false}, CeilingMode::Flat, 0x0, 120.0},
      {"at wall surface", {2.0, true, 0, false}, CeilingMode::Flat, 0x1, 120.0},
      {"ceiling from model keeps no height",
       {2.0, false, 0, false},
       CeilingMode::FromModel,
       0x2,
       0.0},
      {"knock-out by entity is no box", {2.0, false, 1, false}, CeilingMode::Flat, 0x0, 120.0},
      {"box knock-out", {2.0, false, 2, false}, CeilingMode::Flat, 0x4, 120.0},
      {"entity with border is no box", {2.0, false, 3, false}, CeilingMode::Flat, 0x0, 120.0},
      {"box with border", {2.0, false, 4, false}, CeilingMode::Flat, 0x4, 120.0},
      {"symbol label", {2.0, false, 0, true}, CeilingMode::Flat, 0x8, 120.0},
      {"all of them", {2.0, true, 4, true}, CeilingMode::FromModel, 0xF, 0.0},
  };
  for (const Case& c : cases) {
    StandardAtr rec;
    InitStandardAtr(rec, "t", "n", 0, 0, 120.0, c.mode, "c", "1", c.opts);
    EXPECT_EQ(rec.Flags, c.flags) << c.what;
    EXPECT_EQ(rec.Height1, c.height1) << c.what;
    EXPECT_EQ(rec.WallThick, 2.0) << c.what;
  }
}

TEST(SpaceFlags, EachBitIsSetAndClearedAlone) {
  for (int bit = 0; bit < 16; ++bit) {
    // The pattern mixes set and clear bits, with the tested one cleared. For bit 0 it is 0xA5A4:
    // setting gives 0xA5A5, and clearing must give 0xA5A4 again.
    const std::uint16_t others = static_cast<std::uint16_t>(0xA5A5 & ~(1u << bit));
    const std::uint16_t on = SetFlag(others, bit, true);
    EXPECT_TRUE(FlagSet(on, bit)) << bit;
    EXPECT_EQ(on & ~(1u << bit), others) << bit;
    const std::uint16_t off = SetFlag(on, bit, false);
    EXPECT_FALSE(FlagSet(off, bit)) << bit;
    EXPECT_EQ(off, others) << bit;
  }
}

TEST(SpaceFlags, BitsOutsideTheWordAreNeverOnAndChangeNothing) {
  // These are the first positions outside on either side, then two that reach or pass the width of
  // an int, where an unchecked shift would not be defined.
  for (int bit : {-1, 16, 31, 64}) {
    EXPECT_FALSE(FlagSet(0xFFFF, bit)) << bit;
    EXPECT_EQ(SetFlag(0x1234, bit, true), 0x1234) << bit;
    EXPECT_EQ(SetFlag(0x1234, bit, false), 0x1234) << bit;
  }
}

TEST(SpaceRecordDecode, LengthBytesBeyondTheirFieldsAreCutBack) {
  Bytes b{};
  b[0] = 17;   // a damaged first byte
  b[1] = 200;  // tag length far past its 13 bytes
  std::memset(b.data() + 2, 'T', 13);
  b[24] = 10;  // number length one past its 9 bytes
  std::memset(b.data() + 25, '7', 9);
  b[46] = 255;  // name: 25 bytes whose last character is cut in two by the field's end
  std::memset(b.data() + 47, 'n', 24);
  // 0xC3 opens a two-byte letter, but this is the last of the name's 25 bytes. The decoder must
  // drop it, which leaves 24 letters.
  b[47 + 24] = 0xC3;
  b[72] = 26;
  std::memset(b.data() + 73, 'c', 25);
  const StandardAtr rec = DecodeStandardAtr(b);
  // The first byte is set to 255 whatever was stored there.
  EXPECT_EQ(rec.len, 255);
  EXPECT_EQ(dcal::str(rec.tag), std::string(13, 'T'));
  EXPECT_EQ(dcal::str(rec.Num), std::string(9, '7'));
  EXPECT_EQ(dcal::str(rec.Name), std::string(24, 'n'));
  EXPECT_EQ(dcal::str(rec.Category), std::string(25, 'c'));
}

TEST(SpaceRecordDecode, ShortInputIsPaddedWithZeros) {
  StandardAtr full;
  InitStandardAtr(full, "zr~A", "Hall", 3, 4, 50.0, CeilingMode::Flat, "Cat", "9",
                  SpaceRecordOptions{1.0, true, 2, true});
  full.GrossVolume = 77.0;
  const Bytes b = bytesOf(full);
  // 112 bytes end just after Height1, which fills 104 to 111. The name, the height and the flags
  // lie before the cut, while GrossVolume at 224 lies beyond it and reads as zero.
  const StandardAtr cut = DecodeStandardAtr(std::span(b.data(), 112));
  EXPECT_EQ(dcal::str(cut.Name), "Hall");
  EXPECT_EQ(cut.Height1, 50.0);
  EXPECT_EQ(cut.Flags, full.Flags);
  EXPECT_EQ(cut.GrossVolume, 0.0);
  const StandardAtr whole = DecodeStandardAtr(b);
  // With all bytes present, decoding must give back the record bit for bit, unused text bytes
  // included.
  EXPECT_EQ(std::memcmp(&whole, &full, sizeof full), 0);
}

}  // namespace
}  // namespace arvena::model
