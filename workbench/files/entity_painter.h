// Paints single entities of the drawing onto a Qt painter. The painter's transform maps drawing
// coordinates (y upwards) to its device; pens are cosmetic, so line weights stay in device units
// at every zoom. Colours come from the host palette (DCADRGBtoRGB).
#pragma once

#include <QColor>
#include <QPainter>

#include "contract/dcal.h"
#include "workbench/files/shape_paths.h"

namespace arvena::wb::files {

struct PaintStyle {
  QColor background = Qt::white;
  double thinLine = 1.0;    // device width of line weight 0 and 1
  double weightStep = 0.5;  // device width added by each further weight step
};

// The colour a host colour is drawn in: the palette's or the RGB colour, except that a colour too
// close to the background to be seen (white on white, black on black) is drawn in the contrasting
// one, as CAD programs do when the background changes.
QColor displayColour(int32_t hostColour, const PaintStyle& style);

// The device width of a line weight (0 and 1 thinnest, up to 9).
double lineWidth(int32_t weight, const PaintStyle& style);

// Paints one entity. Symbols are painted by the caller, which knows their definitions.
void paintEntity(QPainter& painter, const entity& e, const PaintStyle& style);

// Paints a polyline from the given vertex chain instead of reading the chain from the drawing
// (a display-list image keeps its own copy of the vertices).
void paintPolylineChain(QPainter& painter, const entity& e, const VertexChain& chain,
                        const PaintStyle& style);

// Paints the entity's outline over it in the given colour, a little wider than its own line:
// lines, arcs and outlines only, so that a filled area is not filled twice.
void paintHighlight(QPainter& painter, const entity& e, const QColor& colour,
                    const PaintStyle& style);

// Clears the area a knock-out entity keeps free: the text's box for texts, the entity's extents
// for everything else.
void paintKnockout(QPainter& painter, entity& e, const PaintStyle& style);

}  // namespace arvena::wb::files
