#include "workbench/files/text_outline.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTransform>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "contract/short_string.hpp"
#include "workbench/files/shape_paths.h"
#include "workbench/geometry/text_metrics.h"

namespace arvena::wb::files {

namespace {

// Glyphs are taken at this size; they are scaled to the drawing anyway.
constexpr int kGlyphPixels = 256;

// Decodes one UTF-8 character at s[i], advancing i. A byte that does not start a complete
// sequence is taken as one replacement character of its own, as the text metrics count it.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const std::size_t n = b0 < 0x80                    ? 1
                        : (b0 >= 0xC2 && b0 <= 0xDF) ? 2
                        : (b0 >= 0xE0 && b0 <= 0xEF) ? 3
                        : (b0 >= 0xF0 && b0 <= 0xF4) ? 4
                                                     : 0;
  bool valid = n > 0 && i + n <= s.size();
  char32_t c = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; valid && k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) valid = false;
    c = (c << 6) | (b & 0x3F);
  }
  if (!valid) {
    ++i;
    return 0xFFFD;
  }
  i += n;
  return c;
}

// One font face at the glyph size, with the outlines and advances of the glyphs drawn so far.
// Labels repeat the same few characters, and making a glyph's outline is the costly part of
// drawing a text, so every face keeps what it made for the life of the process.
struct Glyph {
  QPainterPath outline;
  double advance = 0;
};

struct Face {
  QFont font;
  double capHeight = 0;
  std::unordered_map<char32_t, Glyph> glyphs;

  const Glyph& glyph(char32_t c) {
    auto it = glyphs.find(c);
    if (it != glyphs.end()) return it->second;
    const QString text = QString::fromUcs4(&c, 1);
    Glyph g;
    g.advance = QFontMetricsF(font).horizontalAdvance(text);
    g.outline.addText(0, 0, font, text);
    return glyphs.emplace(c, std::move(g)).first->second;
  }
};

Face& faceFor(const ent_text& text) {
  static std::map<std::tuple<QString, bool, bool>, std::unique_ptr<Face>> faces;
  const bool bold = (text.ttf_flags & ttf_bold) != 0;
  const bool italic = (text.ttf_flags & ttf_italic) != 0;
  auto& face = faces[{textFamily(text), bold, italic}];
  if (!face) {
    face = std::make_unique<Face>();
    face->font = QFont(textFamily(text));
    face->font.setPixelSize(kGlyphPixels);
    face->font.setBold(bold);
    face->font.setItalic(italic);
    face->font.setKerning(false);
    const QFontMetricsF metrics(face->font);
    face->capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent();
  }
  return *face;
}

// Maps the text's own frame, s along the baseline and t upwards, both from 0 to 1 over the box,
// into the drawing: the box's lower-left corner plus s times its baseline plus t times its
// (possibly leaning) left side.
struct BoxFrame {
  QPointF origin, along, up;
  QPointF at(double s, double t) const { return origin + s * along + t * up; }
};

}  // namespace

QString textFamily(const ent_text& text) {
  static std::map<std::string, QString, std::less<>> chosen;
  const std::string_view wanted = dcal::view(text.font);
  if (auto it = chosen.find(wanted); it != chosen.end()) return it->second;
  QString family = QString::fromUtf8(wanted.data(), static_cast<qsizetype>(wanted.size()));
  if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
    family = QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))
                 ? QStringLiteral("DejaVu Sans")
                 : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }
  chosen.emplace(std::string(wanted), family);
  return family;
}

QPainterPath textOutline(const ent_text& text, const Point box[4]) {
  QPainterPath out;
  out.setFillRule(Qt::WindingFill);
  const std::vector<ent_text> lines = geometry::textLines(text);
  if (lines.size() > 1) {
    // Each line of a text with line breaks is drawn into its own box.
    for (const ent_text& line : lines) {
      Point lineBox[4];
      geometry::textBox(line, lineBox);
      out.addPath(textOutline(line, lineBox));
    }
    return out;
  }
  const std::string_view str = dcal::view(text.str);
  const double total = geometry::textAdvanceSum(str);
  if (str.empty() || !(total > 0)) return out;

  const BoxFrame frame{toQt(box[0]), toQt(box[1]) - toQt(box[0]), toQt(box[3]) - toQt(box[0])};
  Face& face = faceFor(text);

  double advanced = 0;  // sum of the advances of the characters before this one
  for (std::size_t i = 0; i < str.size();) {
    const char32_t c = nextCodePoint(str, i);
    const double cell = geometry::textAdvance(c);
    if (cell > 0 && c != U' ') {
      const Glyph& g = face.glyph(c);
      if (g.advance > 0) {
        // Glyph coordinates: x along the baseline from 0 to its advance, y downwards from the
        // baseline with the capitals reaching -capHeight. They map into the character's cell.
        const double s0 = advanced / total;
        const double ds = cell / total / g.advance;
        const double dt = -1.0 / face.capHeight;
        const QPointF o = frame.at(s0, 0);
        const QTransform toBox(frame.along.x() * ds, frame.along.y() * ds, frame.up.x() * dt,
                               frame.up.y() * dt, o.x(), o.y());
        out.addPath(toBox.map(g.outline));
      }
    }
    advanced += cell;
  }
  if (text.ttf_flags & ttf_underline) {
    QPolygonF bar;
    bar << frame.at(0, -0.16) << frame.at(1, -0.16) << frame.at(1, -0.08) << frame.at(0, -0.08);
    out.addPolygon(bar);
    out.closeSubpath();
  }
  return out;
}

}  // namespace arvena::wb::files
