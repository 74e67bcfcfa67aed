/*
 * Measures text from a fixed table of advances, without a font. textAdvanceSum decodes UTF-8 and
 * adds up the advances, and lineBox turns that sum into the leaned and rotated box of one line.
 * textBox first splits the text with textLines; a single line goes straight to lineBox, while the
 * boxes of several lines are turned back into the text's frame and enclosed by their extremes.
 * Nothing is stored between calls.
 */
#include "workbench/geometry/text_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "contract/short_string.hpp"

namespace arvena::wb::geometry {

namespace {

// Advances of the printable ASCII characters 32 (blank) to 126 ("~"), in text heights.
constexpr std::array<double, 95> kAsciiAdvance = {
    0.50, 0.30, 0.40, 0.70, 0.60, 0.80, 0.70, 0.20, 0.35, 0.35, 0.50, 0.60,  //  !"#$%&'()*+
    0.30, 0.40, 0.30, 0.45,                                                  // ,-./
    0.60, 0.60, 0.60, 0.60, 0.60, 0.60, 0.60, 0.60, 0.60, 0.60,              // 0-9
    0.30, 0.30, 0.60, 0.60, 0.60, 0.55, 0.90,                                // :;<=>?@
    0.70, 0.65, 0.65, 0.70, 0.60, 0.60, 0.70, 0.70, 0.30, 0.50, 0.65, 0.55,  // A-L
    0.80, 0.70, 0.75, 0.60, 0.75, 0.65, 0.60, 0.60, 0.70, 0.70, 0.90, 0.65,  // M-X
    0.65, 0.60,                                                              // YZ
    0.35, 0.45, 0.35, 0.50, 0.60, 0.30,                                      // [\]^_`
    0.55, 0.55, 0.50, 0.55, 0.55, 0.35, 0.55, 0.55, 0.25, 0.25, 0.50, 0.25,  // a-l
    0.80, 0.55, 0.55, 0.55, 0.55, 0.40, 0.50, 0.35, 0.55, 0.50, 0.75, 0.50,  // m-x
    0.50, 0.50,                                                              // yz
    0.40, 0.25, 0.40, 0.60,                                                  // {|}~
};

constexpr double kOtherAdvance = 0.6;

// Length of the UTF-8 sequence that starts with byte b, 0 when b cannot start one.
int sequenceLength(unsigned char b) {
  // Bytes 0x80..0xBF only continue a sequence, 0xC0 and 0xC1 would start overlong forms, and bytes
  // above 0xF4 lie beyond the Unicode range; these all give 0.
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

double textAdvance(char32_t c) {
  // Besides giving control characters no width, this keeps the table index below from going
  // negative.
  if (c < 32 || c == 127) return 0;
  if (c < 127) return kAsciiAdvance[c - 32];
  if (c < 0xA0) return 0;  // C1 control characters
  return kOtherAdvance;
}

double textAdvanceSum(std::string_view utf8) {
  double sum = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = sequenceLength(b);
    // A sequence cut off by the end of the text fails here, before the loop could read past the
    // end.
    bool valid = n > 0 && i + n <= utf8.size();
    // Keeps the payload bits of the lead byte; the loop appends six bits per continuation byte. C3
    // A9 becomes (3 << 6) | 0x29 = 0xE9. For n = 0 the value is never used.
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; valid && k < n; ++k) {
      const auto cb = static_cast<unsigned char>(utf8[i + k]);
      if ((cb & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (cb & 0x3F);
    }
    if (!valid) {
      sum += kOtherAdvance;  // a stray byte shows as one replacement character
      // Skips one byte only, so a valid character right after a broken lead byte still counts: C3
      // followed by "A" adds 0.6 + 0.7.
      ++i;
      continue;
    }
    sum += textAdvance(c);
    i += n;
  }
  return sum;
}

namespace {

// The box of a text of one line.
void lineBox(const ent_text& t, Point corners[4]) {
  const double h = t.size;
  const double w = textAdvanceSum(dcal::view(t.str)) * h * t.aspect;
  // A slant whose tangent is not finite, such as NaN, is drawn upright instead of spoiling every
  // corner.
  const double lean = std::isfinite(std::tan(t.slant)) ? std::tan(t.slant) : 0.0;

  double ju = 0;
  double jv = 0;
  switch (t.just) {
    case just_center:
    case just_mid_center:
      ju = w / 2;
      break;
    case just_right:
    case just_mid_right:
      ju = w;
      break;
    default:
      break;
  }
  if (t.just == just_mid_left || t.just == just_mid_center || t.just == just_mid_right) jv = h / 2;

  // Corners of the leaned box in the text frame, relative to the leaned justification point.
  const double refU = ju + jv * lean;
  // Subtracting refU and jv puts the justification point at the origin, about which the box then
  // turns. With h = 2, w = 6, lean 0.5 and just_mid_center, refU is 3 + 1 × 0.5 = 3.5, so the
  // lower left is (-3.5, -1) and the upper right (3.5, 1).
  const double local[4][2] = {{0 - refU, 0 - jv},
                              {w - refU, 0 - jv},
                              {w + h * lean - refU, h - jv},
                              {h * lean - refU, h - jv}};
  const double c = std::cos(t.ang);
  const double s = std::sin(t.ang);
  for (int i = 0; i < 4; ++i) {
    const double u = local[i][0];
    const double v = local[i][1];
    corners[i] = Point{t.pnt.x + u * c - v * s, t.pnt.y + u * s + v * c, t.pnt.z};
  }
}

}  // namespace

std::vector<ent_text> textLines(const ent_text& t) {
  const std::string_view text = dcal::view(t.str);
  std::vector<std::string_view> parts;
  // Empty parts are kept, so blank lines and a trailing break still take up a line: "a\n" gives
  // "a" and an empty line.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() == 1) return {t};

  const bool middle =
      t.just == just_mid_left || t.just == just_mid_center || t.just == just_mid_right;
  const double pitch = kLinePitch * t.size;
  // Distance from the first baseline to the last. For three middle-justified lines of size 3 the
  // pitch is 5, below is 10 and firstDrop is -3.5: the block reaches from 6.5 above the insertion
  // point to 6.5 below it.
  const double below = static_cast<double>(parts.size() - 1) * pitch;
  // Height of the insertion point above the first line's baseline.
  const double firstDrop = middle ? (t.size - below) / 2 : 0.0;
  const double c = std::cos(t.ang), s = std::sin(t.ang);
  std::vector<ent_text> lines;
  lines.reserve(parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    ent_text line = t;
    dcal::assign(line.str, parts[k]);
    // firstDrop already holds the vertical centring, so the just_mid_* code is reduced to its
    // baseline counterpart; otherwise lineBox would shift each line by half its height again. The
    // subtraction relies on both groups of codes having the same order.
    line.just = static_cast<uint8_t>(middle ? t.just - just_mid_left : t.just);
    const double down = firstDrop + static_cast<double>(k) * pitch;
    // (sin, -cos) is the text's downward direction in the drawing, so lines stack at right angles
    // to the baseline at any angle.
    line.pnt.x = t.pnt.x + down * s;
    line.pnt.y = t.pnt.y - down * c;
    lines.push_back(line);
  }
  return lines;
}

void textBox(const ent_text& t, Point corners[4]) {
  const std::vector<ent_text> lines = textLines(t);
  // A single line keeps its leaned outline, whereas several lines get a true rectangle in the
  // text's frame.
  if (lines.size() == 1) {
    lineBox(t, corners);
    return;
  }
  // Every line's corners in the text's frame (u along the baseline, v upwards from the
  // insertion point); the box spans their extremes.
  const double c = std::cos(t.ang), s = std::sin(t.ang);
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  // The first corner seeds the extremes; starting from the zeros would force the insertion point
  // into the box.
  bool first = true;
  for (const ent_text& line : lines) {
    Point k[4];
    lineBox(line, k);
    for (const Point& p : k) {
      const double dx = p.x - t.pnt.x, dy = p.y - t.pnt.y;
      // Undoes the rotation made in lineBox, so that the extremes are taken along the baseline and
      // not along the drawing's axes.
      const double u = dx * c + dy * s, v = -dx * s + dy * c;
      u0 = first ? u : std::min(u0, u), u1 = first ? u : std::max(u1, u);
      v0 = first ? v : std::min(v0, v), v1 = first ? v : std::max(v1, v);
      first = false;
    }
  }
  const double local[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    const double u = local[i][0], v = local[i][1];
    corners[i] = Point{t.pnt.x + u * c - v * s, t.pnt.y + u * s + v * c, t.pnt.z};
  }
}

}  // namespace arvena::wb::geometry
