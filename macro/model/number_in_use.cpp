/*
 * Walks the spaces of all layers through the host and stops at the first whose record holds the
 * number.
 */
#include "macro/model/number_in_use.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"

namespace arvena::model {

bool NumberInUse(std::string_view number, lgl_addr ignore, entity& scratch) {
  mode_type mode = AllLayersSpaceScan();
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    // An entity that cannot be fetched is skipped, as is the ignored one, so a space being edited
    // does not clash with its own number.
    if (dcal::sameAddr(a, ignore) || !host().ent_get(&scratch, a)) continue;
    StandardAtr rec{};
    if (ReadSpaceAtr(scratch, rec) && dcal::view(rec.Num) == number) return true;
  }
  return false;
}

}  // namespace arvena::model
