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

  // Paints the drawing afresh at the next paint (after the plug-in's call, which may have changed
  // what is drawn in ways the drawing's edit count does not tell, such as the text settings).
  void redrawDrawing();

  // The step the zoom keys and one wheel notch take, and the share of the canvas a pan key moves.
  static constexpr double kZoomStep = 1.25;
  static constexpr double kPanShare = 0.25;

 signals:
  void pointPicked(const Point& at);
  void cursorMoved(QPointF drawing);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refreshPicture();
  void paintArea(QPainter& painter, const QRectF& area) const;
  void paintFeedback(QPainter& painter) const;
  void paintDraggedSelection(QPainter& painter, const QTransform& move) const;
  void publishView();

  const WorkbenchHost& host_;
  QPointF centre_{0, 0};
  double unitsPerPixel_ = 16.0;
  std::optional<QPointF> cursor_;       // in pixels, while over the canvas
  std::optional<QPointF> panningFrom_;  // in pixels, while the middle button is down
  bool extentsPending_ = true;          // the first showing fits the drawing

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
