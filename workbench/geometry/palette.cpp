/*
 * Builds one table of 256 named colours and translates between table indexes, flagged RGB
 * integers, COLORREF values and display names. The table is computed once, when palette() is first
 * called, and the lookups by index, by name and by nearest colour read that shared copy. Functions
 * that take a host colour test for the RGB flag first and range-check the value as an index only
 * when that test fails.
 */
#include "workbench/geometry/palette.h"

#include <cmath>
#include <string_view>

namespace arvena::wb::geometry {

namespace {

// Position sets the hue angle (position × 15 degrees) as well as the palette index, so reordering
// the names would rename existing colours.
constexpr std::array<std::string_view, 24> kHueNames = {
    "Red",        "Vermilion", "Orange",  "Amber",   "Yellow",       "Lime",
    "Chartreuse", "Harlequin", "Green",   "Emerald", "Spring Green", "Aquamarine",
    "Cyan",       "Capri",     "Azure",   "Cobalt",  "Blue",         "Ultramarine",
    "Violet",     "Purple",    "Magenta", "Fuchsia", "Rose",         "Crimson"};

constexpr double kBrightness[3] = {1.0, 0.75, 0.5};
constexpr std::string_view kBrightnessName[3] = {"", "Dark ", "Deep "};
constexpr double kSaturation[3] = {1.0, 0.6, 0.3};
constexpr std::string_view kSaturationName[3] = {"", "Soft ", "Pale "};

// v must lie in 0..1, or the cast wraps. Halves round away from zero: 0.5 × 255 = 127.5 becomes
// 128.
uint8_t channel(double v) {
  return static_cast<uint8_t>(std::lround(v * 255));
}

// Hue in degrees, saturation and value in 0..1.
PaletteEntry fromHsv(double hue, double sat, double val, std::string name) {
  // c is the spread between strongest and weakest channel, x the middle channel, and m, added at
  // the end, lifts all three to the wanted brightness. Hue 30 at full saturation and value gives h
  // = 0.5, x = 0.5 and sector 0, hence 255, 128, 0.
  const double c = val * sat;
  const double h = hue / 60;
  const double x = c * (1 - std::abs(std::fmod(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  const double m = val - c;
  return PaletteEntry{channel(r + m), channel(g + m), channel(b + m), std::move(name)};
}

std::array<PaletteEntry, 256> buildPalette() {
  std::array<PaletteEntry, 256> p;
  p[0] = {0, 0, 0, "Black"};
  const PaletteEntry basic[15] = {{255, 255, 255, "White"},
                                  {255, 0, 0, "Red"},
                                  {0, 255, 0, "Green"},
                                  {0, 0, 255, "Blue"},
                                  {0, 255, 255, "Cyan"},
                                  {255, 0, 255, "Magenta"},
                                  {255, 255, 0, "Yellow"},
                                  {128, 64, 0, "Brown"},
                                  {192, 192, 192, "Light Gray"},
                                  {128, 128, 128, "Dark Gray"},
                                  {255, 128, 128, "Light Red"},
                                  {128, 255, 128, "Light Green"},
                                  {128, 128, 255, "Light Blue"},
                                  {128, 255, 255, "Light Cyan"},
                                  {255, 128, 255, "Light Magenta"}};
  for (int i = 0; i < 15; ++i) p[1 + i] = basic[i];
  for (int hue = 0; hue < 24; ++hue) {
    for (int v = 0; v < 3; ++v) {
      for (int s = 0; s < 3; ++s) {
        std::string name = std::string(kBrightnessName[v]) + std::string(kSaturationName[s]) +
                           std::string(kHueNames[hue]);
        // Hue 14 with v = 1 and s = 2 is "Dark Pale Azure" at 16 + 126 + 3 + 2 = 147. The last
        // entry is 16 + 207 + 6 + 2 = 231, just below the grey ramp.
        p[16 + 9 * hue + 3 * v + s] = fromHsv(15.0 * hue, kSaturation[s], kBrightness[v], name);
      }
    }
  }
  // Level and percentage are rounded separately from k: k = 1 gives level 11 and the name "Gray
  // 4%".
  for (int k = 0; k < 24; ++k) {
    const auto level = static_cast<uint8_t>(std::lround(k * 255.0 / 23));
    std::string name = std::string("Gray ") + std::to_string(std::lround(k * 100.0 / 23)) + "%";
    p[232 + k] = {level, level, level, name};
  }
  return p;
}

}  // namespace

const std::array<PaletteEntry, 256>& palette() {
  static const std::array<PaletteEntry, 256> p = buildPalette();
  return p;
}

int32_t rgbToHostColour(uint8_t r, uint8_t g, uint8_t b) {
  return kRgbColourFlag | int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16);
}

bool isRgbHostColour(int32_t color) {
  // All eight upper bits must equal the flag, so a negative value or one with further high bits
  // set is no RGB colour.
  return (color & ~0x00FFFFFF) == kRgbColourFlag;
}

uint32_t hostColourToColorref(int32_t color) {
  if (isRgbHostColour(color)) return static_cast<uint32_t>(color) & 0x00FFFFFFu;
  // The check must come before the unsigned cast, which would turn a negative value into a huge
  // index.
  if (color < 0 || color > 255) return 0;
  const PaletteEntry& e = palette()[static_cast<std::size_t>(color)];
  return uint32_t(e.r) | (uint32_t(e.g) << 8) | (uint32_t(e.b) << 16);
}

std::string hostColourName(int32_t color) {
  if (isRgbHostColour(color)) {
    return std::string("RGB ") + std::to_string(color & 0xFF) + "," +
           std::to_string((color >> 8) & 0xFF) + "," + std::to_string((color >> 16) & 0xFF);
  }
  if (color < 0 || color > 255) return "Unknown";
  return palette()[static_cast<std::size_t>(color)].name;
}

int32_t nearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b) {
  const auto& p = palette();
  int32_t best = 1;
  // -1 means no candidate yet. The strict comparison keeps the earlier of two equal colours: pure
  // red gives 2, although entry 16 is the same red.
  long bestDist = -1;
  for (int32_t i = 1; i < 256; ++i) {
    const long dr = long(p[i].r) - r, dg = long(p[i].g) - g, db = long(p[i].b) - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

}  // namespace arvena::wb::geometry
