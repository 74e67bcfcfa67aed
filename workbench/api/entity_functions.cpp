// Host functions over entities: records, groups, marks, selection sets, highlighting and the
// screen.
#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

using arvena::wb::document;

extern "C" {

void DCAL_CALL ent_init(entity* e, int32_t enttype) {
  if (e) document().initEntity(*e, enttype);
}

dcal_bool DCAL_CALL ent_get(entity* e, lgl_addr addr) {
  return e && document().getEntity(addr, *e);
}

dcal_bool DCAL_CALL ent_add(entity* e) {
  return e && document().addEntity(*e);
}

dcal_bool DCAL_CALL ent_update(entity* e) {
  return e && document().updateEntity(*e);
}

// On success the caller's record loses its address, so it no longer points at the deleted entity;
// on failure the address is kept.
dcal_bool DCAL_CALL ent_del(entity* e) {
  if (!e || !document().deleteEntity(e->addr)) return false;
  e->addr = dcal::nilAddr();
  return true;
}

// For a stored entity just the id goes to the display, so changes made in e and not yet stored are
// not handed over. A record that is not stored is drawn from its own fields, and mode 0 does
// nothing for it.
void DCAL_CALL ent_draw(entity* e, int32_t mode) {
  if (!e) return;
  auto& doc = document();
  const arvena::wb::Id id = arvena::wb::entityId(e->addr);
  if (id && doc.entityExists(e->addr)) {
    if (mode == 0) {
      doc.display().erase(id);
    } else {
      doc.display().draw(id);
    }
  } else if (mode != 0) {
    doc.drawToDisplayList(*e, true);
  }
}

// Unlike ent_draw this does not ask whether the entity is stored: mode 0 drops the items listed
// under its address, and another mode draws from the record as it stands.
void DCAL_CALL ent_draw_dl(entity* e, int32_t mode, dcal_bool temporary) {
  if (!e) return;
  auto& doc = document();
  if (mode == 0) {
    doc.display().removeItems(e->addr);
  } else {
    doc.drawToDisplayList(*e, temporary != 0);
  }
}

dcal_bool DCAL_CALL ent_copy(entity* src, entity* dst, dcal_bool tocurrlyr, dcal_bool withatrs) {
  if (!src || !dst) return false;
  // The copy is built in a local record so that dst stays untouched when copying fails.
  entity out;
  if (!document().copyEntity(*src, out, tocurrlyr != 0, withatrs != 0)) return false;
  *dst = out;
  return true;
}

void DCAL_CALL ent_move(entity* e, double dx, double dy, double dz) {
  if (e) document().moveEntity(*e, dx, dy, dz);
}

void DCAL_CALL ent_rotate(entity* e, const Point* centre, double ang) {
  if (e && centre) document().rotateEntity(*e, *centre, ang);
}

void DCAL_CALL ent_extent(entity* e, Point* lowleft, Point* upright) {
  // Both corners are required: with either one null, neither is written.
  if (!e || !lowleft || !upright) return;
  const arvena::wb::Extent ex = document().extentOf(*e);
  *lowleft = ex.lo;
  *upright = ex.hi;
}

// The entity is named by its address alone; the other fields of e are not read here.
void DCAL_CALL ent_relink(entity* e, lgl_addr group) {
  if (e) document().relink(e->addr, group);
}

void DCAL_CALL ent_setunused(entity* e, dcal_bool unused) {
  if (e) document().setUnused(e->addr, unused != 0);
}

void DCAL_CALL stopgroup(void) {
  document().stopGroup();
}

void DCAL_CALL hi_lite(dcal_bool on, entity* e, dcal_bool draw, dcal_bool toset) {
  if (e) document().highlight(e->addr, on != 0, toset != 0);
}

void DCAL_CALL unhilite_all(dcal_bool, dcal_bool, dcal_bool) {
  document().unhighlightAll();
}

void DCAL_CALL ssClear(int32_t set) {
  document().clearSet(set);
}

void DCAL_CALL ssAdd(int32_t set, entity* e) {
  if (e) document().addToSet(set, e->addr);
}

void DCAL_CALL setnil(lgl_addr* addr) {
  if (addr) *addr = dcal::nilAddr();
}

dcal_bool DCAL_CALL isnil(lgl_addr addr) {
  return dcal::isNil(addr);
}

dcal_bool DCAL_CALL addr_equal(lgl_addr a, lgl_addr b) {
  return dcal::sameAddr(a, b);
}

}  // extern "C"
