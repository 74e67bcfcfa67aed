/*
 * Copies an entity, its vertices and its attributes out of the drawing, and later writes those
 * same records back in place.
 */
#include "macro/host/entity_snapshot.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"

namespace arvena {

bool TakeEntitySnapshot(lgl_addr address, EntitySnapshot& out) {
  out = EntitySnapshot{};
  if (!host().ent_get(&out.record, address)) return false;
  if (out.record.enttype == entpln) {
    const lgl_addr first = out.record.u.pln.frstvert;
    for (lgl_addr at = first; !dcal::isNil(at);) {
      pvrec v{};
      if (!host().polyvert_get(&v, at, first)) break;
      out.vertices.push_back(v);
      if (v.last || dcal::sameAddr(at, out.record.u.pln.lastvert)) break;
      at = v.next;
    }
  }
  attrib a{};
  // atr_next takes the link from a, so atr_get must have filled it before the loop advances.
  for (lgl_addr at = host().atr_entfirst(&out.record); !dcal::isNil(at); at = host().atr_next(&a)) {
    if (!host().atr_get(&a, at)) break;
    out.attributes.push_back(a);
  }
  return true;
}

void RestoreEntitySnapshot(EntitySnapshot& snapshot) {
  entity now{};
  // The entity is erased as it stands now, before its vertices change, because what is on screen
  // may differ from the snapshot.
  if (host().ent_get(&now, snapshot.record.addr)) host().ent_draw(&now, 0);
  for (pvrec& v : snapshot.vertices) host().polyvert_update(&v);
  for (attrib& a : snapshot.attributes) host().atr_update(&a);
  // Vertices and attributes are already restored here, so the redraw shows the saved shape.
  host().ent_update(&snapshot.record);
  host().ent_draw(&snapshot.record, 1);
}

}  // namespace arvena
