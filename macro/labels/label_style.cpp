/*
 * Reads the saved look of a numbered text style from the settings and copies it onto text
 * entities. Aspect, slant, weight and colour are asked for under the current name with a marker
 * value as default, and getting the marker back leads to a second lookup under the older name;
 * size and font are looked up under the current name alone. Stored sizes include the plot scale
 * factor, so reading divides by it.
 */
#include "macro/labels/label_style.h"

#include <string_view>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/model/settings.h"

namespace arvena::labels {

namespace {

using model::GetSvdInt;
using model::GetSvdRl;
using model::GetSvdStr;

constexpr std::string_view kTrueTypeSuffix = " (TTF)";
constexpr std::size_t kFontNameMax = 80;

// Values that mean a field of the current name was never stored.
constexpr double kAspectNotStored = 0.0;
// Zero cannot be the marker here, because 0 is a real slant and the default of the older field.
constexpr double kSlantNotStored = 999.0;
constexpr std::int32_t kWeightNotStored = 0;
constexpr std::int32_t kColourNotStored = 0;

std::string currentName(int n, std::string_view field) {
  return "QvzrSl" + std::to_string(n) + std::string(field);
}

std::string olderName(int n, std::string_view field) {
  return "zrQVStl" + std::to_string(n) + std::string(field);
}

const savevar* saved() {
  return host().PGSavevar ? host().PGSavevar() : nullptr;
}

// The plot-scale factor when the host scales text with the plot scale, else 1.
double textScaleFactor(const savevar* sv) {
  // A missing host function, a switched-off option and a factor of zero or less all give 1, so
  // ReadLabelTextStyle can divide by the result.
  if (!sv || !sv->txtscale || !host().scale_get) return 1.0;
  const double f = host().scale_get(sv->scaleindex);
  return f > 0.0 ? f : 1.0;
}

// A stored value equal to notStored counts as missing too: an aspect saved as 0 is looked up under
// the older name and becomes 1 when that is absent as well.
double realWithOlder(int n, std::string_view field, double notStored, double olderDefault) {
  const double v = GetSvdRl(currentName(n, field), notStored);
  return v == notStored ? GetSvdRl(olderName(n, field), olderDefault) : v;
}

std::int32_t intWithOlder(int n, std::string_view field, std::int32_t notStored,
                          std::int32_t olderDefault) {
  const std::int32_t v = GetSvdInt(currentName(n, field), notStored);
  return v == notStored ? GetSvdInt(olderName(n, field), olderDefault) : v;
}

}  // namespace

LabelTextStyle ReadLabelTextStyle(int n) {
  const savevar* sv = saved();
  const double factor = textScaleFactor(sv);
  LabelTextStyle s;
  // The default is multiplied by the factor because the division applies to it too: with txtsize
  // 10 and factor 2, an unsaved style gives 20 / 2 = 10.
  s.size = GetSvdRl(currentName(n, "Siz"), (sv ? sv->txtsize : 0.0) * factor) / factor;
  s.aspect = realWithOlder(n, "Asp", kAspectNotStored, 1.0);
  s.slant = realWithOlder(n, "Sln", kSlantNotStored, 0.0);
  s.weight = intWithOlder(n, "Wgt", kWeightNotStored, 1);
  s.colour = intWithOlder(n, "Clr", kColourNotStored, sv ? sv->color : 0);
  std::string font = GetSvdStr(currentName(n, "Font"), "");
  // The length test comes first because the unsigned subtraction would wrap for a name shorter
  // than the six-character suffix.
  if (font.size() >= kTrueTypeSuffix.size() &&
      std::string_view(font).substr(font.size() - kTrueTypeSuffix.size()) == kTrueTypeSuffix) {
    font.resize(font.size() - kTrueTypeSuffix.size());
    s.trueType = true;
  }
  // The cut follows the suffix test, since cutting first could remove part of the suffix and hide
  // that the font is TrueType.
  s.font = std::string(dcal::utf8Cut(font, kFontNameMax));
  return s;
}

double TextScaleFactor() {
  return textScaleFactor(saved());
}

double LineSpacingBelow(int n) {
  return GetSvdRl("QvzrSpBlw" + std::to_string(n), 0.25);
}

void ApplyTextStyle(const LabelTextStyle& style, entity& text) {
  text.u.txt.size = style.size;
  text.u.txt.aspect = style.aspect;
  text.u.txt.slant = style.slant;
  text.u.txt.weight = style.weight;
  text.color = style.colour;
  // An empty name leaves the entity's font as it was, and the flag below is set but not cleared.
  if (!style.font.empty()) dcal::assign(text.u.txt.font, style.font);
  if (style.trueType) text.u.txt.ttf_flags |= ttf_truetype;
}

}  // namespace arvena::labels
