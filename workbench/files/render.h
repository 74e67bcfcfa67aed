// Rendering the open drawing: to PNG, SVG and PDF files, to an image in memory, or onto any
// painter with a view transform (the desktop canvas uses the same painting code).
//
// What is drawn: every entity on a layer that is on, in the drawing's order, knock-out entities
// last with the area they keep free cleared first; symbols with their definitions placed, scaled
// and turned. The background is white by default (black on request); colours that would vanish on
// it are drawn in the contrasting one.
#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <optional>
#include <string>

#include "workbench/files/entity_painter.h"

namespace arvena::wb::files {

// An axis-aligned area of the drawing, in drawing units.
struct DrawingArea {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
};

// The extents of everything drawn (entities on layers that are on); none for an empty drawing.
std::optional<DrawingArea> visibleExtents();

enum class Background { white, black };

struct RenderOptions {
  int width = 1600;                   // device width: pixels, SVG user units or PDF points
  std::optional<DrawingArea> window;  // the part of the drawing to show; default: its extents
  double margin = 0.04;               // added on every side, as a share of the larger side
  Background background = Background::white;
};

// The area shown for the options: the window or the extents, grown by the margin on every side.
// An empty drawing shows a small area round the origin.
DrawingArea shownArea(const RenderOptions& options);

// Device height that keeps the area's proportions at the given width (at least 1).
int fittedHeight(const DrawingArea& area, int width);

// Maps drawing coordinates (y upwards) onto a device of the given size (y downwards) so that the
// area fills it, centred, with its proportions kept.
QTransform fitView(const DrawingArea& area, const QSizeF& device);

// What a screen shows beyond the drawing file's contents (the desktop canvas).
struct ScreenOptions {
  // Entities whose extents lie wholly outside this area are not painted.
  std::optional<DrawingArea> visible;
  // The display model (workbench/drawing/display_model.h): entities erased from the screen are
  // left out, display-list images are painted after the drawing, highlighted entities are painted
  // over in the highlight colour.
  bool displayModel = false;
  QColor highlight = QColor(255, 0, 255);
};

// Paints the drawing through the view; the background is not painted. The painter's transform
// is restored afterwards.
void paintDrawing(QPainter& painter, const QTransform& view, const PaintStyle& style,
                  const ScreenOptions& screen = {});

// The style a background choice paints with.
PaintStyle styleFor(Background background);

// The drawing as an image of options.width pixels and the fitted height; a null image when there
// is no memory for one that large.
QImage renderImage(const RenderOptions& options);

// Whether renderToFile can write a file of this name: its extension is .png, .svg or .pdf (any
// case). Otherwise returns false with the reason in *error.
bool renderableFormat(const std::string& path, std::string* error);

// Writes the drawing to a file whose format follows its extension: .png, .svg or .pdf (any case).
// The image is made in memory and written through the atomic writer, so that a failure leaves
// the old file as it was. Returns false with the reason in *error (naming the file) when the
// extension is unknown or the file cannot be written.
bool renderToFile(const std::string& path, const RenderOptions& options, std::string* error);

}  // namespace arvena::wb::files
