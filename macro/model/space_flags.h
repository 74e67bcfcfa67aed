// The on/off options, the label alignment and the knock-out type packed into one stored string,
// "zrSpaceFlags", one character each at a fixed position: a letter for on, "-" (or a blank in
// strings written by older versions) for off.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "macro/host/macro_locals.h"

namespace arvena::model {

// The options packed into the "zrSpaceFlags" string, one character each.
inline constexpr std::string_view kSpaceFlagsName = "zrSpaceFlags";
inline constexpr std::size_t kSpaceFlagsLength = 80;
inline constexpr std::string_view kSpaceFlagsDefault =
    ".-------------------X----C---S-----------------";

// Reads the packed options into l.
void LoadSpaceFlags(MacroLocals& l);
// Writes all of them.
void SaveSpaceFlags(const MacroLocals& l);
// Rewrites only the fill-colour, capitals and sorted-layers options in the stored string.
void UpdateSpaceFlags(const MacroLocals& l);
// The packed string of l's options, and the options of a packed string.
std::string EncodeSpaceFlags(const MacroLocals& l);
void DecodeSpaceFlags(std::string_view flags, MacroLocals& l);

}  // namespace arvena::model
