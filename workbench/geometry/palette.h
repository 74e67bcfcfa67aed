// The host's colours: a palette of 256 named entries and colours given by red, green and blue.
//
// A host colour is a 32-bit integer: a palette index 1..255, or an RGB colour, which has bit 24 set
// (kRgbColourFlag) and holds red in bits 0..7, green in bits 8..15 and blue in bits 16..23 (the
// byte order of a Windows COLORREF). Index 0 is black and is not offered as a host colour.
//
// The palette:
//   0        Black
//   1..15    the basic colours: White, Red, Green, Blue, Cyan, Magenta, Yellow, Brown,
//            Light Gray, Dark Gray, Light Red, Light Green, Light Blue, Light Cyan, Light Magenta
//   16..231  24 hues, 15 degrees apart, from red (Red, Vermilion, Orange, Amber, Yellow, Lime,
//            Chartreuse, Harlequin, Green, Emerald, Spring Green, Aquamarine, Cyan, Capri, Azure,
//            Cobalt, Blue, Ultramarine, Violet, Purple, Magenta, Fuchsia, Rose, Crimson), each in
//            nine shades: full, soft (60% saturation) and pale (30%), each at full brightness,
//            "Dark" (75%) and "Deep" (50%): index 16 + 9 × hue + 3 × brightness + saturation,
//            named e.g. "Azure", "Soft Azure", "Dark Pale Azure"
//   232..255 a grey ramp from black to white in 23 even steps, named by brightness "Gray 0%",
//            "Gray 4%" … "Gray 96%", "Gray 100%".
// Colour 1 is white, the usual drawing colour of a dark drawing screen; a renderer that draws on a
// light background conventionally shows it (and only it) as black.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace arvena::wb::geometry {

inline constexpr int32_t kRgbColourFlag = 0x01000000;

struct PaletteEntry {
  uint8_t r = 0, g = 0, b = 0;
  std::string name;
};

const std::array<PaletteEntry, 256>& palette();

int32_t rgbToHostColour(uint8_t r, uint8_t g, uint8_t b);

bool isRgbHostColour(int32_t color);

// The colour as a Windows COLORREF (0x00BBGGRR): a palette index's entry, or the RGB colour's
// value. Anything else (0, negative, past 255 without the RGB flag) gives black.
uint32_t hostColourToColorref(int32_t color);

// The palette entry's name; "RGB r,g,b" for an RGB colour; "Unknown" for anything else.
std::string hostColourName(int32_t color);

// The palette index 1..255 whose colour is nearest (squared distance in RGB); ties go to the
// lower index.
int32_t nearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b);

}  // namespace arvena::wb::geometry
