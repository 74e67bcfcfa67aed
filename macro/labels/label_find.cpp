/*
 * Finds the label entities that belong to a space and measures the label's turn and middle. A
 * family lookup gives the label's own entities, a scan of the first text's group adds the
 * stacked-fraction pieces, and both together are measured. The turn comes first because it decides
 * how the middle is found: at whole quarter turns from the boxes of the entities as they stand, at
 * other angles from copies turned upright on a scratch layer.
 */
#include "macro/labels/label_find.h"

#include <cmath>
#include <numbers>
#include <string>

#include "contract/short_string.hpp"
#include "macro/geometry/scratch_layer.h"
#include "macro/host/host_api.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/label_group.h"
#include "macro/record/space_record.h"
#include "macro/spaces/space_family.h"

namespace arvena::labels {

namespace {

constexpr double kRightAngleTolerance = 1e-5;

bool isSpaceEntity(entity& e) {
  attrib a{};
  const str12 name = dcal::make<str12>(model::kSpaceAttributeName);
  return host().atr_entfind(&e, &name, &a) && a.atrtype == atr_str255;
}

// True when the angle is a whole number of quarter turns (within the tolerance).
bool quarterTurns(double a) {
  constexpr double quarter = std::numbers::pi / 2;
  // i runs to 4 so that an angle just short of a full turn counts too: 6.28318 lies about 0.000005
  // below 2pi, inside the tolerance.
  for (int i = 0; i <= 4; ++i)
    if (std::abs(a - i * quarter) < kRightAngleTolerance) return true;
  return false;
}

// The middle of the label turned back by -angle about centre, as it stands turned by angle.
Point turnedMidpoint(std::vector<entity>& list, const Point& centre, double angle) {
  geometry::ScratchLayer scratch;
  if (!scratch.ok()) return centre;
  Extent extent;
  for (entity& e : list) {
    entity source{};
    if (!host().ent_get(&source, e.addr)) continue;
    entity copy{};
    if (!host().ent_copy(&source, &copy, true, false)) continue;
    // The axis-aligned box round slanted text is larger than the text, and its middle can miss the
    // label's, so a copy is turned upright before it is measured.
    TurnEntity(copy, centre, -angle);
    host().ent_update(&copy);
    extent.add(EntityExtent(copy));
  }
  if (extent.empty) return centre;
  return TurnedPoint(extent.mid(), centre, angle);
}

std::string spaceTag(entity& space) {
  model::StandardAtr rec{};
  return model::ReadSpaceAtr(space, rec) ? dcal::str(rec.tag) : std::string();
}

}  // namespace

std::vector<entity> LabelFractionPieces(std::vector<entity>& label, std::string_view tag) {
  std::vector<entity> pieces;
  if (tag.empty()) return pieces;
  for (entity& e : label) {
    if (e.enttype != enttxt) continue;
    mode_type mode{};
    host().mode_init(&mode);
    host().mode_group(&mode, &e);
    const str12 name = dcal::make<str12>(tag);
    host().mode_atr(&mode, &name);
    for (entity& p : ScanEntities(mode)) {
      attrib a{};
      if (!model::FindTagAttribute(p, tag, a) || a.atrtype != atr_int || a.v.int_val >= 0) continue;
      bool seen = false;
      for (const entity& q : pieces) seen = seen || dcal::sameAddr(q.addr, p.addr);
      if (!seen) pieces.push_back(p);
    }
    break;  // a label's entities share one group
  }
  return pieces;
}

std::vector<entity> SpaceLabelFractionPieces(entity& space) {
  std::vector<entity> label;
  if (!FindSpaceLabels(space, label)) return {};
  return LabelFractionPieces(label, spaceTag(space));
}

bool FindSpaceLabels(entity& space, std::vector<entity>& list) {
  const std::size_t c = list.size();
  std::string tag;
  std::vector<entity> family;
  model::FindSpaceEntities(space, tag, family);
  list.insert(list.end(), family.begin(), family.end());
  // Entries before c are the caller's and stay. With c = 0, a family of space, companion outline
  // and two texts shrinks to the two texts; the outline is looked for only after the space in
  // front of it has gone.
  if (list.size() > c && isSpaceEntity(list[c])) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(c));
    if (list.size() > c && model::IsCompanionOutline(list[c], tag))
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(c));
  }
  return list.size() > c;
}

double LabelAngle(std::vector<entity>& list) {
  // Starting below zero lets a text whose box side is 0 still count, so a negative value at the
  // end means that no text was met. Of equally long texts the first decides.
  double longest = -1.0;
  double angle = 0.0;
  for (entity& e : list) {
    if (e.enttype != enttxt) continue;
    Point box[4];
    host().txtbox(&e, box);
    const double side = host().distance(&box[0], &box[1]);
    if (side > longest) {
      longest = side;
      angle = e.u.txt.ang;
    }
  }
  return longest < 0.0 ? 0.0 : host().angnormalize(angle);
}

double LabelAngle(mode_type& mode) {
  std::vector<entity> list = ScanEntities(mode);
  return LabelAngle(list);
}

void LabelMidpointAndAngle(entity& space, const Point& centroid, std::vector<entity>& list,
                           Point& midpoint, double& angle) {
  midpoint = centroid;
  angle = 0.0;
  if (!FindSpaceLabels(space, list)) return;
  angle = LabelAngle(list);
  // The pieces of a stacked fraction belong to the label's extent as much as its lines do.
  std::vector<entity> whole = list;
  for (entity& p : LabelFractionPieces(list, spaceTag(space))) whole.push_back(p);
  if (!quarterTurns(angle)) {
    midpoint = turnedMidpoint(whole, centroid, angle);
    return;
  }
  Extent extent;
  for (entity& e : whole) {
    entity current{};
    if (host().ent_get(&current, e.addr)) extent.add(EntityExtent(current));
  }
  if (!extent.empty) host().meanpnt(&extent.lo, &extent.hi, &midpoint);
}

Point LabelMidpoint(entity& space) {
  std::vector<entity> list;
  Point midpoint{};
  double angle = 0.0;
  LabelMidpointAndAngle(space, OutlineCentroid(space), list, midpoint, angle);
  return midpoint;
}

}  // namespace arvena::labels
