// Category codes and the stored forms of a category, without a drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "macro/model/categories.h"

namespace arvena::model {
namespace {

// The first character stands for the number divided by 67 and the second for the remainder. So 67
// is digits 1 and 0, "!D", and 4488 is 66 x 67 + 66, "88".
TEST(CategoryCode, NumbersAreTwoBase67Digits) {
  struct Case {
    int number;
    const char* code;
  };
  const Case cases[] = {
      {0, "DD"},   // digit 0 is "D"
      {1, "D!"},   // digit 1 is the character of code 33
      {15, "D/"},  // the last of codes 33-47
      {16, "D:"},  // then codes 58-64
      {23, "DA"},  // then the capitals
      {26, "DD"},  // capital D is digit 26 too: 26 shares the code of 0
      {49, "D["}, {55, "D{"},   {58, "D0"}, {66, "D8"},  // the last digit
      {67, "!D"}, {4488, "88"},
  };
  for (const Case& c : cases) EXPECT_EQ(CategoryCode(c.number), c.code) << c.number;
}

TEST(CategoryCode, OutOfRangeNumbersHaveNoCode) {
  // Two digits reach 67 x 67 - 1 = 4488. Numbers beyond that, like negative ones, give an empty
  // string instead of wrapping round to a code in use.
  EXPECT_EQ(CategoryCode(-1), "");
  EXPECT_EQ(CategoryCode(4489), "");
}

TEST(CategoryCode, SixtySixDistinctDigitsGiveSixtySixSquaredCodes) {
  std::set<std::string> codes;
  std::set<char> digits;
  // The sets drop repeats. There are 67 digit values, but 0 and 26 are both written "D", which
  // leaves 66 characters and 66 x 66 = 4356 codes.
  for (int n = 0; n <= kCategoryNumberMax; ++n) {
    const std::string code = CategoryCode(n);
    // This has to stop the test on a wrong length, because the next lines index both characters.
    ASSERT_EQ(code.size(), 2u);
    codes.insert(code);
    digits.insert(code[0]);
    digits.insert(code[1]);
  }
  EXPECT_EQ(digits.size(), 66u);
  EXPECT_EQ(codes.size(), digits.size() * digits.size());
  // No lower-case letter is a digit, so "QzrCat" can never be read as "QzrC" + code "at".
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(digits.count(c), 0u) << c;
}

// The percentage is limited to 0 to 100 and multiplied by 2.55. Rounding halves to even matters
// where the product ends in .5: 30 % gives 76 rather than 77.
TEST(CategoryOpacity, PercentToOpacityRoundsHalvesToEven) {
  struct Case {
    int percent;
    int opacity;
  };
  const Case cases[] = {
      {50, 128},                       // 127.5 rounds to the even 128
      {10, 26},                        // 25.5 rounds to the even 26
      {30, 76},                        // 76.5 rounds to the even 76
      {39, 99},                        // 99.45
      {1, 3},                          // 2.55
      {100, 255}, {0, 0}, {150, 255},  // out of range: clamped
      {-20, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(OpacityFromPercent(c.percent), c.opacity) << c.percent;
}

TEST(CategoryOpacity, EveryPercentageShowsAgainAsItself) {
  // Rounding moves the opacity by at most half a step, which is less than 0.2 %, so the way back
  // still lands on the same percentage. For instance, 50 % becomes 128, and 128 / 2.55 = 50.2
  // shows as 50.
  for (int p = 0; p <= 100; ++p) EXPECT_EQ(PercentFromOpacity(OpacityFromPercent(p)), p) << p;
  EXPECT_EQ(PercentFromOpacity(100), 39);  // the opacity of a first start shows as 39 %
}

// The heights and slopes all differ, so two swapped fields can't go unnoticed, and they are exact
// in binary, so they can be compared with ==. The negative colour shows that the sign survives.
CatStandardData sample() {
  CatStandardData d;
  d.version = 1;
  d.UseZHt = true;
  d.DoFill = true;
  d.FillColor = -123456;
  d.Height1 = 96.0;
  d.Height2 = 1.5;
  d.Height3 = 2.5;
  d.Slope1 = 0.25;
  d.Slope2 = 0.75;
  d.name = "Circulation";
  d.FillOpacity = 128;
  d.CeilingType = CeilingTypes::Custom;
  d.reserved = {1, 2, 3, 4, 5};
  return d;
}

// Copies the bytes out instead of casting the pointer, since the record is a plain byte array with
// no alignment promised for T. The caller must keep offset plus the size of T within the record.
template <typename T>
T at(const CategoryRecord& r, std::size_t offset) {
  T v;
  std::memcpy(&v, r.data() + offset, sizeof v);
  return v;
}

// Checks the byte layout by position. A round trip alone would still pass if encoder and decoder
// agreed on a wrong layout, and drawings already saved would then be misread.
TEST(CategoryRecord, FieldsSitAtTheirStoredOffsets) {
  const CatStandardData d = sample();
  const CategoryRecord r = EncodeCategoryRecord(d);
  // Byte 0 counts the bytes that follow it, so the whole record is 81 bytes, numbered 0 to 80.
  EXPECT_EQ(r[0], 80);
  EXPECT_EQ(r[1], 1);
  EXPECT_EQ(r[2], 1);
  EXPECT_EQ(r[3], 1);
  EXPECT_EQ(at<std::int32_t>(r, 4), d.FillColor);
  EXPECT_EQ(at<double>(r, 8), d.Height1);
  EXPECT_EQ(at<double>(r, 16), d.Height2);
  EXPECT_EQ(at<double>(r, 24), d.Height3);
  EXPECT_EQ(at<double>(r, 32), d.Slope1);
  EXPECT_EQ(at<double>(r, 40), d.Slope2);
  // The name has its length at 48 and room for 25 characters at 49 to 73, which puts the opacity
  // at 74, the ceiling type at 75 and the five reserved bytes at 76 to 80.
  EXPECT_EQ(r[48], d.name.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 49), r[48]), d.name);
  EXPECT_EQ(r[74], 128);
  EXPECT_EQ(r[75], 1);
  EXPECT_EQ(r[76], 1);
  EXPECT_EQ(r[80], 5);
}

TEST(CategoryRecord, RoundTripKeepsEveryField) {
  const CatStandardData d = sample();
  const auto back = DecodeCategoryRecord(EncodeCategoryRecord(d));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, d.version);
  EXPECT_EQ(back->UseZHt, d.UseZHt);
  EXPECT_EQ(back->DoFill, d.DoFill);
  EXPECT_EQ(back->FillColor, d.FillColor);
  EXPECT_EQ(back->Height1, d.Height1);
  EXPECT_EQ(back->Height2, d.Height2);
  EXPECT_EQ(back->Height3, d.Height3);
  EXPECT_EQ(back->Slope1, d.Slope1);
  EXPECT_EQ(back->Slope2, d.Slope2);
  EXPECT_EQ(back->name, d.name);
  EXPECT_EQ(back->FillOpacity, d.FillOpacity);
  EXPECT_EQ(back->CeilingType, d.CeilingType);
  EXPECT_EQ(back->reserved, d.reserved);
}

// Each case changes a single byte of a good record. A damaged record still decodes, with the
// fields it can't supply left at their empty values.
TEST(CategoryRecord, ImpossibleLengthsAndValuesAreReadSafely) {
  const CategoryRecord good = EncodeCategoryRecord(sample());
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t byte;
    std::string name;
    CeilingTypes ceiling;
    std::uint8_t opacity;
  };
  // Byte 0 decides how far the decoder may read. A length of 73 covers the name but not the
  // opacity at 74 or the ceiling at 75; 30 ends before the name's length byte at 48; 52 leaves the
  // characters at 49 to 52, "Circ".
  const Case cases[] = {
      {"name length past its field is cut to 25", 48, 200, "Circulation", CeilingTypes::Custom,
       128},
      {"unknown ceiling type reads as flat", 75, 7, "Circulation", CeilingTypes::flat, 128},
      {"a string length short of the opacity leaves it zero", 0, 73, "Circulation",
       CeilingTypes::flat, 0},
      {"a string length short of the name leaves it empty", 0, 30, "", CeilingTypes::flat, 0},
      {"a string length inside the name keeps what is present", 0, 52, "Circ", CeilingTypes::flat,
       0},
  };
  for (const Case& c : cases) {
    CategoryRecord r = good;
    r[c.at] = c.byte;
    // The name field's bytes after "Circulation" (49 + 11 up to 73) become part of the name.
    if (c.at == 48) std::memset(r.data() + 60, 'z', 14);
    const auto d = DecodeCategoryRecord(r);
    ASSERT_TRUE(d) << c.what;
    const std::string want = c.at == 48 ? "Circulation" + std::string(14, 'z') : c.name;
    EXPECT_EQ(d->name, want) << c.what;
    EXPECT_EQ(d->CeilingType, c.ceiling) << c.what;
    EXPECT_EQ(d->FillOpacity, c.opacity) << c.what;
  }
  // With no bytes at all there isn't even a length to read, so the result is empty.
  EXPECT_FALSE(DecodeCategoryRecord({}));
}

TEST(CategoryRecord, OlderFormIsConverted) {
  // The older form has the name's length at 1, its characters from 2, the fill flag at 27, the
  // colour at 28, the ceiling at 32, five reals from 40 to 79 and the Z flag at 80.
  std::vector<std::uint8_t> v(81, 0);
  v[0] = 0x99;  // not used by the older form
  v[1] = 6;
  std::memcpy(v.data() + 2, "Stairs", 6);
  v[27] = 1;
  const std::int32_t colour = 0x00203040;
  std::memcpy(v.data() + 28, &colour, 4);
  v[32] = 1;
  const double reals[] = {110.0, 120.0, 130.0, 0.5, 0.25};
  for (int i = 0; i < 5; ++i) std::memcpy(v.data() + 40 + 8 * i, &reals[i], 8);
  v[80] = 1;
  const auto d = DecodeOlderCategoryRecord(v);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, "Stairs");
  EXPECT_TRUE(d->DoFill);
  EXPECT_EQ(d->FillColor, colour);
  EXPECT_EQ(d->CeilingType, CeilingTypes::Custom);
  EXPECT_EQ(d->Height1, 110.0);
  EXPECT_EQ(d->Height2, 120.0);
  EXPECT_EQ(d->Height3, 130.0);
  EXPECT_EQ(d->Slope1, 0.5);
  EXPECT_EQ(d->Slope2, 0.25);
  EXPECT_TRUE(d->UseZHt);
  // The older form has no place for an opacity, so the converted category is fully opaque.
  EXPECT_EQ(d->FillOpacity, 255);
  EXPECT_EQ(d->version, 1);
  // Written again in the newer form, the converted record keeps all of it.
  const auto again = DecodeCategoryRecord(EncodeCategoryRecord(*d));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "Stairs");
  EXPECT_EQ(again->FillColor, colour);
  EXPECT_EQ(again->Slope2, 0.25);
}

TEST(CategoryRecord, OlderFormNeedsTheWholeRecord) {
  // The Z flag is the last byte, at index 80, so 80 bytes are one too few and are refused. The
  // byte added below completes the record.
  std::vector<std::uint8_t> v(80, 0);
  EXPECT_FALSE(DecodeOlderCategoryRecord(v));
  v[1] = 250;  // name length far past its field
  v.push_back(0);
  const auto d = DecodeOlderCategoryRecord(v);
  ASSERT_TRUE(d);
  // The length of 250 is limited to the field's 25 characters. The zero bytes there still count
  // towards the size.
  EXPECT_EQ(d->name.size(), 25u);
}

}  // namespace
}  // namespace arvena::model
