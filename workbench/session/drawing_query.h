// What session checks read from the open drawing and the plug-in's settings, through the host's
// own functions: entity counts, attribute values of an entity, settings kept as drawing
// attributes and in the plug-in's ini file. Values come back as text: whole numbers in decimal,
// reals with up to 12 significant digits, points as "x y z", texts as they stand.
#pragma once

#include <optional>
#include <string>

#include "contract/dcal.h"
#include "workbench/session/script.h"

namespace arvena::wb::session {

// Entities of the selector's type (0 any) carrying its attribute (when named), on every layer.
// Nothing when the host cannot scan.
std::optional<int> countEntities(const EntitySelector& s, std::string* error);

// The value of attribute name on the selector's entity (its index-th in scan order); nothing with
// a reason when there is no such entity or attribute.
std::optional<std::string> entityAttribute(const EntitySelector& s, const std::string& name,
                                           std::string* error);

// A setting stored as a system attribute of the drawing; nothing when it is not there.
std::optional<std::string> drawingSetting(const std::string& name);

// A key of section [section] of an ini file; nothing when the file or key is missing.
std::optional<std::string> iniSetting(const std::string& path, const std::string& section,
                                      const std::string& name);

// An attribute's value as text.
std::string attributeText(const attrib& a);

// Two values agree: as numbers within a relative 1e-9 when both read as numbers, else exactly.
bool sameValue(const std::string& expected, const std::string& actual);

}  // namespace arvena::wb::session
