// The host program's version decides which host features the plug-in may use (undo transactions,
// fill opacity). It is determined on first need and kept in MacroLocals for the rest of the run.
#pragma once

#include <compare>
#include <cstdint>

#include "macro/host/macro_locals.h"

namespace arvena {

struct HostVersion {
  std::int32_t major = 0, minor = 0, release = 0, build = 0;
  auto operator<=>(const HostVersion&) const = default;
};

// The host program's version: its version resource where modules have one, else what the host
// reports through the host API. All zero when neither is available.
HostVersion CurrentHostVersion();

// host_version_class of a version.
std::uint8_t HostVersionClassOf(const HostVersion& v);

// l's host version class, determining it first when it is still unknown.
std::uint8_t EnsureHostVersionClass(MacroLocals& l);

// Undo transactions may be opened (host 21.0.1.0 or later).
bool HostHasUndo(MacroLocals& l);

// Fills may be given an opacity (host 22.2.1.0 or later).
bool HostHasFillOpacity();

}  // namespace arvena
