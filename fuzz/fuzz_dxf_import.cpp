// Feeds arbitrary bytes to the DXF import: it must read them in part or refuse them with a
// message, never crash, and say true only when it added something to the drawing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workbench/api/host_state.h"
#include "workbench/dxf/dxf_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  arvena::wb::resetHost();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  arvena::wb::dxf::ImportSummary summary;
  std::string error;
  const bool ok = arvena::wb::dxf::importDxf(bytes, summary, &error);
  if (ok && summary.read == 0) std::abort();
  if (!ok && error.empty()) std::abort();
  return 0;
}
