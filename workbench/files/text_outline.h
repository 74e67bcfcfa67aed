// Text drawn exactly into the box the host measures for it. The host gives every character a fixed
// advance cell (see workbench/geometry/text_metrics.h); here each glyph of a real font is scaled so
// that its advance fills its cell and its capital height the text height, and sheared and turned
// with the box. What is drawn therefore covers the same box the plug-in measures with txtbox.
#pragma once

#include <QPainterPath>

#include "contract/dcal.h"

namespace arvena::wb::files {

// The font family that draws every text: the text's own font when the system knows it, else a
// plain sans-serif face.
QString textFamily(const ent_text& text);

// The glyph outlines of the text in drawing coordinates, fitted into the box whose corners (lower
// left, lower right, upper right, upper left, as txtbox returns them) are given. Underlined text
// gets a bar below its baseline. A text with line breaks draws each of its lines into that line's
// own box (geometry::textLines), inside the whole box given. Fill the path with the winding rule.
QPainterPath textOutline(const ent_text& text, const Point box[4]);

}  // namespace arvena::wb::files
