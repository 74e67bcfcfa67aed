/*
 * Updates the labels of spaces in place, or erases one space's label and builds it anew. The bulk
 * refresh gathers the space addresses, passes over those without a record or, if asked, still up
 * to date, and updates labels before the companion outline. Relabelling borrows the locals block
 * for the new label, restores it, then turns and moves the result to where the old label stood.
 */
#include "macro/labels/label_refresh.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/space_outdated.h"
#include "macro/host/host_api.h"
#include "macro/host/host_version.h"
#include "macro/host/process_state.h"
#include "macro/labels/label_find.h"
#include "macro/labels/label_geometry.h"
#include "macro/labels/label_group.h"
#include "macro/labels/space_label.h"
#include "macro/record/space_record.h"
#include "macro/spaces/space_family.h"

namespace arvena::labels {

namespace {

constexpr double kNoTurn = 1e-5;

// The spaces of the drawing: polylines carrying the space attribute, on every layer.
std::vector<lgl_addr> allSpaces() {
  mode_type mode{};
  host().mode_init(&mode);
  host().mode_lyr(&mode, lyr_all);
  host().mode_enttype(&mode, entpln);
  const str12 name = dcal::make<str12>(model::kSpaceAttributeName);
  host().mode_atr(&mode, &name);
  // Addresses are gathered before the first update, so that changes to the drawing do not disturb
  // a running scan.
  std::vector<lgl_addr> out;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode))
    out.push_back(a);
  return out;
}

void erase(std::vector<entity>& ents) {
  for (entity& e : ents) {
    host().ent_draw(&e, 0);
    host().ent_del(&e);
  }
}

}  // namespace

void RefreshAllSpaces(MacroLocals& l, bool onlyOutdated) {
  std::optional<bool> undo;  // found out when the first space is updated
  for (const lgl_addr a : allSpaces()) {
    entity space{};
    model::StandardAtr rec{};
    if (!host().ent_get(&space, a) || !model::ReadSpaceAtr(space, rec)) continue;
    if (onlyOutdated && !geometry::SpaceOutdated(space, rec)) continue;
    if (!undo) undo = HostHasUndo(l);
    if (*undo) host().UndoStartTransaction();
    UpdateSpaceLabels(l, space, rec, false);
    model::RefreshCompanion(space);
    if (*undo) host().UndoEndTransaction();
  }
}

void RefreshPendingLabels(MacroLocals& l) {
  // Only a block this run's start-up filled holds a flag worth reading.
  if (&l != processState().initialisedLocals || !l.LabelsPending) return;
  // Cleared before the work starts, so a further call during the refresh returns at once.
  l.LabelsPending = false;
  RefreshAllSpaces(l, true);
}

void RelabelSpace(MacroLocals& l, entity& space) {
  model::StandardAtr rec{};
  if (space.enttype != entpln || !model::ReadSpaceAtr(space, rec)) return;
  const std::string tag = dcal::str(rec.tag);
  const Point centroid = OutlineCentroid(space);
  std::vector<entity> old;
  Point before{};
  double turn = 0.0;
  // Midpoint, turn and fraction pieces must all be read before the erasing below, since they are
  // found through the old label's entities.
  LabelMidpointAndAngle(space, centroid, old, before, turn);
  std::vector<entity> oldPieces = LabelFractionPieces(old, tag);
  erase(old);
  erase(oldPieces);

  const entity savedEnt = l.Ent;
  const bool savedAutoPlace = l.AutoPlace;
  l.Ent = space;
  l.AutoPlace = true;
  const lgl_addr previous = host().getlyrcurr();
  // The label is made on the space's layer because LinkLabelWith links two entities only when
  // their layers match.
  host().lyr_set(space.lyr);
  const int n = CreateSpaceLabel(l, rec);
  host().lyr_set(previous);
  host().stopgroup();
  if (n > 0) LinkLabelWith(l.LabelDrag, space);
  l.AutoPlace = savedAutoPlace;
  l.Ent = savedEnt;

  // The new label with its fraction pieces, which turn and move with their lines.
  const auto withPieces = [&](std::vector<entity>& label) {
    for (entity& p : LabelFractionPieces(label, tag)) label.push_back(p);
  };
  std::vector<entity> made;
  if (std::abs(turn) >= kNoTurn && FindSpaceLabels(space, made)) {
    withPieces(made);
    TurnEntities(made, before, turn);
  }
  // FindSpaceLabels appends, so without this clearing the entities found above would be listed,
  // and moved, twice.
  made.clear();
  Point after{};
  double newTurn = 0.0;
  LabelMidpointAndAngle(space, centroid, made, after, newTurn);
  withPieces(made);
  // An old midpoint of (10, 5) and a new one of (12, 4) give a move of (-2, 1); heights stay as
  // they are.
  MoveEntities(made, Point{before.x - after.x, before.y - after.y, 0.0});
  for (entity& e : made) host().ent_draw(&e, 1);

  attrib count{};
  if (model::FindTagAttribute(space, tag, count) && count.atrtype == atr_int) {
    count.v.int_val = n;
    host().atr_update(&count);
  }
}

}  // namespace arvena::labels
