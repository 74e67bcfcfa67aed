/*
 * Looks up the polyline nearest a point and decides from the attributes on it whether it may serve
 * as an outline. A void takes whatever is found, while for a space the planner attribute is looked
 * for first and the space attribute only when that one is absent. The target is written as the
 * last step, so a refusal leaves the caller's entity as it was.
 */
#include "macro/interaction/pick_polyline.h"

#include <algorithm>
#include <cstddef>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/record/space_record.h"

namespace arvena::interaction {

namespace {

constexpr int kMsgUsePlannerRoom = 120;
constexpr int kMsgAlreadySpace = 138;
constexpr std::size_t kNumberField = 9;  // length byte and 8 characters
constexpr std::size_t kNumberMax = 8;
constexpr std::size_t kNameMax = 25;

// The length byte is capped at max, so a stored 200 in the 8-character number field reads 8 bytes
// and stops short of the name; a length of 0 gives an empty string.
std::string fieldAt(const std::uint8_t* bytes, std::size_t max) {
  const std::size_t n = std::min<std::size_t>(bytes[0], max);
  return std::string(
      dcal::utf8Cut(std::string_view(reinterpret_cast<const char*>(bytes + 1), n), max));
}

bool hasAttribute(entity& e, std::string_view name, attrib& a) {
  const str12 key = dcal::make<str12>(name);
  return host().atr_entfind(&e, &key, &a) != 0;
}

}  // namespace

PlannerRoom DecodePlannerRoom(const attrib& a) {
  return PlannerRoom{fieldAt(a.v.long_val, kNumberMax),
                     fieldAt(a.v.long_val + kNumberField, kNameMax)};
}

bool PickPolyline(MacroLocals& l, const Point& p, entity& target, bool forVoid,
                  bool* plannerTaken) {
  if (plannerTaken != nullptr) *plannerTaken = false;
  mode_type mode{};
  host().mode_init1(&mode);
  host().mode_enttype(&mode, entpln);
  entity found{};
  if (!host().ent_near(&found, p.x, p.y, &mode, false)) return false;
  if (!forVoid) {
    attrib a{};
    if (hasAttribute(found, kPlannerAttribute, a)) {
      if (!MessageQuestion(kMsgUsePlannerRoom)) return false;
      const PlannerRoom room = DecodePlannerRoom(a);
      dcal::assign(l.NextNum, room.number);
      dcal::assign(l.NextName, room.name);
      if (plannerTaken != nullptr) *plannerTaken = true;
    } else if (hasAttribute(found, model::kSpaceAttributeName, a)) {
      MessageInformation(kMsgAlreadySpace);
      return false;
    }
  }
  target = found;
  return true;
}

}  // namespace arvena::interaction
