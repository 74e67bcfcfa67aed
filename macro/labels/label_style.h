// The text styles of the five label lines and the spacing between them. Style n keeps its fields
// as "QvzrSl" n field; a field still holding the value that means never stored is read from the
// older name "zrQVStl" n field instead.
#pragma once

#include <cstdint>
#include <string>

#include "contract/dcal.h"

namespace arvena::labels {

struct LabelTextStyle {
  double size = 0.0;
  double aspect = 1.0;
  double slant = 0.0;
  std::int32_t weight = 1;
  std::int32_t colour = 0;
  std::string font;       // without the TrueType suffix; empty keeps the host's current font
  bool trueType = false;  // the stored name ended with " (TTF)"
};

// Style n (1..5 for label lines; 6..11 serve reports).
LabelTextStyle ReadLabelTextStyle(int n);

// The factor of the host's current plot scale when the host scales text with it, else 1: a
// stored size is the style's size times this factor.
double TextScaleFactor();

// The space below label line n as a fraction of a text height ("QvzrSpBlw" n, default 0.25).
double LineSpacingBelow(int n);

// Gives a text entity the style's size, aspect, slant, weight, colour and font.
void ApplyTextStyle(const LabelTextStyle& style, entity& text);

}  // namespace arvena::labels
