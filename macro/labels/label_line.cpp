#include "macro/labels/label_line.h"

#include <string>
#include <string_view>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/labels/label_attributes.h"
#include "macro/labels/tags/space_tags.h"
#include "macro/labels/unit_format.h"

namespace arvena::labels {

namespace {

// Proportions of a stacked fraction, as parts of the line's text size.
constexpr double kFractionSize = 0.6;
constexpr double kNumeratorRise = 0.467;  // along the line box's right side
constexpr double kSlashWidth = 0.4;
constexpr double kDenominatorShift = 0.4174;
constexpr double kDenominatorDrop = 0.223;

char alignLetterOfJustification(std::uint8_t just) {
  if (just == just_center || just == just_mid_center) return 'C';
  if (just == just_right || just == just_mid_right) return 'R';
  return 'L';
}

char alignLetterOfOption(std::uint8_t align) {
  if (align == label_align::Centre) return 'C';
  if (align == label_align::Right) return 'R';
  return 'L';
}

// One stacked fraction of an expanded line: what follows a fraction mark, less leading marks and
// blanks, split at its first "/"; the rest runs up to the next mark.
struct Fraction {
  std::string numerator, denominator, rest;
};

// Splits one mark's text into a fraction; false when it holds no "/" after its first character.
bool splitFraction(std::string_view after, Fraction& f) {
  while (!after.empty() && (after.front() == kFractionMark || after.front() == ' '))
    after.remove_prefix(1);
  const std::size_t slash = after.find('/');
  if (slash == std::string_view::npos || slash == 0) return false;
  f.numerator = std::string(after.substr(0, slash));
  std::string_view tail = after.substr(slash + 1);
  std::size_t digits = 0;
  while (digits < tail.size() && tail[digits] >= '0' && tail[digits] <= '9') ++digits;
  f.denominator = std::string(tail.substr(0, digits));
  f.rest = std::string(tail.substr(digits));
  return true;
}

// Every stacked fraction of an expanded line, in order. The text after each mark up to the next
// one is a fraction with its rest; text after a later mark that holds no fraction joins the rest
// before it, so nothing after the first fraction is lost. A line whose first mark is followed by
// no fraction has none.
std::vector<Fraction> splitFractions(std::string_view expanded) {
  std::vector<Fraction> out;
  std::size_t mark = expanded.find(kFractionMark);
  while (mark != std::string_view::npos) {
    std::size_t next = mark + 1;
    while (next < expanded.size() && expanded[next] == kFractionMark) ++next;
    const std::size_t end = expanded.find(kFractionMark, next);
    const std::string_view part =
        expanded.substr(next, end == std::string_view::npos ? std::string_view::npos : end - next);
    Fraction f;
    if (splitFraction(part, f))
      out.push_back(std::move(f));
    else if (out.empty())
      return out;
    else
      out.back().rest += part;
    mark = end;
  }
  return out;
}

Point along(const Point& a, const Point& b, double t) {
  return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

double boxWidth(entity& e) {
  Point box[4];
  host().txtbox(&e, box);
  return host().distance(&box[0], &box[1]);
}

// Lays the fraction pieces of one line out and adds or rewrites them. Fractions follow one
// another along the baseline: each one's numerator is raised along the right side of the text
// before it (the line's own text for the first, then the previous fraction's rest).
class FractionPieces {
 public:
  FractionPieces(entity& line, std::vector<entity>& old, std::string_view tag, int k, bool update,
                 std::size_t fractions)
      : line_(line), old_(old), tag_(tag), k_(k), update_(update) {
    // pieces are handed out by reference while more are made
    made_.reserve(kPiecesPerFraction * fractions);
  }

  void draw(const std::vector<Fraction>& fractions) {
    Point before[4];
    host().txtbox(&line_, before);
    for (const Fraction& f : fractions) draw(f, before);
  }

  std::vector<entity>& made() { return made_; }

 private:
  static constexpr std::size_t kPiecesPerFraction = 4;

  // Draws one fraction after the text whose box is `before`, and leaves in `before` the box of
  // the text the next fraction follows.
  void draw(const Fraction& f, Point (&before)[4]) {
    const double s = line_.u.txt.size;
    const double baseline = line_.u.txt.pnt.y;
    entity& num =
        piece(f.numerator, kFractionSize * s, along(before[1], before[2], kNumeratorRise));
    double slashX = num.u.txt.pnt.x;
    const double numWidth = boxWidth(num);
    if (numWidth > kSlashWidth * s) slashX += numWidth - kSlashWidth * s;
    const double z = line_.u.txt.pnt.z;
    piece("/", s, Point{slashX, baseline, z});
    entity& den = piece(f.denominator, kFractionSize * s,
                        Point{slashX + kDenominatorShift * s, baseline - kDenominatorDrop * s, z});
    Point denBox[4];
    host().txtbox(&den, denBox);
    if (f.rest.empty()) {
      // Nothing follows: a further fraction stands where a rest would have started.
      const double dx = denBox[1].x - before[1].x;
      for (Point& c : before) c.x += dx;
      return;
    }
    entity& rest = piece(f.rest, s, Point{denBox[1].x, baseline, z});
    host().txtbox(&rest, before);
  }

  entity& piece(const std::string& text, double size, const Point& at) {
    entity p = line_;
    p.u.txt.ang = 0.0;
    p.u.txt.just = just_left;
    p.u.txt.size = size;
    p.u.txt.pnt = at;
    dcal::assign(p.u.txt.str, text);
    if (!old_.empty()) {
      p.addr = old_.front().addr;
      p.lyr = old_.front().lyr;
      old_.erase(old_.begin());
      host().ent_update(&p);
    } else {
      p.addr = dcal::nilAddr();
      if (host().ent_add(&p)) {
        AttachLinkTag(p, tag_, -k_);
        if (update_) host().ent_relink(&p, line_.addr);
      }
    }
    made_.push_back(p);
    return made_.back();
  }

  entity& line_;
  std::vector<entity>& old_;
  std::string_view tag_;
  int k_;
  bool update_;
  std::vector<entity> made_;
};

void moveAndSave(std::vector<entity*>& ents, double dx) {
  for (entity* e : ents) {
    host().ent_move(e, dx, 0, 0);
    host().ent_update(e);
  }
}

}  // namespace

Extent LayoutLabelLine(MacroLocals& l, entity& text, bool update, std::vector<entity>& oldPieces,
                       int k, const model::StandardAtr& rec, std::vector<entity>* linePieces) {
  const std::string tag = dcal::str(rec.tag);
  LineLayout layout;
  double turn = 0.0;
  Point turnCentre{};
  if (update) {
    if (!ReadLineLayout(text, layout)) return {};
    turn = text.u.txt.ang;
    turnCentre = text.u.txt.pnt;
    if (turn != 0.0) host().ent_rotate(&text, &turnCentre, -turn);
    if (text.u.txt.just == just_left) {
      if (layout.align == 'C') text.u.txt.pnt.x += layout.width / 2;
      if (layout.align == 'R') text.u.txt.pnt.x += layout.width;
    }
    dcal::assign(text.u.txt.str, layout.pattern);
    if (layout.sizeValid) text.u.txt.size = layout.size;
  } else {
    layout.align = l.LabelFromSymbol ? alignLetterOfJustification(text.u.txt.just)
                                     : alignLetterOfOption(l.LabelAlign);
    layout.pattern = std::string(dcal::utf8Cut(dcal::view(text.u.txt.str), kLinePatternMax));
    layout.size = text.u.txt.size;
    layout.sizeValid = true;
  }

  str255 pattern = text.u.txt.str;
  const std::string expanded =
      tags::ExpandLabelLine(pattern, 255, rec, true, true, FormatTarget::Labels);
  std::string shown = expanded.substr(0, expanded.find(kFractionMark));
  if (shown.empty()) shown = " ";
  dcal::assign(text.u.txt.str, shown);
  if (update) {
    host().ent_update(&text);
  } else {
    text.addr = dcal::nilAddr();
    if (!host().ent_add(&text)) return {};
    AttachLinkTag(text, tag, k);
  }

  const std::vector<Fraction> fractions = splitFractions(expanded);
  FractionPieces pieces(text, oldPieces, tag, k, update, fractions.size());
  pieces.draw(fractions);

  std::vector<entity*> line{&text};
  for (entity& p : pieces.made()) line.push_back(&p);
  Extent extent;
  for (entity* e : line) extent.add(EntityExtent(*e));
  layout.width = extent.hi.x - extent.lo.x;
  if (text.u.txt.just == just_left && layout.align != 'L') {
    const double dx = layout.align == 'C' ? -layout.width / 2 : -layout.width;
    moveAndSave(line, dx);
    extent.lo.x += dx;
    extent.hi.x += dx;
  }
  WriteLineLayout(text, layout);

  if (turn != 0.0) {
    Extent turned;
    const Point corners[4] = {extent.lo, Point{extent.hi.x, extent.lo.y, extent.lo.z}, extent.hi,
                              Point{extent.lo.x, extent.hi.y, extent.hi.z}};
    for (const Point& c : corners) turned.add(TurnedPoint(c, turnCentre, turn));
    for (entity* e : line) {
      host().ent_rotate(e, &turnCentre, turn);
      host().ent_update(e);
    }
    extent = turned;
  }
  if (linePieces)
    for (std::size_t i = 1; i < line.size(); ++i) linePieces->push_back(*line[i]);
  return extent;
}

}  // namespace arvena::labels
