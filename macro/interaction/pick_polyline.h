// Choosing an existing polyline by a point: the outline of a new space (input mode 7) or of a
// void (void input mode 7).
#pragma once

#include <string>

#include "contract/dcal.h"
#include "macro/host/macro_locals.h"

namespace arvena::interaction {

// The attribute the maker's planner puts on its room polylines: its 256 bytes hold the room
// number (a length byte and 8 characters) and then its name (a length byte and 25 characters).
inline constexpr const char* kPlannerAttribute = "zrSWostelPln";

struct PlannerRoom {
  std::string number;
  std::string name;
};

// The number and name a planner attribute's bytes hold; lengths beyond their fields are cut.
PlannerRoom DecodePlannerRoom(const attrib& a);

// Finds the polyline nearest p into target. For a void any polyline is accepted. For a space: a
// polyline that is already a space is refused with message 138; a planner polyline asks message
// 120 and, on Yes, its number and name become the ones proposed for the new space (l.NextNum,
// l.NextName, as they are, not counted on) and plannerTaken is set; on No it is refused. False
// when no polyline is near p or it is refused.
bool PickPolyline(MacroLocals& l, const Point& p, entity& target, bool forVoid,
                  bool* plannerTaken = nullptr);

}  // namespace arvena::interaction
