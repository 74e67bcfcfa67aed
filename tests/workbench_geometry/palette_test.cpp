// The host palette, RGB host colours and their conversions to Windows COLORREF values.
#include "workbench/geometry/palette.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace arvena::testing {
namespace {

namespace geo = wb::geometry;

// Red sits in the lowest byte, the reverse of the usual RRGGBB order: yellow, (255, 255, 0), gives
// 0x00FFFF. Computed apart from the library, so it can serve as the expected value.
uint32_t colorref(int r, int g, int b) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// The entry's channels widen before the subtraction, so a darker entry gives a negative difference
// instead of a wrapped one. The largest possible result is 3 × 255² = 195075.
long distanceSq(const geo::PaletteEntry& e, int r, int g, int b) {
  return long(e.r - r) * (e.r - r) + long(e.g - g) * (e.g - g) + long(e.b - b) * (e.b - b);
}

TEST(Palette, EveryEntryHasANameAndItsOwnColour) {
  const auto& p = geo::palette();
  for (int i = 0; i < 256; ++i) {
    EXPECT_FALSE(p[i].name.empty()) << i;
    EXPECT_EQ(geo::hostColourName(i), p[i].name);
    EXPECT_EQ(geo::hostColourToColorref(i), colorref(p[i].r, p[i].g, p[i].b)) << i;
  }
}

TEST(Palette, BasicColoursAndTheirByteOrder) {
  struct Case {
    int32_t index;
    const char* name;
    uint32_t colorref;
  } cases[] = {{0, "Black", 0x000000},     {1, "White", 0xFFFFFF},      {2, "Red", 0x0000FF},
               {3, "Green", 0x00FF00},     {4, "Blue", 0xFF0000},       {7, "Yellow", 0x00FFFF},
               {232, "Gray 0%", 0x000000}, {255, "Gray 100%", 0xFFFFFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(geo::hostColourName(c.index), c.name);
    EXPECT_EQ(geo::hostColourToColorref(c.index), c.colorref) << c.name;
  }
}

TEST(Palette, ShadesAndGreysRunAsDocumented) {
  const auto& p = geo::palette();
  for (int hue = 0; hue < 24; ++hue) {
    // A hue fills nine entries: hue 0 has 16 to 24, and hue 23 ends at 231, just before the greys
    // at 232. Steps of 3 change the brightness and an offset of 1 within a step gives the soft
    // shade, so base + 7 is deep and soft.
    const int base = 16 + 9 * hue;
    // Full, dark and deep brightness: the strongest channel at 100%, 75% and 50%.
    for (int v = 0; v < 3; ++v) {
      const auto& e = p[base + 3 * v];
      const int top = std::max({int(e.r), int(e.g), int(e.b)});
      EXPECT_NEAR(top, (v == 0 ? 255 : v == 1 ? 191 : 128), 1) << e.name;
    }
    EXPECT_EQ(p[base + 3].name, "Dark " + p[base].name);
    EXPECT_EQ(p[base + 7].name, "Deep Soft " + p[base].name);
  }
  for (int k = 233; k < 256; ++k) {
    EXPECT_GT(p[k].r, p[k - 1].r);
    EXPECT_EQ(p[k].r, p[k].g);
    EXPECT_EQ(p[k].g, p[k].b);
  }
}

TEST(Palette, NearestIndexIsAHostColourWithNoCloserEntry) {
  const auto& p = geo::palette();
  // Every palette colour finds an entry of exactly that colour.
  for (int i = 1; i < 256; ++i) {
    const int32_t n = geo::nearestPaletteIndex(p[i].r, p[i].g, p[i].b);
    EXPECT_EQ(distanceSq(p[n], p[i].r, p[i].g, p[i].b), 0) << i;
    EXPECT_LE(n, i);  // ties go to the lower index
  }
  // Black is found among the host colours, never as index 0.
  EXPECT_EQ(geo::nearestPaletteIndex(0, 0, 0), 232);
  std::mt19937 rng(71);
  std::uniform_int_distribution<int> ch(0, 255);
  for (int t = 0; t < 500; ++t) {
    const int r = ch(rng), g = ch(rng), b = ch(rng);
    const int32_t n = geo::nearestPaletteIndex(uint8_t(r), uint8_t(g), uint8_t(b));
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 255);
    // A full scan confirms the result. Index 0 stays out of it because it is not a valid answer,
    // as the lower bound of 1 above demands.
    for (int i = 1; i < 256; ++i) EXPECT_GE(distanceSq(p[i], r, g, b), distanceSq(p[n], r, g, b));
  }
}

TEST(RgbColours, EncodeDecodeAndName) {
  std::mt19937 rng(72);
  std::uniform_int_distribution<int> ch(0, 255);
  std::set<int32_t> seen;
  for (int t = 0; t < 1000; ++t) {
    const int r = ch(rng), g = ch(rng), b = ch(rng);
    const int32_t c = geo::rgbToHostColour(uint8_t(r), uint8_t(g), uint8_t(b));
    EXPECT_TRUE(geo::isRgbHostColour(c));
    EXPECT_GT(c, 255);  // never mistaken for a palette index
    EXPECT_EQ(geo::hostColourToColorref(c), colorref(r, g, b));
    EXPECT_EQ(geo::hostColourName(c),
              "RGB " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
    seen.insert(c);
  }
  // A thousand draws from about 16.7 million colours can repeat by chance, so the set may end
  // slightly below 1000.
  EXPECT_GT(seen.size(), 990u);  // distinct colours stay distinct
  EXPECT_FALSE(geo::isRgbHostColour(255));
}

TEST(RgbColours, NonsenseColoursAreBlackAndUnknown) {
  // A negative value, the first index past the palette, and large values of both signs. Without
  // the cast the braces would mix int and unsigned, and the loop would not compile.
  for (int32_t c : {-1, 256, 0x02000000, 0x7FFFFFFF, int32_t(0x81000000)}) {
    // True black gives 0 as well, so only the name tells a nonsense colour from black.
    EXPECT_EQ(geo::hostColourToColorref(c), 0u) << c;
    EXPECT_EQ(geo::hostColourName(c), "Unknown") << c;
  }
}

}  // namespace
}  // namespace arvena::testing
