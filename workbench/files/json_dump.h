// A JSON picture of the whole open drawing for tools and tests: the layers with their attributes,
// every entity with all its fields, polyline vertices, entity attributes, the drawing's own
// (system) attributes and the saved variables. Layers come in the drawing's layer order, entities
// layer by layer in the drawing's order, attributes in the order they were attached, object keys
// sorted, so the same drawing always gives the same text.
//
// Attribute values by kind: 0 "int", 1 "real", 2 "text", 3 "distance", 4 "angle", 5 "point"; kind 8
// keeps 256 bytes, shown as "text" (the bytes its length byte counts, as UTF-8 with invalid bytes
// replaced) and "hex" (all 256 bytes, two lower-case digits each). Polyline vertices carry "shape",
// "hidden" and, for arc vertices, "bulge"; straight vertices carry the 16-bit "marker" word
// instead.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "contract/dcal.h"

namespace arvena::wb::files {

struct DumpOptions {
  // Entity, layer, vertex and attribute addresses as the host hands them out. They are stable
  // within one run but not a property of the drawing; leave them out to compare drawings.
  bool addresses = true;
};

// The name of an entity type ("line", "arc", ... "polyline"), or "type N" for others.
std::string entityTypeName(int32_t type);

// The attribute's kind and value as JSON.
nlohmann::json attributeJson(const attrib& a, const DumpOptions& options);

// The whole drawing.
nlohmann::json dumpDrawing(const DumpOptions& options = {});

// The drawing as indented JSON text.
std::string dumpDrawingText(const DumpOptions& options = {});

}  // namespace arvena::wb::files
