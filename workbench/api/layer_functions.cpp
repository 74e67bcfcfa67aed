// Host functions over layers, scratch layers included.
#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

using arvena::wb::document;

extern "C" {

lgl_addr DCAL_CALL getlyrcurr(void) {
  return document().currentLayer();
}

// The null test comes first, so the record is only dereferenced when the caller really passed one.
dcal_bool DCAL_CALL lyr_get(lgl_addr addr, layer* l) {
  return l && document().getLayer(addr, *l);
}

dcal_bool DCAL_CALL lyr_put(layer* l) {
  return l && document().putLayer(*l);
}

lgl_addr DCAL_CALL lyr_first(void) {
  return document().firstLayer();
}

lgl_addr DCAL_CALL lyr_next(lgl_addr addr) {
  return document().nextLayer(addr);
}

// `addr` is written only on a hit: after a failed lookup the caller's variable still holds what it
// held before, so the result must be tested first.
dcal_bool DCAL_CALL lyr_find(const str255* name, lgl_addr* addr) {
  if (!name || !addr) return false;
  const lgl_addr found = document().findLayer(dcal::view(*name));
  if (dcal::isNil(found)) return false;
  *addr = found;
  return true;
}

// As with lyr_find, `addr` stays untouched when no layer could be made, and a null argument counts
// as failure.
dcal_bool DCAL_CALL lyr_create(const str255* name, lgl_addr* addr) {
  if (!name || !addr) return false;
  const lgl_addr made = document().createLayer(dcal::view(*name));
  if (dcal::isNil(made)) return false;
  *addr = made;
  return true;
}

void DCAL_CALL lyr_set(lgl_addr addr) {
  document().setCurrentLayer(addr);
}

dcal_bool DCAL_CALL lyr_ison(lgl_addr addr) {
  return document().layerOn(addr);
}

// Any nonzero `on` switches the layer on, since dcal_bool is compared with 0 here.
void DCAL_CALL lyr_seton(lgl_addr addr, dcal_bool on, dcal_bool redraw) {
  document().setLayerOn(addr, on != 0);
}

// The address returned here is the one lyr_clear empties and lyr_term removes.
lgl_addr DCAL_CALL lyr_init(void) {
  return document().createScratchLayer();
}

void DCAL_CALL lyr_clear(lgl_addr addr) {
  document().clearScratchLayer(addr);
}

void DCAL_CALL lyr_term(lgl_addr addr) {
  document().removeScratchLayer(addr);
}

void DCAL_CALL getLongLayerName(lgl_addr addr, str255* name) {
  if (name) dcal::assign(*name, document().layerName(addr));
}

}  // extern "C"
