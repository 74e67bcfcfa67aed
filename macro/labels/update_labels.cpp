// Bringing a space's labels up to date after its space was recalculated.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/measure_space.h"
#include "macro/host/host_api.h"
#include "macro/labels/label_attributes.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/label_group.h"
#include "macro/labels/label_line.h"
#include "macro/labels/space_label.h"
#include "macro/spaces/space_family.h"

namespace arvena::labels {

namespace {

// Lies outside the search steps 1 to 3, so it can stand for "no step yet".
constexpr int kNotFound = 9;

// The entities found for one label sequence number.
struct FoundLabels {
  // The search step that supplied the lines of this number; entities from other steps are then
  // refused.
  int StepFound = kNotFound;
  std::vector<entity> Entities;
  // Entities tagged with the negative number; they are deleted once the line has been laid out
  // again.
  std::vector<entity> OldFractionEnts;
  std::vector<entity> NewFractionEnts;
};

// The search for a space's label entities: its group, then its layer, then every layer.
class LabelSearch {
 public:
  LabelSearch(entity& space, const std::string& tag, std::int32_t count, bool wantBox,
              const Point& centroid)
      : space_(space), tag_(tag), count_(count), wantBox_(wantBox), centroid_(centroid) {}

  // Widens the search only while something is still missing. The mode is set up afresh for each
  // pass, because pass() adds the tag filter to it.
  void run() {
    mode_type mode{};
    host().mode_init(&mode);
    host().mode_group(&mode, &space_);
    pass(mode, 1);
    if (complete()) return;
    host().mode_init(&mode);
    host().mode_1lyr(&mode, space_.lyr);
    pass(mode, 2);
    if (complete()) return;
    host().mode_init(&mode);
    host().mode_lyr(&mode, lyr_all);
    pass(mode, 3);
  }

  std::map<std::int32_t, FoundLabels>& found() { return found_; }
  bool haveBox() const { return haveBox_; }
  entity& box() { return box_; }

 private:
  bool complete() const {
    std::int32_t labels = 0;
    // Numbers for which only fractions were found do not count, so the search goes on for their
    // line.
    for (const auto& entry : found_)
      if (!entry.second.Entities.empty()) ++labels;
    return labels >= count_ && (!wantBox_ || haveBox_);
  }

  static bool isSpace(entity& e) {
    attrib a{};
    const str12 name = dcal::make<str12>(model::kSpaceAttributeName);
    return host().atr_entfind(&e, &name, &a);
  }

  void pass(mode_type& mode, int step) {
    const str12 name = dcal::make<str12>(tag_);
    host().mode_atr(&mode, &name);
    for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
      if (dcal::sameAddr(a, space_.addr)) continue;
      entity e{};
      attrib at{};
      if (!host().ent_get(&e, a) || isSpace(e) || !model::FindTagAttribute(e, tag_, at)) continue;
      // An integer tag marks a line or a fraction, while a text tag on a polyline marks the
      // knockout box.
      if (at.atrtype == atr_int)
        offerNumbered(e, at.v.int_val, step);
      else if (at.atrtype == atr_str && e.enttype == entpln && wantBox_)
        offerBox(e, step);
    }
  }

  void offerNumbered(const entity& e, std::int32_t v, int step) {
    // With a count of 3, only 1 to 3 and -1 to -3 are accepted. The lower bound also keeps the
    // negation below from overflowing.
    if (v == 0 || v > count_ || v < -count_) return;
    const std::int32_t k = v > 0 ? v : -v;
    // Several entities may share a number within one step, but a wider step cannot add to a number
    // that already has its line. Fractions alone leave StepFound unset, so a later step can still
    // supply the line.
    const auto at = found_.find(k);
    if (at != found_.end() && at->second.StepFound != kNotFound && at->second.StepFound != step)
      return;
    FoundLabels& f = found_[k];
    if (v > 0) {
      f.Entities.push_back(e);
      f.StepFound = step;
    } else {
      f.OldFractionEnts.push_back(e);
    }
  }

  void offerBox(entity& e, int step) {
    const Point mid = EntityExtent(e).mid();
    const double d = host().distance(&mid, &centroid_);
    // Within a step the box nearest the centroid wins, but a box from an earlier step stays even
    // if a later step finds a nearer one.
    if (haveBox_ && (boxStep_ != step || d >= boxDistance_)) return;
    box_ = e;
    boxStep_ = step;
    boxDistance_ = d;
    haveBox_ = true;
  }

  entity& space_;
  const std::string& tag_;
  std::int32_t count_;
  bool wantBox_;
  Point centroid_;
  std::map<std::int32_t, FoundLabels> found_;
  entity box_{};
  bool haveBox_ = false;
  int boxStep_ = kNotFound;
  double boxDistance_ = 0.0;
};

// Refits the knockout box round the label: its vertices are the label's extent in the frame of
// the box's first side, grown by the margins the box keeps.
void refitBox(entity& box, const attrib& boxTag, std::vector<entity>& label) {
  std::vector<pvrec> verts;
  for (lgl_addr a = box.u.pln.frstvert; !dcal::isNil(a) && verts.size() < 4;) {
    pvrec v{};
    if (!host().polyvert_get(&v, a, box.u.pln.frstvert)) break;
    verts.push_back(v);
    if (v.last) break;
    a = v.next;
  }
  // A box with fewer than four readable vertices, or a label without entities, leaves the box as
  // it is.
  if (verts.size() < 4 || label.empty()) return;
  // Turning the label by minus this angle lines the box's first side up with the x axis, so plain
  // minima and maxima fit a slanted label tightly. The new corners are turned back by the same
  // angle.
  const double a = host().angle(&verts[0].pnt, &verts[1].pnt);
  double toFrame[16];
  double fromFrame[16];
  host().setrotate(toFrame, -a);
  host().setrotate(fromFrame, a);
  Extent framed;
  for (entity& e : label) {
    Point corners[4];
    EntityCorners(e, corners);
    for (const Point& c : corners) {
      Point p{};
      host().xformpt(&c, toFrame, &p);
      framed.add(p);
    }
  }
  const BoxMargins m = ReadBoxMargins(boxTag);
  const double z = verts[0].pnt.z;
  // The corners run from lower left round to upper left and replace vertices 0 to 3 in that order,
  // so the first side keeps its direction. A framed x range of 100 to 300 with side margins of 10
  // gives sides at 90 and 310.
  const Point corners[4] = {Point{framed.lo.x - m.left, framed.lo.y - m.bottom, z},
                            Point{framed.hi.x + m.right, framed.lo.y - m.bottom, z},
                            Point{framed.hi.x + m.right, framed.hi.y + m.top, z},
                            Point{framed.lo.x - m.left, framed.hi.y + m.top, z}};
  for (std::size_t i = 0; i < 4; ++i) {
    host().xformpt(&corners[i], fromFrame, &verts[i].pnt);
    verts[i].pnt.z = z;
    host().polyvert_update(&verts[i]);
  }
  // Read again by address, so that the update does not write back the copy taken before the
  // vertices changed.
  entity stored{};
  if (host().ent_get(&stored, box.addr)) host().ent_update(&stored);
}

}  // namespace

void UpdateSpaceLabels(MacroLocals& l, entity& space, model::StandardAtr& rec, bool recentre) {
  // The search keeps a reference to this string, so it has to outlive the search.
  const std::string tag = dcal::str(rec.tag);
  attrib count{};
  // A space without a positive whole label count has no labels to update and is left unmeasured.
  if (!model::FindTagAttribute(space, tag, count) || count.atrtype != atr_int ||
      count.v.int_val <= 0)
    return;
  // Tag expansion reads user-field values from the entity in MacroLocals, so the space takes its
  // place during the update. Every path from here must reach the restore at the end.
  const entity savedEnt = l.Ent;
  l.Ent = space;

  const bool symbol = model::FlagSet(rec.Flags, model::space_flag::SymbolLabel);
  const bool wantBox = !symbol && model::FlagSet(rec.Flags, model::space_flag::BoxKnockout);
  LabelSearch search(space, tag, count.v.int_val, wantBox, OutlineCentroid(space));
  search.run();

  // Must come before the layout below, which writes the lines from this record.
  geometry::MeasureSpace(space, rec);
  model::WriteSpaceAtr(space, rec);
  const Point centroid = OutlineCentroid(space);

  std::vector<entity> label;
  Extent extent;
  for (auto& [k, f] : search.found()) {
    for (entity& e : f.Entities) {
      LineLayout layout;
      // Only texts with a readable layout are written anew; other entities keep their content but
      // still count towards the extent and move with the label.
      if (e.enttype == enttxt && ReadLineLayout(e, layout)) {
        extent.add(LayoutLabelLine(l, e, true, f.OldFractionEnts, k, rec, &f.NewFractionEnts));
      } else {
        extent.add(EntityExtent(e));
      }
      label.push_back(e);
    }
    // Deleted only after the loop above, because laying out each line still takes the old
    // fractions as input.
    for (entity& old : f.OldFractionEnts) {
      host().ent_draw(&old, 0);
      host().ent_del(&old);
    }
    // The new fractions join the label so that they are moved with it and enclosed by the box.
    label.insert(label.end(), f.NewFractionEnts.begin(), f.NewFractionEnts.end());
  }

  if ((recentre || l.RecentreLabels) && !extent.empty) {
    // An extent centred on (100, 50) with the centroid at (140, 40) moves the label by (40, -10);
    // the height stays unchanged.
    const Point mid = extent.mid();
    MoveEntities(label, Point{centroid.x - mid.x, centroid.y - mid.y, 0.0});
  }
  // Comes after the move, so that the box is fitted round the label's final position.
  if (search.haveBox()) {
    attrib boxTag{};
    if (model::FindTagAttribute(search.box(), tag, boxTag)) refitBox(search.box(), boxTag, label);
  }
  l.Ent = savedEnt;
}

}  // namespace arvena::labels
