#include "workbench/files/render.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

#include "contract/short_string.hpp"
#include "fileio/atomic_write.h"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

namespace arvena::wb::files {

namespace {

// Symbols placed inside symbols are followed this deep; a definition that (through a damaged file)
// contains itself stops there.
constexpr int kMaxSymbolDepth = 8;

// The largest device side rendered, in pixels or points.
constexpr int kMaxDeviceSide = 16384;

// Addresses of the layers that are on, in the drawing's layer order.
std::vector<lgl_addr> layersOn() {
  std::vector<lgl_addr> on;
  for (lgl_addr a = lyr_first(); !dcal::isNil(a); a = lyr_next(a)) {
    layer l{};
    if (lyr_get(a, &l) && l.on) on.push_back(a);
  }
  return on;
}

// Calls f for every entity on the given layer, in the drawing's order.
template <typename F>
void forEachOnLayer(lgl_addr lyr, F&& f) {
  mode_type mode{};
  mode_init(&mode);
  mode_1lyr(&mode, lyr);
  for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
    entity e{};
    if (ent_get(&e, a)) f(e);
  }
}

// Where a symbol instance puts its definition: turned and scaled about the definition's origin,
// which lands on the insertion point.
QTransform symbolPlacement(const ent_symbol& s) {
  QTransform t;
  t.translate(s.inspt.x, s.inspt.y);
  t.rotateRadians(s.ang);
  t.scale(s.xscale, s.yscale);
  return t;
}

void paintEntities(QPainter& painter, const std::vector<entity>& entities, const PaintStyle& style,
                   int depth);

// A symbol's definition is kept on a layer of its own that the symbol address names.
void paintSymbol(QPainter& painter, const entity& e, const PaintStyle& style, int depth) {
  if (depth >= kMaxSymbolDepth) return;
  std::vector<entity> definition;
  forEachOnLayer(e.u.sym.symaddr, [&](const entity& d) { definition.push_back(d); });
  if (definition.empty()) return;
  const QTransform outer = painter.transform();
  painter.setTransform(symbolPlacement(e.u.sym) * outer);
  paintEntities(painter, definition, style, depth + 1);
  painter.setTransform(outer);
}

void paintOne(QPainter& painter, const entity& e, const PaintStyle& style, int depth) {
  if (e.enttype == entsym) {
    paintSymbol(painter, e, style, depth);
  } else {
    paintEntity(painter, e, style);
  }
}

void paintEntities(QPainter& painter, const std::vector<entity>& entities, const PaintStyle& style,
                   int depth) {
  for (const entity& e : entities) {
    if (e.knockout == knock_none) paintOne(painter, e, style, depth);
  }
  for (const entity& e : entities) {
    if (e.knockout == knock_none) continue;
    entity copy = e;
    paintKnockout(painter, copy, style);
    paintOne(painter, e, style, depth);
  }
}

std::string lowerExtension(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
}

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

void paintPage(QPainter& painter, const QSizeF& device, const DrawingArea& area,
               const PaintStyle& style) {
  painter.fillRect(QRectF(QPointF(0, 0), device), style.background);
  painter.setRenderHint(QPainter::Antialiasing, true);
  paintDrawing(painter, fitView(area, device), style);
}

// The image formats are produced in memory and written through the atomic writer, so that a
// failed write never leaves a cut-short file in place of the old one.
bool svgBytes(QByteArray& bytes, int width, int height, const DrawingArea& area,
              const PaintStyle& style) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  svg.setTitle(QStringLiteral("Drawing"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  paintPage(painter, QSizeF(width, height), area, style);
  return painter.end();
}

bool pdfBytes(QByteArray& bytes, int width, int height, const DrawingArea& area,
              const PaintStyle& style) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setResolution(72);
  pdf.setTitle(QStringLiteral("Drawing"));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  paintPage(painter, QSizeF(pdf.width(), pdf.height()), area, style);
  return painter.end();
}

bool pngBytes(QByteArray& bytes, const QImage& image) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG");
}

}  // namespace

std::optional<DrawingArea> visibleExtents() {
  std::optional<DrawingArea> box;
  for (const lgl_addr lyr : layersOn()) {
    forEachOnLayer(lyr, [&](const entity& found) {
      entity e = found;
      Point lo{}, hi{};
      ent_extent(&e, &lo, &hi);
      if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) ||
          !std::isfinite(hi.y) || lo.x > hi.x || lo.y > hi.y) {
        return;
      }
      if (!box) {
        box = DrawingArea{lo.x, lo.y, hi.x, hi.y};
      } else {
        box->xmin = std::min(box->xmin, lo.x);
        box->ymin = std::min(box->ymin, lo.y);
        box->xmax = std::max(box->xmax, hi.x);
        box->ymax = std::max(box->ymax, hi.y);
      }
    });
  }
  return box;
}

DrawingArea shownArea(const RenderOptions& options) {
  // An empty drawing shows ten feet square round the origin.
  DrawingArea a = options.window ? *options.window
                                 : visibleExtents().value_or(DrawingArea{-1920, -1920, 1920, 1920});
  if (a.xmin > a.xmax) std::swap(a.xmin, a.xmax);
  if (a.ymin > a.ymax) std::swap(a.ymin, a.ymax);
  // A single point, or one straight line along an axis, still gets an area to show: an inch round
  // it across the side it lacks.
  if (!(a.xmax - a.xmin > 0)) {
    a.xmin -= 32;
    a.xmax += 32;
  }
  if (!(a.ymax - a.ymin > 0)) {
    a.ymin -= 32;
    a.ymax += 32;
  }
  const double grow = std::max(a.xmax - a.xmin, a.ymax - a.ymin) * std::max(0.0, options.margin);
  return {a.xmin - grow, a.ymin - grow, a.xmax + grow, a.ymax + grow};
}

int fittedHeight(const DrawingArea& area, int width) {
  const double w = area.xmax - area.xmin;
  const double h = area.ymax - area.ymin;
  if (!(w > 0) || !(h > 0)) return std::max(1, width);
  const double height = std::round(width * h / w);
  return static_cast<int>(std::clamp(height, 1.0, static_cast<double>(kMaxDeviceSide)));
}

QTransform fitView(const DrawingArea& area, const QSizeF& device) {
  const double w = std::max(area.xmax - area.xmin, 1e-9);
  const double h = std::max(area.ymax - area.ymin, 1e-9);
  const double scale = std::min(device.width() / w, device.height() / h);
  const double cx = (area.xmin + area.xmax) / 2;
  const double cy = (area.ymin + area.ymax) / 2;
  // x' = s·x + (W/2 − s·cx), y' = −s·y + (H/2 + s·cy): the drawing's y axis points up the device.
  return QTransform(scale, 0, 0, -scale, device.width() / 2 - scale * cx,
                    device.height() / 2 + scale * cy);
}

void paintDrawing(QPainter& painter, const QTransform& view, const PaintStyle& style,
                  const ScreenOptions& screen) {
  const QTransform before = painter.transform();
  painter.setTransform(view);
  const DisplayModel& display = document().display();
  const std::vector<lgl_addr> layers = layersOn();
  // The entities to paint, layer by layer in the drawing's order.
  std::vector<std::vector<entity>> byLayer(layers.size());
  const auto layerIndex = [&layers](lgl_addr lyr) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < layers.size(); ++i)
      if (dcal::sameAddr(layers[i], lyr)) return i;
    return std::nullopt;
  };
  const auto keep = [&](const entity& e, std::size_t layer) {
    if (!screen.displayModel || !display.isErased(entityId(e.addr))) byLayer[layer].push_back(e);
  };
  if (screen.visible) {
    // Only what meets the area, found through the spatial index; a scan of the layer would
    // read every entity of the drawing for each frame.
    const DrawingArea& v = *screen.visible;
    for (const Id id : document().entitiesMeeting(PlanBox{v.xmin, v.ymin, v.xmax, v.ymax})) {
      entity e{};
      if (!ent_get(&e, entityAddr(id))) continue;
      if (const auto i = layerIndex(e.lyr)) keep(e, *i);
    }
  } else {
    for (std::size_t i = 0; i < layers.size(); ++i)
      forEachOnLayer(layers[i], [&](const entity& e) { keep(e, i); });
  }
  for (const auto& entities : byLayer) paintEntities(painter, entities, style, 0);
  if (screen.displayModel) {
    for (const DisplayItem& item : display.items()) {
      if (item.ent.enttype == entpln) {
        paintPolylineChain(painter, item.ent, item.vertices, style);
      } else {
        paintOne(painter, item.ent, style, 0);
      }
    }
    for (const Id id : display.highlighted()) {
      entity e{};
      if (ent_get(&e, entityAddr(id)) && !display.isErased(id) && lyr_ison(e.lyr))
        paintHighlight(painter, e, screen.highlight, style);
    }
  }
  painter.setTransform(before);
}

PaintStyle styleFor(Background background) {
  PaintStyle style;
  style.background = background == Background::black ? QColor(Qt::black) : QColor(Qt::white);
  return style;
}

QImage renderImage(const RenderOptions& options) {
  const DrawingArea area = shownArea(options);
  const int width = std::clamp(options.width, 1, kMaxDeviceSide);
  const int height = fittedHeight(area, width);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;  // no memory for an image that large
  QPainter painter(&image);
  paintPage(painter, QSizeF(width, height), area, styleFor(options.background));
  painter.end();
  return image;
}

bool renderableFormat(const std::string& path, std::string* error) {
  const std::string ext = lowerExtension(path);
  if (ext == "png" || ext == "svg" || ext == "pdf") return true;
  return fail(error,
              "unknown image format \"" + ext + "\" of " + path + " (use .png, .svg or .pdf)");
}

bool renderToFile(const std::string& path, const RenderOptions& options, std::string* error) {
  if (!renderableFormat(path, error)) return false;
  const std::string ext = lowerExtension(path);
  if (options.width < 1 || options.width > kMaxDeviceSide) {
    return fail(error, "the width must lie between 1 and " + std::to_string(kMaxDeviceSide));
  }
  const DrawingArea area = shownArea(options);
  const int height = fittedHeight(area, options.width);
  const PaintStyle style = styleFor(options.background);
  QByteArray bytes;
  bool made = false;
  if (ext == "svg") {
    made = svgBytes(bytes, options.width, height, area, style);
  } else if (ext == "pdf") {
    made = pdfBytes(bytes, options.width, height, area, style);
  } else {
    const QImage image = renderImage(options);
    if (image.isNull()) {
      return fail(error, "no memory for an image of " + std::to_string(options.width) + " by " +
                             std::to_string(height) + " pixels");
    }
    made = pngBytes(bytes, image);
  }
  if (!made) return fail(error, "cannot make the " + ext + " image for " + path);
  return fileio::writeFileAtomically(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

}  // namespace arvena::wb::files
