// Making a space's label: text lines from the line patterns or a copy of the label symbol, the
// knockout box, and the automatic placement inside the outline.
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/labels/label_attributes.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/label_line.h"
#include "macro/labels/label_style.h"
#include "macro/labels/label_symbol.h"
#include "macro/labels/space_label.h"
#include "macro/labels/tags/label_patterns.h"
#include "macro/model/label_layer_option.h"

namespace arvena::labels {

namespace {

// What one label build has made so far.
struct LabelBuild {
  int count = 0;  // label entities made, each numbered in turn
  // Covers the kept label entities. The knockout box and the midpoint used for placement are both
  // worked out from it.
  Extent extent;
  entity first{};  // the first entity made: its group is the label's group
};

// Call it after count has been raised and the entity is known to be kept. A count that was rolled
// back to 0 lets the next kept entity become the first.
void noteFirst(LabelBuild& build, const entity& e) {
  if (build.count == 1) build.first = e;
}

// Stacks the pattern lines downward from y = 0 in local coordinates; CreateSpaceLabel moves the
// finished group into the space. An empty pattern makes no entity but still takes up its height,
// because y has moved on before the pattern is tested.
void addTextLines(MacroLocals& l, const model::StandardAtr& rec, LabelBuild& build) {
  std::vector<entity> noPieces;
  double y = 0.0;
  LabelTextStyle style = ReadLabelTextStyle(1);
  for (int n = 1; n <= tags::kLabelLineCount; ++n) {
    const double lineY = y;
    const LabelTextStyle lineStyle = style;
    if (n < tags::kLabelLineCount) {
      style = ReadLabelTextStyle(n + 1);
      // By now style is that of the line below, so the step depends on the next line's size:
      // spacing 0.5 and size 10 put line n + 1 15 units lower.
      y -= (1.0 + LineSpacingBelow(n)) * style.size;
    }
    const std::string pattern = tags::LabelLinePattern(n);
    if (pattern.empty()) continue;
    entity text{};
    host().ent_init(&text, enttxt);
    text.u.txt.pnt = Point{0.0, lineY, 0.0};
    text.u.txt.ang = 0.0;
    text.u.txt.just = just_left;
    ApplyTextStyle(lineStyle, text);
    if (l.Knockout.type == knockout_type::Entity) text.knockout = 1;
    if (l.Knockout.type == knockout_type::EntityWithBorder) text.knockout = 2;
    dcal::assign(text.u.txt.str, pattern);
    ++build.count;
    const Extent line = LayoutLabelLine(l, text, false, noPieces, build.count, rec);
    // A nil address after layout means the line left no entity. Its number is given back, so the
    // next line takes it and the numbering has no gaps.
    if (dcal::isNil(text.addr)) {
      --build.count;
      continue;
    }
    noteFirst(build, text);
    build.extent.add(line);
    if (l.Knockout.enlargeX != 0.0)
      AttachEnlargement(text, l.Knockout.enlargeX, l.Knockout.enlargeY);
  }
}

// False means only that no symbol could be read; true may still come with no entity copied. The
// caller therefore goes by build.count.
bool addSymbolEntities(MacroLocals& l, const model::StandardAtr& rec, LabelBuild& build) {
  lgl_addr symbol{};
  if (!ReadLabelSymbol(symbol)) return false;
  const std::string tag = dcal::str(rec.tag);
  const lgl_addr layer = host().getlyrcurr();
  std::vector<entity> noPieces;
  mode_type mode{};
  host().mode_init(&mode);
  host().mode_1lyr(&mode, symbol);
  std::vector<entity> parts;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    if (host().ent_get(&e, a)) parts.push_back(e);
  }
  // The symbol is read to its end before anything is added, so the scan never runs while the
  // drawing is changing.
  for (entity e : parts) {
    // Moves the copy from the symbol's layer to the current one, which CreateSpaceLabel has set to
    // the label layer.
    e.lyr = layer;
    ++build.count;
    // Text from the symbol is laid out by the same routine as the pattern lines; other entities
    // are copied as they are and get their link tag here.
    if (e.enttype == enttxt) {
      const Extent line = LayoutLabelLine(l, e, false, noPieces, build.count, rec);
      if (dcal::isNil(e.addr)) {
        --build.count;
        continue;
      }
      build.extent.add(line);
    } else {
      e.addr = dcal::nilAddr();
      if (!host().ent_add(&e)) {
        --build.count;
        continue;
      }
      AttachLinkTag(e, tag, build.count);
      build.extent.add(EntityExtent(e));
    }
    noteFirst(build, e);
  }
  return true;
}

// The closed polyline around the label, grown by the margin, that knocks out what lies behind.
void addKnockoutBox(MacroLocals& l, const model::StandardAtr& rec, const LabelBuild& build) {
  // An extent from (0, 0) to (100, 40) with margin 5 gives a box from (-5, -5) to (105, 45).
  const double m = l.Knockout.margin;
  const Extent& x = build.extent;
  entity box{};
  host().ent_init(&box, entpln);
  const Point corners[4] = {
      Point{x.lo.x - m, x.lo.y - m, x.lo.z}, Point{x.hi.x + m, x.lo.y - m, x.lo.z},
      Point{x.hi.x + m, x.hi.y + m, x.lo.z}, Point{x.lo.x - m, x.hi.y + m, x.lo.z}};
  for (const Point& c : corners) {
    pvrec v{};
    host().polyvert_init(&v);
    v.pnt = c;
    host().polyvert_add(&v, &box.u.pln.frstvert, &box.u.pln.lastvert);
  }
  box.u.pln.closed = 1;
  box.color = l.Knockout.colour;
  // The caller lets only the two box types in, so 2 here stands for BoxWithBorder.
  box.knockout = l.Knockout.type == knockout_type::Box ? 1 : 2;
  if (!host().ent_add(&box)) return;
  AttachBoxTag(box, dcal::str(rec.tag), BoxMargins{m, m, m, m});
  // The rest of the label is found through the box's own group, so this must run before
  // CreateSpaceLabel closes the group. The box was added last; the other entities are relinked
  // relative to it, and the box itself is skipped.
  mode_type group{};
  host().mode_init(&group);
  host().mode_group(&group, &box);
  for (lgl_addr a = host().ent_first(&group); !dcal::isNil(a); a = host().ent_next(a, &group)) {
    if (dcal::sameAddr(a, box.addr)) continue;
    entity e{};
    if (host().ent_get(&e, a)) host().ent_relink(&e, box.addr);
  }
}

}  // namespace

// Returns the number of label entities, not counting the knockout box; 0 means that no label was
// made.
int CreateSpaceLabel(MacroLocals& l, const model::StandardAtr& rec) {
  // The two stopgroup calls fence the label into a group of its own. The knockout box and
  // l.LabelDrag both rely on that group to reach the whole label and nothing else.
  host().stopgroup();
  const lgl_addr previous = host().getlyrcurr();
  host().lyr_set(model::LabelLayerFor(l.LabelLayer));
  LabelBuild build;
  if (l.LabelFromSymbol) {
    addSymbolEntities(l, rec, build);
  } else {
    addTextLines(l, rec, build);
    if (build.count > 0 &&
        (l.Knockout.type == knockout_type::Box || l.Knockout.type == knockout_type::BoxWithBorder))
      addKnockoutBox(l, rec, build);
  }
  host().stopgroup();
  host().lyr_set(previous);

  // Reset before the test for an empty label, so a failed build does not leave the previous label
  // as the one to be dragged.
  l.LabelTurned = false;
  l.TurnAfterPlace = false;
  l.LabelDrag = mode_type{};  // scans nothing until there is a label
  if (build.count == 0) return 0;
  host().mode_init(&l.LabelDrag);
  host().mode_group(&l.LabelDrag, &build.first);
  entity space{};
  // The space is read again by its address and must still be a polyline. Otherwise the label stays
  // where it was built and l.LabelPnt is left unchanged.
  if (l.Ent.enttype == entpln && host().ent_get(&space, l.Ent.addr) && space.enttype == entpln) {
    Point mid{};
    host().meanpnt(&build.extent.lo, &build.extent.hi, &mid);
    // Placement turns and drags the label about where it now stands.
    l.LabelPnt = MoveLabelGroup(l, mid, OutlineCentroid(space), l.AutoPlace);
  }
  return build.count;
}

}  // namespace arvena::labels
