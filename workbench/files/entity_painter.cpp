#include "workbench/files/entity_painter.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/files/shape_paths.h"
#include "workbench/files/text_outline.h"

namespace arvena::wb::files {

namespace {

QColor fromColorRef(uint32_t ref) {
  return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                static_cast<int>((ref >> 16) & 0xFF));
}

QPen entityPen(const entity& e, const PaintStyle& style) {
  QPen pen(displayColour(e.color, style));
  pen.setCosmetic(true);
  pen.setWidthF(lineWidth(e.width, style));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (e.ltype) {
    case 2:
      pen.setStyle(Qt::DashLine);
      break;
    case 3:
      pen.setStyle(Qt::DotLine);
      break;
    case 4:
      pen.setStyle(Qt::DashDotLine);
      break;
    case 5:
      pen.setStyle(Qt::DashDotDotLine);
      break;
    default:
      pen.setStyle(Qt::SolidLine);
      break;
  }
  return pen;
}

void strokePath(QPainter& painter, const QPainterPath& path, const entity& e,
                const PaintStyle& style) {
  painter.strokePath(path, entityPen(e, style));
}

// The host solid fill of a polyline, when it carries one.
bool solidFill(entity& e, dcal_fill* fill) {
  const str12 name = dcal::make<str12>("DC_FILL");
  attrib a{};
  if (!atr_entfind(&e, &name, &a) || a.atrtype != atr_str255) return false;
  std::memcpy(fill, a.v.long_val, sizeof *fill);
  return fill->magic == 'F';
}

void paintChain(QPainter& painter, const entity& e, const VertexChain& chain,
                const PaintStyle& style) {
  if (chain.empty()) return;
  entity copy = e;
  dcal_fill fill{};
  bool outline = true;
  if (solidFill(copy, &fill)) {
    // A fill keeps its own colour: a pale fill on a white sheet is what the user chose, and the
    // lines and texts over it keep the contrast rule. Colour 1, the drawing colour that stands for
    // the contrast to the background, is shown as lines of that colour are.
    QColor c =
        fill.color == 1 ? displayColour(fill.color, style) : fromColorRef(DCADRGBtoRGB(fill.color));
    c.setAlpha(fill.opacity);
    painter.fillPath(chainArea(chain), c);
    outline = fill.outline != 0;
  }
  if (outline) strokePath(painter, chainOutline(chain, e.u.pln.closed != 0), e, style);
}

void paintPolyline(QPainter& painter, const entity& e, const PaintStyle& style) {
  paintChain(painter, e, vertexChain(e), style);
}

QPainterPath polygonPath(const ent_polygon& ply, const Point& shift) {
  QPainterPath path;
  const int n = std::clamp(ply.npnt, 0, DCAL_MAX_POLY);
  for (int i = 0; i < n; ++i) {
    const QPointF p(ply.pnt[i].x + shift.x, ply.pnt[i].y + shift.y);
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  if (n > 2) path.closeSubpath();
  return path;
}

// A slab seen from above: its lower face, and when the thickness vector leans, its upper face and
// the edges between the two.
QPainterPath slabPath(const ent_polygon& ply) {
  QPainterPath path = polygonPath(ply, Point{0, 0, 0});
  if (ply.offset.x != 0 || ply.offset.y != 0) {
    path.addPath(polygonPath(ply, ply.offset));
    const int n = std::clamp(ply.npnt, 0, DCAL_MAX_POLY);
    for (int i = 0; i < n; ++i) {
      path.moveTo(toQt(ply.pnt[i]));
      path.lineTo(ply.pnt[i].x + ply.offset.x, ply.pnt[i].y + ply.offset.y);
    }
  }
  return path;
}

void paintText(QPainter& painter, entity& e, const PaintStyle& style) {
  Point box[4];
  txtbox(&e, box);
  painter.fillPath(textOutline(e.u.txt, box), displayColour(e.color, style));
}

// A linear dimension: the dimension line runs parallel to the measured points through the text
// position, with extension lines from the measured points, slashes at both ends and the measured
// distance above the line, written as the host writes distances.
void paintDimension(QPainter& painter, const entity& e, const PaintStyle& style) {
  const ent_dimension& d = e.u.dim;
  const double dx = d.pt2.x - d.pt1.x;
  const double dy = d.pt2.y - d.pt1.y;
  const double len = std::hypot(dx, dy);
  if (!(len > 0)) return;
  const QPointF dir(dx / len, dy / len);
  const QPointF normal(-dir.y(), dir.x());
  const QPointF p1 = toQt(d.pt1);
  const QPointF p2 = toQt(d.pt2);
  const QPointF tp = toQt(d.txtpnt);
  const double off = QPointF::dotProduct(tp - p1, normal);
  const QPointF a = p1 + off * normal;
  const QPointF b = p2 + off * normal;

  const savevar* sv = PGSavevar();
  const double textSize = sv && sv->txtsize > 0 ? sv->txtsize : len / 20;
  const double tick = textSize / 2;
  const double side = off >= 0 ? 1.0 : -1.0;

  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  for (const auto& [from, to] : {std::pair{p1, a}, std::pair{p2, b}}) {
    path.moveTo(from + side * tick / 2 * normal);
    path.lineTo(to + side * tick * normal);
  }
  const QPointF slash = tick / 2 * (dir + normal);
  for (const QPointF& end : {a, b}) {
    path.moveTo(end - slash);
    path.lineTo(end + slash);
  }
  strokePath(painter, path, e, style);

  entity label{};
  ent_init(&label, enttxt);
  str255 value{};
  cvdisst(len, &value);
  label.u.txt.str = value;
  label.u.txt.size = textSize;
  label.u.txt.aspect = 1;
  label.u.txt.just = just_center;
  // Keep the text readable: it runs left to right or upwards.
  double ang = std::atan2(dir.y(), dir.x());
  if (ang > std::numbers::pi / 2 + 1e-9 || ang <= -std::numbers::pi / 2 + 1e-9) {
    ang += std::numbers::pi;
  }
  label.u.txt.ang = ang;
  // The text position lies on the dimension line; the text stands a little above it.
  const QPointF at = tp + textSize / 3 * QPointF(-std::sin(ang), std::cos(ang));
  label.u.txt.pnt = Point{at.x(), at.y(), 0};
  label.color = e.color;
  paintText(painter, label, style);
}

}  // namespace

QColor displayColour(int32_t hostColour, const PaintStyle& style) {
  QColor c = fromColorRef(DCADRGBtoRGB(hostColour));
  const double contrast = std::abs(c.lightnessF() - style.background.lightnessF());
  if (contrast < 0.15) c = style.background.lightnessF() > 0.5 ? Qt::black : Qt::white;
  return c;
}

void paintPolylineChain(QPainter& painter, const entity& e, const VertexChain& chain,
                        const PaintStyle& style) {
  paintChain(painter, e, chain, style);
}

void paintHighlight(QPainter& painter, const entity& e, const QColor& colour,
                    const PaintStyle& style) {
  // The highlight colour must show whatever the background, so it is given as an RGB host
  // colour that displayColour leaves alone unless it would vanish.
  entity lit = e;
  lit.color = RGBtoDCADRGB(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                           static_cast<uint8_t>(colour.blue()));
  lit.width = std::max(lit.width, 3);
  lit.ltype = 1;
  if (e.enttype == entpln) {
    strokePath(painter, chainOutline(vertexChain(e), e.u.pln.closed != 0), lit, style);
  } else {
    paintEntity(painter, lit, style);
  }
}

double lineWidth(int32_t weight, const PaintStyle& style) {
  const int w = std::clamp(weight, 0, 9);
  return style.thinLine + style.weightStep * std::max(0, w - 1);
}

void paintEntity(QPainter& painter, const entity& e, const PaintStyle& style) {
  entity copy = e;
  switch (e.enttype) {
    case entlin: {
      QPainterPath path(toQt(e.u.lin.pt1));
      path.lineTo(toQt(e.u.lin.pt2));
      strokePath(painter, path, e, style);
      break;
    }
    case entarc: {
      QPainterPath path;
      appendArc(path, e.u.arc.cent, e.u.arc.rad, e.u.arc.bang, e.u.arc.eang);
      strokePath(painter, path, e, style);
      break;
    }
    case entcrc: {
      QPainterPath path;
      if (e.u.arc.rad > 0) path.addEllipse(toQt(e.u.arc.cent), e.u.arc.rad, e.u.arc.rad);
      strokePath(painter, path, e, style);
      break;
    }
    case enttxt:
      paintText(painter, copy, style);
      break;
    case entdim:
      paintDimension(painter, e, style);
      break;
    case entbsp: {
      const auto n = static_cast<std::size_t>(std::clamp(e.u.bsp.npnt, 0, DCAL_MAX_SPLINE));
      strokePath(painter, splinePath(std::span<const Point>(e.u.bsp.pnt, n)), e, style);
      break;
    }
    case entply:
      strokePath(painter, polygonPath(e.u.ply, Point{0, 0, 0}), e, style);
      break;
    case entslb:
      strokePath(painter, slabPath(e.u.ply), e, style);
      break;
    case entpln:
      paintPolyline(painter, e, style);
      break;
    default:
      break;
  }
}

void paintKnockout(QPainter& painter, entity& e, const PaintStyle& style) {
  QPolygonF area;
  if (e.enttype == enttxt) {
    Point box[4];
    txtbox(&e, box);
    for (const Point& p : box) area << toQt(p);
  } else {
    Point lo{}, hi{};
    ent_extent(&e, &lo, &hi);
    area << QPointF(lo.x, lo.y) << QPointF(hi.x, lo.y) << QPointF(hi.x, hi.y)
         << QPointF(lo.x, hi.y);
  }
  QPainterPath path;
  path.addPolygon(area);
  path.closeSubpath();
  painter.fillPath(path, style.background);
}

}  // namespace arvena::wb::files
