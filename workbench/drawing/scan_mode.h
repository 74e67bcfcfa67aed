// The scan mode: what a scan (ent_first, ent_next, ent_near) looks at. The host's mode_type is 256
// bytes of the caller's memory; the mode_* functions write this record into it.
//
// The scope says where to look (exactly one applies, the last one set wins); the filters narrow
// it and all apply together.
#pragma once

#include <cstdint>

#include "contract/dcal.h"
#include "workbench/drawing/address.h"

namespace arvena::wb {

enum class ScanScope : uint8_t {
  currentLayer = lyr_curr,  // the layer that is current when the scan runs
  onLayers = lyr_on,        // every ordinary layer that is on
  allLayers = lyr_all,      // every ordinary layer
  oneLayer = 3,             // one given layer (also a scratch or symbol-definition layer)
  group = 4,                // the members of one group, on any layer
  selectionSet = 5,         // the members of one selection set, on any layer
};

struct ScanMode {
  uint32_t magic = kMagic;
  ScanScope scope = ScanScope::onLayers;
  uint8_t ignoreUnused = 0;  // skip entities marked by ent_setunused
  uint8_t hasBox = 0;
  uint8_t hasAttribute = 0;
  Id layer = 0;
  Id group = 0;
  int32_t set = 0;
  uint32_t typeMask = 0;  // bit t set: entity type t is wanted; 0: every type
  int32_t pad = 0;
  double box[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
  uint8_t attributeLen = 0;
  char attributeName[12] = {};

  static constexpr uint32_t kMagic = 0x4D4E4353u;  // marks an initialised mode
};

static_assert(sizeof(ScanMode) <= sizeof(mode_type), "the scan mode must fit the host's mode_type");

// A fresh mode: every entity on layers that are on.
ScanMode defaultScanMode();

// The mode stored in the caller's record; false when the record was never initialised.
bool readScanMode(const mode_type& m, ScanMode& out);
void writeScanMode(mode_type& m, const ScanMode& mode);

}  // namespace arvena::wb
