// Feeds arbitrary bytes to the drawing file reader: it must refuse or accept them without
// crashing, and what it accepts must save again to bytes it accepts too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workbench/drawing/document.h"
#include "workbench/files/drawing_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace arvena::wb;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Document doc;
  std::string error;
  if (!files::decodeDrawing(bytes, doc, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string again = files::encodeDrawing(doc);
  Document second;
  if (!files::decodeDrawing(again, second, &error)) std::abort();
  if (files::encodeDrawing(second) != again) std::abort();
  return 0;
}
