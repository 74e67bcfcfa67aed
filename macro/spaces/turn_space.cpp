/*
 * Rotates a space polyline and its companion outline about one point and carries the labels along
 * by a plain shift. The family is gathered before anything moves, because rival members are chosen
 * by their distance from the space's centroid. The space itself goes first, since its new position
 * gives the record's centroid, the label midpoint and the room the labels are tested against.
 */
#include "macro/spaces/turn_space.h"

#include <numbers>
#include <string>

#include "macro/geometry/entity_in_outline.h"
#include "macro/host/host_api.h"
#include "macro/record/space_record.h"
#include "macro/spaces/space_family.h"

namespace arvena::model {

namespace {

void erase(entity& e, bool redraw) {
  if (redraw) host().ent_draw(&e, 0);
}
void draw(entity& e, bool redraw) {
  if (redraw) host().ent_draw(&e, 1);
}

void turnEntity(entity& e, const Point& centre, double angle, bool redraw) {
  erase(e, redraw);
  host().ent_rotate(&e, &centre, angle);
  host().ent_update(&e);
  draw(e, redraw);
}

}  // namespace

bool TurnSpace(entity& space, const Point& centre, double angle, bool redraw,
               const LabelGeometry& labels) {
  if (space.enttype != entpln) return false;
  std::string tag;
  std::vector<entity> members;
  // A space without a record still turns, as a family of one.
  if (!FindSpaceEntities(space, tag, members)) members = {space};

  erase(space, redraw);
  host().ent_rotate(&space, &centre, angle);
  host().ent_update(&space);
  Point c{};
  Point second{};
  double area = 0;
  host().pline_centroid(space.u.pln.frstvert, space.u.pln.lastvert, true, true, &c, &area, &second);
  StandardAtr rec{};
  if (ReadSpaceAtr(space, rec)) {
    rec.centroid_x = c.x;
    rec.centroid_y = c.y;
    WriteSpaceAtr(space, rec);
  }
  draw(space, redraw);
  members[0] = space;
  if (members.size() == 1) return true;

  std::size_t first = 1;
  if (IsCompanionOutline(members[1], tag)) {
    turnEntity(members[1], centre, angle, redraw);
    first = 2;
  }
  if (first >= members.size() || !labels.midpoint) return true;

  // The labels follow their midpoint: where it was on the turned space, and where the turn takes
  // it.
  const Point m = labels.midpoint(space);
  double rot[16];
  host().setrotrel(rot, angle, &centre);
  Point turned{};
  host().xformpt(&m, rot, &turned);
  Point d{};
  // With centre (0,0), a quarter turn and the midpoint at (4,0), turned is (0,4) and d is (-4,4).
  host().subpnt(&turned, &m, &d);

  std::vector<entity> labelEnts;
  bool allInside = true;
  for (std::size_t i = first; i < members.size(); ++i) {
    entity e{};
    if (!host().ent_get(&e, members[i].addr)) continue;
    erase(e, redraw);
    host().ent_move(&e, d.x, d.y, d.z);
    host().ent_update(&e);
    if (!geometry::EntityInPln(e, space)) allInside = false;
    labelEnts.push_back(e);
  }

  if (!allInside && !labelEnts.empty()) {
    const double a = labels.angle ? labels.angle(labelEnts) : 0.0;
    // The quarter turn goes back for an angle in (0, pi] and forward otherwise: pi/2 becomes 0,
    // and 0 becomes pi/2.
    const double q = a > 0 && a <= std::numbers::pi ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    bool fitsTurned = true;
    // All or nothing: one label that would not fit leaves them all shifted but unturned.
    for (entity& e : labelEnts)
      fitsTurned = fitsTurned && geometry::TurnedEntityInPln(e, space, turned, q);
    if (fitsTurned) {
      for (entity& e : labelEnts) {
        host().ent_rotate(&e, &turned, q);
        host().ent_update(&e);
      }
    }
  }
  // The labels were erased before the shift and are drawn once here, at their final place.
  for (entity& e : labelEnts) draw(e, redraw);
  if (redraw) {
    draw(space, redraw);
    if (first == 2) draw(members[1], redraw);
  }
  return true;
}

}  // namespace arvena::model
