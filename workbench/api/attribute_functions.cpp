// Host functions over attributes of entities, layers and the drawing.
#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

using arvena::wb::document;
using arvena::wb::OwnerKind;

namespace {

// A null entity gives 0, the value the callers below take as no owner, so one test of the id
// covers both a null record and an address that yields no id.
arvena::wb::Id ownerOf(const entity* e) {
  return e ? arvena::wb::entityId(e->addr) : 0;
}

}  // namespace

extern "C" {

void DCAL_CALL atr_init(attrib* a, int32_t atrtype) {
  if (a) document().initAttribute(*a, atrtype);
}

dcal_bool DCAL_CALL atr_add2ent(entity* e, attrib* a) {
  const arvena::wb::Id owner = ownerOf(e);
  return owner && a && document().addAttribute(OwnerKind::entity, owner, *a);
}

// The drawing itself is the owner here, so the id is a fixed 0 and there is no owner test, which 0
// would fail.
dcal_bool DCAL_CALL atr_add2sys(attrib* a) {
  return a && document().addAttribute(OwnerKind::system, 0, *a);
}

dcal_bool DCAL_CALL atr_add2lyr(lgl_addr lyr, attrib* a) {
  const arvena::wb::Id owner = arvena::wb::layerId(lyr);
  return owner && a && document().addAttribute(OwnerKind::layer, owner, *a);
}

dcal_bool DCAL_CALL atr_entfind(entity* e, const str12* name, attrib* a) {
  const arvena::wb::Id owner = ownerOf(e);
  return owner && name && a && document().findAttribute(OwnerKind::entity, owner, *name, *a);
}

dcal_bool DCAL_CALL atr_sysfind(const str12* name, attrib* a) {
  return name && a && document().findAttribute(OwnerKind::system, 0, *name, *a);
}

dcal_bool DCAL_CALL atr_lyrfind(lgl_addr lyr, const str12* name, attrib* a) {
  const arvena::wb::Id owner = arvena::wb::layerId(lyr);
  return owner && name && a && document().findAttribute(OwnerKind::layer, owner, *name, *a);
}

dcal_bool DCAL_CALL atr_update(attrib* a) {
  return a && document().updateAttribute(*a);
}

dcal_bool DCAL_CALL atr_get(attrib* a, lgl_addr addr) {
  return a && document().getAttribute(addr, *a);
}

// Deletion goes by the record's address within the given owner; the name and value it carries are
// not passed on.
dcal_bool DCAL_CALL atr_delent(entity* e, attrib* a) {
  const arvena::wb::Id owner = ownerOf(e);
  return owner && a && document().deleteAttribute(OwnerKind::entity, owner, a->addr);
}

dcal_bool DCAL_CALL atr_delsys(attrib* a) {
  return a && document().deleteAttribute(OwnerKind::system, 0, a->addr);
}

lgl_addr DCAL_CALL atr_sysfirst(void) {
  return document().firstAttribute(OwnerKind::system, 0);
}

// Starts a walk that atr_next continues from a record's address; a layer without an id gives the
// nil address, which reads as an empty list.
lgl_addr DCAL_CALL atr_lyrfirst(lgl_addr lyr) {
  const arvena::wb::Id owner = arvena::wb::layerId(lyr);
  return owner ? document().firstAttribute(OwnerKind::layer, owner) : dcal::nilAddr();
}

lgl_addr DCAL_CALL atr_entfirst(entity* e) {
  const arvena::wb::Id owner = ownerOf(e);
  return owner ? document().firstAttribute(OwnerKind::entity, owner) : dcal::nilAddr();
}

lgl_addr DCAL_CALL atr_next(attrib* a) {
  return a ? document().nextAttribute(a->addr) : dcal::nilAddr();
}

void DCAL_CALL InitSolidFillAttribute(attrib* a, int32_t color, dcal_bool outline,
                                      int32_t opacity) {
  if (!a) return;
  document().initAttribute(*a, atr_str255);
  dcal::assign(a->name, "DC_FILL");
  dcal_fill fill{};
  fill.len = 255;
  fill.magic = 'F';
  fill.outline = outline ? 1 : 0;
  // Clamped before the cast, which would otherwise wrap: 300 becomes 255 rather than 44, and -5
  // becomes 0 rather than 251.
  fill.opacity = static_cast<uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity);
  fill.color = color;
  // The struct is copied as raw bytes, so its member layout is the stored format; reordering or
  // resizing its members changes what is written.
  std::memcpy(a->v.long_val, &fill, sizeof fill);
}

}  // extern "C"
