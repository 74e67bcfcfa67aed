#include "macro/labels/label_group.h"

#include <algorithm>
#include <numbers>

#include "contract/short_string.hpp"
#include "macro/geometry/outline_rings.h"
#include "macro/geometry/pole_of_inaccessibility.h"
#include "macro/host/host_api.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/space_label.h"

namespace arvena::labels {

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
// The pole is searched to this share of the room's larger side.
constexpr double kPolePrecision = 1e-3;

struct LabelPlace {
  Point point{};
  bool turned = false;
};

// Where automatic placement puts a label whose entities stand around midpoint: at target (the
// room's centroid) when the label's box fits there inside the room clear of its voids, as it is
// or turned a quarter turn; otherwise at the point of the room farthest from its sides and voids,
// as it is or turned; when it fits nowhere, unturned at that point.
LabelPlace chooseLabelPlace(const std::vector<entity>& label, const entity& outline,
                            const Point& midpoint, const Point& target) {
  const std::vector<geometry::Ring> rings = geometry::OutlineRings(outline);
  if (rings.empty()) return {target, false};
  Extent box;
  for (const entity& e : label) {
    entity copy = e;
    box.add(EntityExtent(copy));
  }
  if (box.empty) return {target, false};
  // The box's corners relative to the label's midpoint.
  const double x0 = box.lo.x - midpoint.x;
  const double x1 = box.hi.x - midpoint.x;
  const double y0 = box.lo.y - midpoint.y;
  const double y1 = box.hi.y - midpoint.y;
  const auto fits = [&](const Point& p, bool turned) {
    Point c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (Point& q : c) {
      // A quarter turn counter-clockwise takes (x, y) to (-y, x).
      const Point r = turned ? Point{-q.y, q.x, 0} : q;
      q = Point{p.x + r.x, p.y + r.y, p.z};
    }
    return geometry::QuadClearInRings(rings, c);
  };
  if (fits(target, false)) return {target, false};
  if (fits(target, true)) return {target, true};

  Extent room;
  for (const Point& p : rings.front()) room.add(p);
  const double larger = std::max(room.hi.x - room.lo.x, room.hi.y - room.lo.y);
  const auto pole = geometry::PoleOfInaccessibility(rings, larger * kPolePrecision, target);
  if (!pole) return {target, false};
  const Point at{pole->point.x, pole->point.y, target.z};
  if (fits(at, false)) return {at, false};
  if (fits(at, true)) return {at, true};
  return {at, false};
}

}  // namespace

void LinkLabelWith(mode_type& drag, entity& other) {
  if (dcal::isNil(other.addr)) return;
  entity current{};
  if (!host().ent_get(&current, other.addr)) return;
  const lgl_addr first = host().ent_first(&drag);
  entity label{};
  if (dcal::isNil(first) || !host().ent_get(&label, first)) return;
  if (!dcal::sameAddr(label.lyr, current.lyr)) return;
  host().ent_relink(&label, current.addr);
  host().ent_relink(&current, label.addr);
}

std::vector<entity> ScanEntities(mode_type& mode) {
  std::vector<entity> out;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    if (host().ent_get(&e, a)) out.push_back(e);
  }
  return out;
}

void TurnEntities(std::vector<entity>& ents, const Point& centre, double angle) {
  for (entity& e : ents) {
    TurnEntity(e, centre, angle);
    host().ent_update(&e);
  }
}

void MoveEntities(std::vector<entity>& ents, const Point& offset) {
  for (entity& e : ents) {
    host().ent_move(&e, offset.x, offset.y, offset.z);
    host().ent_update(&e);
  }
}

Point MoveLabelGroup(MacroLocals& l, const Point& midpoint, const Point& target, bool autoPlace) {
  std::vector<entity> label = ScanEntities(l.LabelDrag);
  LabelPlace place{target, false};
  if (autoPlace && l.Ent.enttype == entpln)
    place = chooseLabelPlace(label, l.Ent, midpoint, target);
  const Point& at = place.point;
  MoveEntities(label, Point{at.x - midpoint.x, at.y - midpoint.y, at.z - midpoint.z});
  if (place.turned) TurnEntities(label, at, kQuarterTurn);
  return at;
}

void TurnLabelGroup(MacroLocals& l, double angle) {
  std::vector<entity> label = ScanEntities(l.LabelDrag);
  TurnEntities(label, l.LabelPnt, angle);
}

void FinishLabelPlacement(MacroLocals& l) {
  for (entity& e : ScanEntities(l.LabelDrag))
    if (host().lyr_ison(e.lyr)) host().ent_draw(&e, 1);
  LinkLabelWith(l.LabelDrag, l.Ent);
  if (l.Ent2.enttype == entpln) LinkLabelWith(l.LabelDrag, l.Ent2);
}

}  // namespace arvena::labels
