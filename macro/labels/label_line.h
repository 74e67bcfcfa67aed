// One text line of a label: its pattern expanded for the space, each inch fraction in it stacked as
// separate pieces, the line aligned on its insertion point and its layout record written.
#pragma once

#include <vector>

#include "contract/dcal.h"
#include "macro/host/macro_locals.h"
#include "macro/labels/label_geometry.h"
#include "macro/record/space_record.h"

namespace arvena::labels {

// Lays out label line k of the space whose polyline is in l.Ent (l must be the current block:
// the pattern's user fields are read from it).
//
// A new line (update false) is a text entity not yet in the drawing holding the line's pattern
// at its insertion point; it is added with its layout record and the link tag k. An existing line
// (update true) is laid out again from its layout record: turned back to angle 0, its pattern and
// size restored, laid out and turned again; a line without a record is left alone and gives an
// empty extent. The pieces of every fraction of the line, left to right, are taken in order from
// the front of oldPieces before new ones are made; the pieces left in oldPieces are the caller's
// to delete. The line's pieces as they now stand go to linePieces when it is given.
//
// The result is the extent of the line's entities in the drawing.
Extent LayoutLabelLine(MacroLocals& l, entity& text, bool update, std::vector<entity>& oldPieces,
                       int k, const model::StandardAtr& rec,
                       std::vector<entity>* linePieces = nullptr);

}  // namespace arvena::labels
