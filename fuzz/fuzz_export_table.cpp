// Module files are read as data to list their exports: any bytes must give a list or a reason,
// without a crash or a read outside the image. Seed the corpus with small shared libraries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "macro/platform/export_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto names = arvena::platform::parseExportNames(image, &error);
  // A refused image lists nothing; every listed name is a name.
  if (!error.empty() && !names.empty()) __builtin_trap();
  for (const std::string& name : names)
    if (name.empty()) __builtin_trap();
  return 0;
}
