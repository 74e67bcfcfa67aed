// The parts of an .xlsx package: a zip archive of named byte strings.
//
// Reading refuses what is not a sound zip archive of reasonable size before anything is kept:
// too many entries, a part or a package larger than the limits, a part that inflates to far more
// than it holds compressed (a zip bomb), encrypted parts, names given twice. Sizes are checked
// while inflating, so an archive cannot get past them by declaring small sizes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace arvena::xlsx {

struct PackagePart {
  std::string name;   // the zip entry name, e.g. "xl/worksheets/sheet1.xml"
  std::string bytes;  // the inflated contents
};

struct PackageLimits {
  std::size_t maxParts = 10'000;
  std::size_t maxPartSize = 256u << 20;     // one inflated part
  std::size_t maxPackageSize = 512u << 20;  // every inflated part together
  // Inflated bytes per compressed byte allowed for parts beyond 1 MiB: the XML of real
  // workbooks deflates to a tenth or so, runs of one byte (what zip bombs are made of) to a
  // thousandth.
  std::size_t maxRatio = 200;
};

// The parts of the zip archive in bytes, in archive order (folders left out). On failure returns
// false with the reason in error ("not a zip archive", "part xl/styles.xml is too large").
bool readPackage(std::string_view bytes, const PackageLimits& limits,
                 std::vector<PackagePart>& parts, std::string& error);

struct PartView {
  std::string_view name;
  std::string_view bytes;
};

// A zip archive of the parts in their order, deflated. On failure returns false with the reason.
bool writePackage(const std::vector<PartView>& parts, std::string& bytes, std::string& error);

}  // namespace arvena::xlsx
