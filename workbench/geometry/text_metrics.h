// Deterministic text metrics: the box a text entity occupies in the drawing.
//
// Every character advances the pen by a fixed width taken from textAdvance (in units of the text
// height, see the table in text_metrics.cpp): digits 0.6, capitals mostly 0.6 to 0.8, lower case
// mostly 0.5 to 0.55, narrow characters such as "i", "l", "." and "'" 0.2 to 0.3, the blank 0.5.
// Text is UTF-8; every character outside printable ASCII (accented letters, symbols) advances 0.6,
// control characters advance 0. The box of a text with height h = size, aspect k and the sum of
// advances W is, in the text's own frame (u along the baseline, v upwards):
//
//   width w = W · h · k, height h, the baseline at v = 0, nothing below the baseline.
//
// A slant s leans the box: a point (u, v) is drawn at (u + v · tan s, v), so the upper side moves
// along the baseline by h · tan s. The justification point of the (leaned) box is at u = 0, w/2 or
// w for left, centre and right, and at v = 0 for just_left, just_center and just_right, v = h/2 for
// the just_mid_* codes; that point is the insertion point. Finally the box turns by the text
// angle about the insertion point.
//
// A text with line breaks ("\n") is laid out as several lines, one below the other at a pitch of
// 5/3 of the text height (the usual line spacing of CAD programs' multi-line text). Each line is
// placed as a one-line text of its own with the same height, angle, slant and column (left, centre
// or right): the first line's baseline passes through the insertion point for just_left,
// just_center and just_right; for the just_mid_* codes the insertion point is the middle of the
// whole block, from the last line's baseline to the first line's top. The box of such a text is
// the smallest box in the text's frame that holds every line's box.
//
// The corners are returned as lower-left, lower-right, upper-right, upper-left of the text as
// drawn (so corner 0 to corner 1 runs along the baseline in the text's direction), all at the
// insertion point's z. A renderer that draws each character's glyph scaled into its advance cell
// of this box draws exactly what the plug-in measures.
#pragma once

#include <string_view>
#include <vector>

#include "contract/dcal.h"

namespace arvena::wb::geometry {

// Advance of one Unicode code point, in units of the text height at aspect 1.
double textAdvance(char32_t c);

// Sum of the advances of the UTF-8 text's characters (invalid bytes count as one character each).
double textAdvanceSum(std::string_view utf8);

// The four corners of the text's box, as described above.
void textBox(const ent_text& t, Point corners[4]);

// Distance between the baselines of two lines of a text, in text heights.
constexpr double kLinePitch = 5.0 / 3.0;

// The lines of a text with line breaks, each as a one-line text placed as described above; a
// text without line breaks is its own single line.
std::vector<ent_text> textLines(const ent_text& t);

}  // namespace arvena::wb::geometry
