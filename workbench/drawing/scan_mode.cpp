/*
 * Copies scan modes to and from the bytes of the caller's mode_type, checking them on the way in.
 */
#include "workbench/drawing/scan_mode.h"

#include <cstring>

namespace arvena::wb {

ScanMode defaultScanMode() {
  return ScanMode{};
}

bool readScanMode(const mode_type& m, ScanMode& out) {
  // out is overwritten even when the result is false.
  std::memcpy(&out, m.data, sizeof out);
  return out.magic == ScanMode::kMagic &&
         static_cast<uint8_t>(out.scope) <= static_cast<uint8_t>(ScanScope::selectionSet) &&
         out.attributeLen <= sizeof(out.attributeName);
}

void writeScanMode(mode_type& m, const ScanMode& mode) {
  std::memset(m.data, 0, sizeof m.data);
  std::memcpy(m.data, &mode, sizeof mode);
}

}  // namespace arvena::wb
