#include "macro/spaces/space_family.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/geometry/offset.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/record/space_record.h"
#include "macro/spaces/outline_visibility.h"

namespace arvena::model {

namespace {

double distance(const Point& a, const Point& b) {
  return host().distance(&a, &b);
}

Point centroid(const entity& pln) {
  Point c{};
  Point second{};
  double area = 0;
  host().pline_centroid(pln.u.pln.frstvert, pln.u.pln.lastvert, true, true, &c, &area, &second);
  return c;
}

// The slots of one family search: slot 0 the companion, 1..N the labels, N + 1 the further
// member. Only the slots that are filled are kept: N comes from the drawing and may be damaged, so
// nothing is sized from it. Distances from the space's centroid are measured only when two
// candidates meet in one slot, so that a family without duplicates reads no geometry.
struct Slot {
  entity ent{};
  std::optional<double> dist;  // measured once needed
  bool locked = false;         // filled by an earlier pass: later passes leave it alone
};

class Slots {
 public:
  Slots(std::int32_t n, entity& space) : labels_(n), space_(space) {}

  std::int64_t labels() const { return labels_; }
  std::int64_t furtherSlot() const { return labels_ + 1; }
  bool labelSlotEmpty() const {
    const auto labelSlots =
        static_cast<std::int64_t>(filled_.size()) - (filled_.count(furtherSlot()) ? 1 : 0);
    return labelSlots < labels_ + 1;
  }
  void lock() {
    for (auto& entry : filled_) entry.second.locked = true;
  }
  // The entity for a slot when the slot is empty or the entity lies nearer than its occupant.
  void offer(std::int64_t number, entity& e) {
    const auto found = filled_.find(number);
    if (found == filled_.end()) {
      filled_.emplace(number, Slot{e, std::nullopt, false});
      return;
    }
    Slot& slot = found->second;
    if (slot.locked) return;
    if (!slot.dist) slot.dist = distanceFromSpace(slot.ent);
    const double d = distanceFromSpace(e);
    if (d < *slot.dist) slot = Slot{e, d, false};
  }
  void appendTo(std::vector<entity>& members) const {
    for (const auto& entry : filled_) members.push_back(entry.second.ent);
  }

 private:
  double distanceFromSpace(entity& e) {
    if (!centroid_) centroid_ = centroid(space_);
    return distance(EntityCentre(e), *centroid_);
  }

  std::int64_t labels_;                  // N: slots 0..N are the companion and the labels
  std::map<std::int64_t, Slot> filled_;  // filled slots by number; N + 1 is the further member
  entity& space_;
  std::optional<Point> centroid_;
};

// One pass: every entity the scan returns that carries the tag goes to its slot.
void pass(mode_type& mode, entity& space, std::string_view tag, Slots& slots) {
  const str12 name = dcal::make<str12>(tag);
  host().mode_atr(&mode, &name);
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    if (dcal::sameAddr(a, space.addr)) continue;
    entity e{};
    if (!host().ent_get(&e, a)) continue;
    attrib at{};
    if (!FindTagAttribute(e, tag, at)) continue;
    std::int64_t slot = -1;
    if (at.atrtype == atr_int && at.v.int_val >= 0 && at.v.int_val <= slots.labels())
      slot = at.v.int_val;
    else if (at.atrtype == atr_str)
      slot = slots.furtherSlot();
    if (slot < 0) continue;
    slots.offer(slot, e);
  }
}

// The companion among the entities of one scan, nearest the centroid.
bool companionIn(mode_type& mode, entity& space, std::string_view tag, const Point& c,
                 entity& found) {
  const str12 name = dcal::make<str12>(tag);
  host().mode_atr(&mode, &name);
  bool have = false;
  double best = 0;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    if (dcal::sameAddr(a, space.addr)) continue;
    entity e{};
    if (!host().ent_get(&e, a)) continue;
    attrib at{};
    if (!FindTagAttribute(e, tag, at) || at.atrtype != atr_int || at.v.int_val != 0) continue;
    const double d = distance(EntityCentre(e), c);
    if (!have || d < best) {
      found = e;
      best = d;
      have = true;
    }
  }
  return have;
}

}  // namespace

bool FindTagAttribute(entity& e, std::string_view tag, attrib& a) {
  if (tag.empty()) return false;
  const str12 name = dcal::make<str12>(tag);
  return host().atr_entfind(&e, &name, &a);
}

bool IsCompanionOutline(entity& e, std::string_view tag) {
  attrib a{};
  return e.enttype == entpln && FindTagAttribute(e, tag, a) && a.atrtype == atr_int &&
         a.v.int_val == 0;
}

Point EntityCentre(entity& e) {
  if (e.enttype == entpln) return centroid(e);
  Point lo{};
  Point hi{};
  host().ent_extent(&e, &lo, &hi);
  Point m{};
  host().meanpnt(&lo, &hi, &m);
  return m;
}

bool FindSpaceEntities(entity& space, std::string& tag, std::vector<entity>& members) {
  members.clear();
  tag.clear();
  StandardAtr rec{};
  if (!ReadSpaceAtr(space, rec)) return false;
  tag = dcal::str(rec.tag);
  members.push_back(space);
  attrib own{};
  if (!FindTagAttribute(space, tag, own) || own.atrtype != atr_int || own.v.int_val < 0)
    return true;
  Slots slots(own.v.int_val, space);

  mode_type mode{};
  host().mode_init(&mode);
  host().mode_group(&mode, &space);
  pass(mode, space, tag, slots);
  if (slots.labelSlotEmpty()) {
    slots.lock();
    host().mode_init(&mode);
    host().mode_1lyr(&mode, space.lyr);
    pass(mode, space, tag, slots);
    if (slots.labelSlotEmpty()) {
      slots.lock();
      host().mode_init(&mode);
      host().mode_lyr(&mode, lyr_all);
      pass(mode, space, tag, slots);
    }
  }
  slots.appendTo(members);
  return true;
}

bool FindCompanion(entity& space, entity& companion) {
  StandardAtr rec{};
  if (!ReadSpaceAtr(space, rec)) return false;
  const std::string tag = dcal::str(rec.tag);
  const Point c = centroid(space);
  mode_type mode{};
  host().mode_init(&mode);
  host().mode_group(&mode, &space);
  if (companionIn(mode, space, tag, c, companion)) return true;
  host().mode_init(&mode);
  host().mode_1lyr(&mode, space.lyr);
  return companionIn(mode, space, tag, c, companion);
}

bool RefreshCompanion(entity& space) {
  StandardAtr rec{};
  if (!ReadSpaceAtr(space, rec) || !FlagSet(rec.Flags, space_flag::AtWallSurface)) return false;
  entity companion{};
  if (!FindCompanion(space, companion)) return false;
  // The rebuilt sides take the space's visibility; a hidden companion stays hidden.
  const std::vector<pvrec> before = geometry::ReadOuterLoop(companion);
  const bool hidden = !before.empty() && std::all_of(before.begin(), before.end(),
                                                     [](const pvrec& v) { return v.hidden; });
  host().ent_draw(&companion, 0);
  const bool ok = geometry::OffsetOutline(space, companion, true, geometry::kSideRight,
                                          rec.WallThick / 2, false);
  if (ok && hidden) SetOutlineHidden(companion, true);
  host().ent_draw(&companion, 1);
  return ok;
}

}  // namespace arvena::model
