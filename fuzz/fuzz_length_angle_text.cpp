// Feeds arbitrary text to the readers of typed lengths and angles under every scale type and angle
// style: they must accept or refuse without crashing, an accepted value must be finite, and what
// the writers make of it must read back to the same value within the precision shown (and the
// rounding of doubles at huge magnitudes).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>

#include "workbench/geometry/angle_text.h"
#include "workbench/geometry/length_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace arvena::wb::geometry;
  if (size < 2) return 0;
  savevar sv{};
  sv.scaletype = data[0] % 12;  // 11 is outside the known types
  sv.angstyl = data[1] % 7;     // 6 is outside the known styles
  sv.fraction = data[0] & 0x80 ? 1 : 0;
  sv.dimdecpl = (data[1] >> 4) % 10;
  const int32_t flags = data[1] >> 7;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  if (const auto len = parseLength(text, sv)) {
    if (!std::isfinite(*len)) std::abort();
    for (bool units : {false, true}) {
      const auto again = parseLength(formatLength(*len, sv, units), sv);
      // No form shows less than a whole unit of its scale type.
      const double tol = 0.5 * scaleTypeUnit(sv.scaletype) + 1e-9 * std::abs(*len);
      if (!again || std::abs(*again - *len) > tol) std::abort();
    }
  }
  if (const auto ang = parseAngle(text, flags, sv)) {
    if (!std::isfinite(*ang)) std::abort();
    const auto again = parseAngle(formatAngle(*ang, sv), flags, sv);
    if (!again) std::abort();
    // Bearings name a direction; every form shows at least a hundredth of a degree.
    const double diff =
        sv.angstyl == 2 ? std::remainder(*again - *ang, 2 * std::numbers::pi) : *again - *ang;
    if (std::abs(diff) > 1e-4 + 1e-9 * std::abs(*ang)) std::abort();
  }
  return 0;
}
