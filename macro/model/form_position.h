// Dialog positions, kept in the shared maker ini file (in the plug-in's section, keys
// "<form>-left", "-width", "-top" and "-height") and only when that file exists: a plug-in that has
// never been installed by the maker's installer does not create it for this.
#pragma once

#include <cstdint>
#include <string_view>

namespace arvena::model {

struct FormPosition {
  std::int32_t left = 0, width = 0, top = 0, height = 0;
  bool operator==(const FormPosition&) const = default;
};

// The stored position of the dialog named formName, each value defaulting to current.
FormPosition LoadFormPos(std::string_view formName, const FormPosition& current);
void SaveFormPos(std::string_view formName, const FormPosition& position);

}  // namespace arvena::model
