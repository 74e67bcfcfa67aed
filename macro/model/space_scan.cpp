/*
 * Sets up host scans for space polylines; mode_init has to come first, since the type, attribute
 * and layer restrictions are added to the fresh mode.
 */
#include "macro/model/space_scan.h"

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/record/space_record.h"

namespace arvena::model {

void InitSpaceScan(mode_type& mode) {
  host().mode_init(&mode);
  host().mode_enttype(&mode, entpln);
  const str12 name = dcal::make<str12>(kSpaceAttributeName);
  host().mode_atr(&mode, &name);
}

mode_type AllLayersSpaceScan() {
  mode_type mode{};
  InitSpaceScan(mode);
  host().mode_lyr(&mode, lyr_all);
  return mode;
}

}  // namespace arvena::model
