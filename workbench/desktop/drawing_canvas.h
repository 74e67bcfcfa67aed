// The drawing canvas: the drawing painted through the view (paintDrawing with the display model),
// and over it what the plug-in's pending request shows: reference point, rubber bands, the drag
// of the request, marks and the polyline being entered. Left clicks pick points; the wheel zooms
// about the cursor; the middle button pans.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "contract/dcal.h"
#include "workbench/desktop/snapping.h"
#include "workbench/desktop/window_settings.h"
#include "workbench/files/render.h"

namespace arvena::wb::desktop {

class WorkbenchHost;

class DrawingCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingCanvas(const WorkbenchHost& host, QWidget* parent = nullptr);

  // The view: the drawing point at the middle of the canvas and drawing units per pixel.
  QPointF centre() const { return centre_; }
  double unitsPerPixel() const { return unitsPerPixel_; }
  void setView(QPointF centre, double unitsPerPixel);
  QTransform viewTransform() const;
  QPointF toDrawing(QPointF pixel) const;
  QPointF toPixel(QPointF drawing) const;
  // The part of the drawing the canvas shows.
  files::DrawingArea shownArea() const;

  // Zooms by the factor (above 1 zooms in) keeping the drawing point under the pixel in place.
  void zoomAbout(double factor, QPointF pixel);
  // Moves the drawing by the given pixels on the screen.
  void panBy(QPointF pixels);
  // Shows everything drawn, with a margin.
  void zoomExtents();

  // ---- snapping, ortho and grid ----
  const SnapSettings& snapSettings() const { return snap_; }
  void setSnapSettings(const SnapSettings& settings);
  // The next click gives the cursor's point without an object snap.
  void skipSnapOnce();
  bool snapSkipped() const { return skipSnap_; }
  // The point a click at the pixel gives (with Shift held when `shift`), and what gave it.
  SnapResult pointAt(QPointF pixel, bool shift) const;
  // Where the line the cursor draws starts: the rubber line's start, or the last vertex of the
  // polyline being entered. Ortho holds to it; the status bar measures from it.
  std::optional<Point> lineStart() const;
  // The snap shown at the cursor now (its marker), if any.
  const std::optional<SnapResult>& shownSnap() const { return shown_; }

  // ---- zoom window ----
  // The next two clicks give the corners of the area to show, instead of points.
  void beginZoomWindow();
  bool zoomWindowPending() const { return zoomWindow_; }
  // Shows the area between two drawing points, whole.
  void zoomTo(QPointF a, QPointF b);

  // Paints the drawing afresh at the next paint (after the plug-in's call, which may have changed
  // what is drawn in ways the drawing's edit count does not tell, such as the text settings).
  void redrawDrawing();

  // The step the zoom keys and one wheel notch take, and the share of the canvas a pan key moves.
  static constexpr double kZoomStep = 1.25;
  static constexpr double kPanShare = 0.25;

 signals:
  void pointPicked(const Point& at);
  // The point the cursor gives now (snapped as a click would be), and what gave it.
  void cursorMoved(const SnapResult& at);
  void zoomWindowEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refreshPicture();
  void paintArea(QPainter& painter, const QRectF& area) const;
  void paintFeedback(QPainter& painter) const;
  void paintDraggedSelection(QPainter& painter, const QTransform& move) const;
  void publishView();
  void paintGrid(QPainter& painter) const;
  void paintSnapMarker(QPainter& painter) const;
  void followCursor(QPointF pixel, Qt::KeyboardModifiers modifiers);

  const WorkbenchHost& host_;
  QPointF centre_{0, 0};
  double unitsPerPixel_ = 16.0;
  std::optional<QPointF> cursor_;       // in pixels, while over the canvas
  std::optional<QPointF> panningFrom_;  // in pixels, while the middle button is down
  bool extentsPending_ = true;          // the first showing fits the drawing
  SnapSettings snap_;
  bool skipSnap_ = false;               // the next click takes no object snap
  std::optional<SnapResult> shown_;     // the snap under the cursor, marked
  std::optional<QPointF> cursorPoint_;  // the point the cursor gives now, in drawing units
  bool zoomWindow_ = false;             // the next clicks give a zoom window
  std::optional<QPointF> zoomCorner_;   // its first corner, in drawing units

  // The drawing as painted for a view, kept between frames: a view moved by whole pixels at the
  // same scale shifts it and paints only the strips that come into sight, so panning a large
  // plan costs a copy of the picture and two thin strips per frame.
  struct Picture {
    QImage image;
    QPointF centre;
    double unitsPerPixel = 0;
    std::uint64_t edits = 0;
    std::uint64_t display = 0;
    bool valid = false;
  } picture_;
};

}  // namespace arvena::wb::desktop
