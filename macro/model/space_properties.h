// The values the "Space Properties" dialog hands back, and how an existing space takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contract/dcal.h"
#include "macro/model/categories.h"
#include "macro/model/user_fields.h"

namespace arvena::model {

struct SpacePropertyValues {
  std::string number;    // up to 9 bytes
  std::string name;      // up to 25 bytes
  std::string category;  // up to 25 bytes; blank for none
  double floorZ = 0.0;
  CeilingChoice ceiling;  // the ceiling panel: type, flat height, use-Z
  double wallWidth = 0.0;
  bool atWallSurface = false;  // "Define by Wall Surface"
  bool createAtSurface = false;
  bool createAtCentre = false;
  bool fill = false;
  std::int32_t colour = 0;  // host colour: the first recent colour
  bool outline = true;
  int opacityPercent = 100;
  std::vector<UserFieldValue> fields;  // one per field that is not deleted
};

// Gives an existing space the edited values: the polyline's base and top, the record's number,
// name, category, wall thickness, ceiling height and option bits, its fill (added, changed or
// removed) and its user-field values. space is read again and left holding the updated entity.
// False when the space cannot be read.
bool ApplySpaceProperties(entity& space, const SpacePropertyValues& v);

}  // namespace arvena::model
