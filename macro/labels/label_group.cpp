#include "macro/labels/label_group.h"

#include <numbers>

#include "contract/short_string.hpp"
#include "macro/geometry/entity_in_outline.h"
#include "macro/host/host_api.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/space_label.h"

namespace arvena::labels {

namespace {

bool allInside(const std::vector<entity>& ents, const entity& outline) {
  for (const entity& e : ents)
    if (!geometry::EntityInPln(e, outline)) return false;
  return true;
}

bool allInsideTurned(const std::vector<entity>& ents, const entity& outline, const Point& centre,
                     double angle) {
  for (const entity& e : ents)
    if (!geometry::TurnedEntityInPln(e, outline, centre, angle)) return false;
  return true;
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

void MoveLabelGroup(MacroLocals& l, const Point& midpoint, const Point& target, bool autoPlace) {
  std::vector<entity> label = ScanEntities(l.LabelDrag);
  MoveEntities(label, Point{target.x - midpoint.x, target.y - midpoint.y, target.z - midpoint.z});
  if (!autoPlace || l.Ent.enttype != entpln || allInside(label, l.Ent)) return;
  constexpr double kQuarterTurn = std::numbers::pi / 2;
  if (allInsideTurned(label, l.Ent, target, kQuarterTurn))
    TurnEntities(label, target, kQuarterTurn);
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
