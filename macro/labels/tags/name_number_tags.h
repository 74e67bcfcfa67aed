// Whether the label and report patterns show the room name and number; the space properties
// dialog uses this to decide what it asks for.
#pragma once

namespace arvena::labels::tags {

struct NameNumberUse {
  bool name = false;    // "{name}" occurs
  bool number = false;  // "{nbr}" occurs
};

// Looks at the texts of the label symbol when labels come from a symbol, otherwise at the five
// label line patterns as stored; then at the ten report column headings. Matching is exact
// (lower-case tags only). Stops as soon as both tags have been seen.
NameNumberUse ScanNameNumberTags();

// Stores the result of ScanNameNumberTags in MacroLocals; run at start-up and after the
// settings dialog saves.
void UpdateNameNumberUse();

}  // namespace arvena::labels::tags
