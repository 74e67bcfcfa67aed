/*
 * Shows the open drawing in a widget and turns mouse and key events into picked points, pans and
 * zooms. View changes pass through setView, which limits the scale and publishes the view to the
 * document. Painting has two layers: a cached picture of the entities, renewed only when the view,
 * size or drawing changes, and feedback drawn afresh over it from the menu state and the polyline
 * draft. Cursor positions go through the snap search first, so the marker, the rubber bands and
 * the picked point follow the same rules.
 */
#include "workbench/desktop/drawing_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/desktop/workbench_host.h"
#include "workbench/drawing/document.h"
#include "workbench/files/entity_painter.h"
#include "workbench/session/menu_state.h"

namespace arvena::wb::desktop {

namespace {

using session::DragKind;
using session::menuState;

// Views closer or farther than this lose precision or show nothing useful.
constexpr double kFinestUnitsPerPixel = 1e-6;
constexpr double kCoarsestUnitsPerPixel = 1e9;
// Pixels round a painted area whose entities are painted too: wide pens and glyphs reach a little
// beyond the extents they are found by.
constexpr int kAreaMargin = 8;
// Size of the cross at the reference point, and of the dots of the polyline being entered.
constexpr double kCrossPixels = 6;
constexpr double kVertexPixels = 3;
// The snap marker's half size, and the finest grid drawn (coarser multiples are drawn below it).
constexpr double kMarkerPixels = 6;
constexpr double kFinestGridPixels = 8;
const QColor kSnapColour(230, 120, 0);
const QColor kGridColour(150, 150, 150);

// Drops z: the canvas works in the plane.
QPointF qt(const Point& p) {
  return {p.x, p.y};
}

// A cosmetic pen keeps its width in pixels whatever transform the painter has.
QPen screenPen(const QColor& colour) {
  QPen pen(colour, 1.0);
  pen.setCosmetic(true);
  return pen;
}

// Built on first use and then shared, so entities, background and feedback colours come from the
// same style.
const files::PaintStyle& canvasStyle() {
  static const files::PaintStyle style = files::styleFor(files::Background::white);
  return style;
}

// Colours of zero or less mean that none was given and fall back to the canvas's own blue, as for
// the drags that are started with colour 0.
QColor feedbackColour(std::int32_t hostColour) {
  return hostColour > 0 ? files::displayColour(hostColour, canvasStyle()) : QColor(0, 120, 215);
}

}  // namespace

DrawingCanvas::DrawingCanvas(const WorkbenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName("canvas");
  // Without tracking, Qt sends move events only while a button is held, and the snap marker could
  // not follow a free cursor.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the widget before painting, so paintEvent must cover all of it; the cached
  // picture does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
  setCursor(Qt::CrossCursor);
}

// A view with a value that is not finite is ignored and the old one stays. Accepting a view also
// ends the wait for the first zoom to extents, so a later resize keeps what the user chose.
void DrawingCanvas::setView(QPointF centre, double unitsPerPixel) {
  if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !std::isfinite(unitsPerPixel))
    return;
  centre_ = centre;
  unitsPerPixel_ = std::clamp(unitsPerPixel, kFinestUnitsPerPixel, kCoarsestUnitsPerPixel);
  extentsPending_ = false;
  publishView();
  update();
}

void DrawingCanvas::setSnapSettings(const SnapSettings& settings) {
  snap_ = settings;
  // Snaps again at the last cursor position, so that the marker matches the new settings before
  // the mouse moves.
  if (cursor_) followCursor(*cursor_, Qt::NoModifier);
  update();
}

// Turns snapping off for one pick; the next left press uses the flag and clears it.
void DrawingCanvas::skipSnapOnce() {
  skipSnap_ = true;
  if (cursor_) followCursor(*cursor_, Qt::NoModifier);
  update();
}

// The point that ortho and other relative snaps start from. An explicit rubber line goes before
// the last point of the draft, and that goes before the end of an existing chain. With none of
// these there is no start point.
std::optional<Point> DrawingCanvas::lineStart() const {
  if (const auto& from = menuState().feedback.rubberLineFrom) return from;
  if (!host_.polylineDraft().empty()) return host_.polylineDraft().back().at;
  // A polyline input that goes on from a chain: its last vertex.
  const session::PendingRequest& p = menuState().pending;
  if (p.kind == session::RequestKind::Polyline && p.first && p.last && !dcal::isNil(*p.last)) {
    pvrec v{};
    if (polyvert_get(&v, *p.last, *p.first)) return v.pnt;
  }
  return std::nullopt;
}

// The aperture is set in pixels and searched in drawing units: 10 pixels at 0.25 units per pixel
// reach 2.5 units. Shift adds ortho to the settings but does not switch it off.
SnapResult DrawingCanvas::pointAt(QPointF pixel, bool shift) const {
  const QPointF d = toDrawing(pixel);
  const std::optional<Point> from = lineStart();
  return snapPoint(Point{d.x(), d.y(), 0}, snap_.aperturePixels * unitsPerPixel_, snap_, !skipSnap_,
                   snap_.ortho || shift, from);
}

void DrawingCanvas::followCursor(QPointF pixel, Qt::KeyboardModifiers modifiers) {
  cursor_ = pixel;
  const SnapResult r = pointAt(pixel, modifiers.testFlag(Qt::ShiftModifier));
  // With no snap there is no marker to show, yet the cursor point below is still taken from the
  // result.
  shown_ = r.kind == SnapKind::None ? std::nullopt : std::optional<SnapResult>(r);
  cursorPoint_ = qt(r.at);
  emit cursorMoved(r);
}

void DrawingCanvas::beginZoomWindow() {
  zoomWindow_ = true;
  zoomCorner_.reset();
  update();
}

// Fits the window whole by taking the larger of the two scales. A window of 200 by 50 units on 800
// by 400 pixels needs 0.25 and 0.125 units per pixel, so 0.25 is used. The lower limits keep a
// window without width or height from giving a scale of 0.
void DrawingCanvas::zoomTo(QPointF a, QPointF b) {
  const double w = std::max(std::abs(b.x() - a.x()), 1e-9);
  const double h = std::max(std::abs(b.y() - a.y()), 1e-9);
  const double upp = std::max(w / std::max(1, width()), h / std::max(1, height()));
  setView((a + b) / 2, upp);
}

void DrawingCanvas::publishView() {
  // The plug-in's pick radius and aperture are in pixels of this view (pixsize).
  document().setView(View{Point{centre_.x(), centre_.y(), 0}, unitsPerPixel_});
}

// Scales, flips y and puts the view's centre in the middle of the widget. With centre (10, 20),
// 0.5 units per pixel and 800 by 600 pixels, x becomes 2x + 380 and y becomes 340 - 2y, so (10,
// 20) lands on (400, 300).
QTransform DrawingCanvas::viewTransform() const {
  const double s = 1.0 / unitsPerPixel_;
  return QTransform(s, 0, 0, -s, width() / 2.0 - s * centre_.x(), height() / 2.0 + s * centre_.y());
}

QPointF DrawingCanvas::toDrawing(QPointF pixel) const {
  return viewTransform().inverted().map(pixel);
}

QPointF DrawingCanvas::toPixel(QPointF drawing) const {
  return viewTransform().map(drawing);
}

files::DrawingArea DrawingCanvas::shownArea() const {
  // The lower left pixel gives the minimum corner, because y runs down the screen and up the
  // drawing.
  const QPointF a = toDrawing(QPointF(0, height()));
  const QPointF b = toDrawing(QPointF(width(), 0));
  return {a.x(), a.y(), b.x(), b.y()};
}

void DrawingCanvas::zoomAbout(double factor, QPointF pixel) {
  // Written as a negation so that NaN is refused as well as zero and negative factors.
  if (!(factor > 0)) return;
  const QPointF fixed = toDrawing(pixel);
  // Limited here already, not just in setView: the centre must be worked out with the scale that
  // will really apply, or the point under the cursor would drift at the zoom limits.
  const double upp =
      std::clamp(unitsPerPixel_ / factor, kFinestUnitsPerPixel, kCoarsestUnitsPerPixel);
  // The fixed point stays under the pixel: centre = fixed - (pixel - middle) * upp, y flipped.
  const QPointF offset = pixel - QPointF(width() / 2.0, height() / 2.0);
  setView(QPointF(fixed.x() - offset.x() * upp, fixed.y() + offset.y() * upp), upp);
}

void DrawingCanvas::panBy(QPointF pixels) {
  setView(
      QPointF(centre_.x() - pixels.x() * unitsPerPixel_, centre_.y() + pixels.y() * unitsPerPixel_),
      unitsPerPixel_);
}

void DrawingCanvas::zoomExtents() {
  const files::DrawingArea area = files::shownArea(files::RenderOptions{});
  // An empty or flat extent still gets a small size, so the scale stays above 0.
  const double w = std::max(area.xmax - area.xmin, 1e-9);
  const double h = std::max(area.ymax - area.ymin, 1e-9);
  const double upp = std::max(w / std::max(1, width()), h / std::max(1, height()));
  setView(QPointF((area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2), upp);
}

void DrawingCanvas::resizeEvent(QResizeEvent*) {
  // While the first fit is pending, each resize fits the drawing to the size now known; setView
  // then clears the flag.
  if (extentsPending_) {
    zoomExtents();
  } else {
    publishView();
  }
}

// Discards the cached picture, so the next paint renews it even if neither the edit count nor the
// display revision has changed.
void DrawingCanvas::redrawDrawing() {
  picture_.valid = false;
  update();
}

// Paints inside `area` only, but looks for entities in a slightly larger one, so that a wide line
// lying just outside still shows its edge and strips join without gaps.
void DrawingCanvas::paintArea(QPainter& painter, const QRectF& area) const {
  painter.save();
  painter.setClipRect(area);
  const QRectF reach = area.adjusted(-kAreaMargin, -kAreaMargin, kAreaMargin, kAreaMargin);
  const QPointF a = toDrawing(reach.bottomLeft());
  const QPointF b = toDrawing(reach.topRight());
  files::ScreenOptions screen;
  screen.visible = files::DrawingArea{a.x(), a.y(), b.x(), b.y()};
  screen.displayModel = true;
  files::paintDrawing(painter, viewTransform(), canvasStyle(), screen);
  painter.restore();
}

// Brings the cached picture up to date in the cheapest way that fits: keep it, shift it and paint
// the uncovered strips, or paint it all again.
void DrawingCanvas::refreshPicture() {
  const std::uint64_t edits = document().editCount();
  const std::uint64_t display = document().display().revision();
  // The picture has the screen's own pixels (more than the widget's on a high-density screen),
  // so that it is as sharp as painting straight onto the widget.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  Picture& p = picture_;
  // The old pixels can be reused only if nothing but the centre differs; another size, scale, edit
  // count or display revision means a full repaint.
  bool shifts = p.valid && p.image.size() == pixels && p.image.devicePixelRatio() == ratio &&
                p.unitsPerPixel == unitsPerPixel_ && p.edits == edits && p.display == display;
  // Where the old picture lies in the new view, in the screen's pixels (the drawing's y runs up
  // the screen).
  const QPointF shift((p.centre.x() - centre_.x()) / unitsPerPixel_ * ratio,
                      (centre_.y() - p.centre.y()) / unitsPerPixel_ * ratio);
  const QPoint whole(static_cast<int>(std::lround(shift.x())),
                     static_cast<int>(std::lround(shift.y())));
  // Only shifts by whole screen pixels are reused, as others would blur the picture. At a ratio of
  // 1.5, a pan of 10 widget pixels is 15 screen pixels and can be shifted, while one of 5 is 7.5
  // and repaints. A shift as large as the picture leaves nothing to reuse.
  shifts = shifts && std::abs(shift.x() - whole.x()) < 1e-6 &&
           std::abs(shift.y() - whole.y()) < 1e-6 && std::abs(whole.x()) < pixels.width() &&
           std::abs(whole.y()) < pixels.height();
  if (shifts && whole.isNull()) return;

  QImage next(pixels, QImage::Format_ARGB32_Premultiplied);
  next.setDevicePixelRatio(ratio);
  next.fill(canvasStyle().background);
  QPainter painter(&next);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (shifts) {
    // `whole` counts screen pixels while the painter works in widget units, hence the division.
    painter.drawImage(QPointF(whole) / ratio, p.image);
    // What came into sight: whole pixels of the screen, painted in the widget's units.
    const QRegion exposed = QRegion(QRect(QPoint(0, 0), pixels)) - QRect(whole, pixels);
    for (const QRect& strip : exposed)
      paintArea(painter, QRectF(QPointF(strip.topLeft()) / ratio, QSizeF(strip.size()) / ratio));
  } else {
    paintArea(painter, QRectF(rect()));
  }
  // The painter must let go of the image before the image is moved into the cache.
  painter.end();
  // The scale, centre and counters are stored with the image, since the next call compares against
  // them.
  p = Picture{std::move(next), centre_, unitsPerPixel_, edits, display, true};
}

// The feedback is never drawn into the cached picture, so moving the cursor does not repaint the
// entities.
void DrawingCanvas::paintEvent(QPaintEvent*) {
  refreshPicture();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), picture_.image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  paintFeedback(painter);
}

void DrawingCanvas::paintDraggedSelection(QPainter& painter, const QTransform& move) const {
  // A copy, because the scan functions take a mode they may change and this method is const.
  mode_type mode = menuState().feedback.dragMode;
  const QTransform before = painter.transform();
  // Qt applies the left factor first: the entity is moved in drawing units and only then mapped to
  // pixels. The other order would take the shift for pixels.
  painter.setTransform(move * viewTransform());
  for (lgl_addr a = ent_first(&mode); !dcal::isNil(a); a = ent_next(a, &mode)) {
    entity e{};
    if (ent_get(&e, a) && e.enttype != entsym) files::paintEntity(painter, e, canvasStyle());
  }
  painter.setTransform(before);
}

void DrawingCanvas::paintFeedback(QPainter& painter) const {
  const session::Feedback& f = menuState().feedback;
  const QTransform view = viewTransform();
  // Rubber bands and drags follow the point the cursor gives: snapped, on the grid, ortho.
  const std::optional<QPointF> cursor =
      cursor_ ? std::optional<QPointF>(cursorPoint_.value_or(toDrawing(*cursor_))) : std::nullopt;
  const QColor ink(0, 120, 215);

  // Drawn first, so that the other feedback lies on top of the grid.
  paintGrid(painter);
  if (zoomWindow_ && zoomCorner_ && cursor) {
    painter.setPen(screenPen(ink));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(view.map(QPolygonF(QRectF(*zoomCorner_, *cursor))));
  }
  if (f.refPoint) {
    const QPointF p = view.map(qt(*f.refPoint));
    painter.setPen(screenPen(ink));
    painter.drawLine(p - QPointF(kCrossPixels, 0), p + QPointF(kCrossPixels, 0));
    painter.drawLine(p - QPointF(0, kCrossPixels), p + QPointF(0, kCrossPixels));
  }
  for (const session::Mark& m : f.marks) {
    const QPointF p = view.map(qt(m.at));
    // A mark is at least 2 pixels wide, even if 0 was asked for.
    const double half = std::max(2, m.pixels) / 2.0;
    painter.setPen(screenPen(feedbackColour(m.color)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(p - QPointF(half, half), p + QPointF(half, half)));
  }
  if (cursor) {
    painter.setPen(screenPen(ink));
    painter.setBrush(Qt::NoBrush);
    if (f.rubberLineFrom) painter.drawLine(view.map(qt(*f.rubberLineFrom)), view.map(*cursor));
    if (f.rubberBoxCorner)
      painter.drawPolygon(view.map(QPolygonF(QRectF(qt(*f.rubberBoxCorner), *cursor))));

    // How far the cursor is from the drag's reference, in drawing units: from (10, 10) to (13, 14)
    // the dragged shape moves by (3, 4).
    const QPointF shift = *cursor - qt(f.dragRef);
    painter.setPen(screenPen(feedbackColour(f.dragColor)));
    switch (f.drag) {
      case DragKind::TwoPoints:
        for (const Point& p : f.dragPoints) painter.drawLine(view.map(qt(p)), view.map(*cursor));
        break;
      case DragKind::Polygon: {
        QPolygonF poly;
        for (const Point& p : f.dragPoints) poly << view.map(qt(p) + shift);
        painter.drawPolyline(poly);
        break;
      }
      case DragKind::MoveBox:
        // The points are missing when dragBoxMov was given a null corner; nothing is drawn then.
        if (f.dragPoints.size() == 2) {
          const QRectF box(qt(f.dragPoints[0]) + shift, qt(f.dragPoints[1]) + shift);
          painter.drawPolygon(view.map(QPolygonF(box.normalized())));
        }
        break;
      case DragKind::MoveSelection:
        paintDraggedSelection(painter, QTransform::fromTranslate(shift.x(), shift.y()));
        break;
      case DragKind::RotateSelection: {
        const QPointF c = qt(f.dragRef);
        const QPointF d = *cursor - c;
        // Each call acts before those already made, so points are first moved to bring the centre
        // to the origin, then turned, then moved back. A cursor straight to the right of the
        // centre means no turn, and one straight above it a quarter turn anticlockwise.
        QTransform turn;
        turn.translate(c.x(), c.y());
        turn.rotateRadians(std::atan2(d.y(), d.x()));
        turn.translate(-c.x(), -c.y());
        paintDraggedSelection(painter, turn);
        break;
      }
      case DragKind::None:
        break;
    }
  }
  const auto& draft = host_.polylineDraft();
  if (!draft.empty()) {
    QPolygonF line;
    for (const auto& v : draft) line << view.map(qt(v.at));
    // The line runs on to the cursor as a preview of the next segment, while the dots below mark
    // only the points already entered.
    if (cursor) line << view.map(*cursor);
    painter.setPen(screenPen(ink));
    painter.drawPolyline(line);
    painter.setBrush(ink);
    for (const auto& v : draft)
      painter.drawEllipse(view.map(qt(v.at)), kVertexPixels, kVertexPixels);
    painter.setBrush(Qt::NoBrush);
  }
  paintSnapMarker(painter);
}

void DrawingCanvas::paintGrid(QPainter& painter) const {
  // The negated test also refuses a NaN spacing; with zero the loops below would not end.
  if (!snap_.gridShown || !(snap_.gridSpacing > 0)) return;
  double spacing = snap_.gridSpacing;
  // A grid finer than a few pixels would grey the canvas: its multiples are drawn instead.
  while (spacing / unitsPerPixel_ < kFinestGridPixels) spacing *= 2;
  const files::DrawingArea area = shownArea();
  const QTransform view = viewTransform();
  painter.setPen(QPen(kGridColour, 1.5));
  QPolygonF dots;
  // Starts at the first multiple of the spacing in view, so the dots stay fixed to the drawing
  // while panning. With spacing 4 and a left edge at -7, the first column is at -4.
  for (double x = std::ceil(area.xmin / spacing) * spacing; x <= area.xmax; x += spacing)
    for (double y = std::ceil(area.ymin / spacing) * spacing; y <= area.ymax; y += spacing)
      dots << view.map(QPointF(x, y));
  painter.drawPoints(dots);
}

void DrawingCanvas::paintSnapMarker(QPainter& painter) const {
  if (!shown_ || !cursor_) return;
  const QPointF c = toPixel(qt(shown_->at));
  const double m = kMarkerPixels;
  QPen pen(kSnapColour, 2.0);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  switch (shown_->kind) {
    case SnapKind::Endpoint:
      painter.drawRect(QRectF(c - QPointF(m, m), c + QPointF(m, m)));
      break;
    case SnapKind::Midpoint:
      painter.drawPolygon(QPolygonF{c + QPointF(0, -m), c + QPointF(m, m), c + QPointF(-m, m)});
      break;
    case SnapKind::Intersection:
      painter.drawLine(c - QPointF(m, m), c + QPointF(m, m));
      painter.drawLine(c + QPointF(-m, m), c + QPointF(m, -m));
      break;
    case SnapKind::Centre:
      painter.drawEllipse(c, m, m);
      break;
    case SnapKind::Nearest:
      // The corners are listed crosswise, so the outline crosses itself and forms an hourglass.
      painter.drawPolygon(QPolygonF{c + QPointF(-m, -m), c + QPointF(m, -m), c + QPointF(-m, m),
                                    c + QPointF(m, m)});
      break;
    case SnapKind::Grid:
    case SnapKind::Ortho:
      painter.drawLine(c - QPointF(m, 0), c + QPointF(m, 0));
      painter.drawLine(c - QPointF(0, m), c + QPointF(0, m));
      break;
    case SnapKind::None:
      return;
  }
  painter.drawText(c + QPointF(m + 4, -m - 2), snapKindName(shown_->kind));
}

// The middle button starts a pan. The left button sets a corner while a zoom window is being
// drawn, and otherwise reports a picked point.
void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    panningFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const SnapResult r = pointAt(event->position(), event->modifiers().testFlag(Qt::ShiftModifier));
  // Cleared only after pointAt has used it, so that the skip covers this very press.
  skipSnap_ = false;
  if (zoomWindow_) {
    if (!zoomCorner_) {
      zoomCorner_ = qt(r.at);
    } else {
      zoomWindow_ = false;
      // The first corner must be read before it is reset on the next line.
      zoomTo(*zoomCorner_, qt(r.at));
      zoomCorner_.reset();
      emit zoomWindowEnded();
    }
    update();
    return;
  }
  emit pointPicked(r.at);
  // The pick may have given lines a new start, and a skipped snap is over, so the marker is worked
  // out again without waiting for the mouse to move.
  if (cursor_) followCursor(*cursor_, event->modifiers());
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (panningFrom_) {
    panBy(event->position() - *panningFrom_);
    // Moved along with each event, so that each pans only by the distance since the last;
    // otherwise the steps would add up and outrun the cursor.
    panningFrom_ = event->position();
  }
  followCursor(event->position(), event->modifiers());
  update();
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event) {
  // Escape is consumed only while a zoom window is under way; at other times it goes on to the
  // base class.
  if (zoomWindow_ && event->key() == Qt::Key_Escape) {
    zoomWindow_ = false;
    zoomCorner_.reset();
    update();
    emit zoomWindowEnded();
    return;
  }
  // Shift shows the ortho point at once; the key goes on to the window either way.
  if (event->key() == Qt::Key_Shift && cursor_) {
    // The event's modifiers may not yet count the key being pressed, so Shift is added by hand.
    followCursor(*cursor_, event->modifiers() | Qt::ShiftModifier);
    update();
  }
  QWidget::keyPressEvent(event);
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && panningFrom_) {
    panningFrom_.reset();
    setCursor(Qt::CrossCursor);
  }
}

void DrawingCanvas::leaveEvent(QEvent*) {
  // Rubber bands and drags follow the cursor only while it is over the drawing.
  cursor_.reset();
  // Without a cursor point no rubber band or marker is drawn until the mouse comes back.
  cursorPoint_.reset();
  shown_.reset();
  update();
}

void DrawingCanvas::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 per wheel notch: 240 zooms by kZoomStep squared, -120 by its inverse, and finer
  // wheels give fractions of a step.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) zoomAbout(std::pow(kZoomStep, notches), event->position());
  event->accept();
}

}  // namespace arvena::wb::desktop
