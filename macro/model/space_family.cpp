/*
 * Finds the entities linked to a space by an attribute named after the space's tag, and rebuilds
 * the companion outline from the space. The tag comes from the space record. On the space itself
 * the tag attribute holds the label count N; on other entities an integer there picks a slot and a
 * text marks the further member. FindSpaceEntities widens its scan from the space's group to its
 * layer and then to all layers, while FindCompanion stops at the layer. When several entities
 * claim one slot in a scan, the one nearest the space's centroid wins.
 */
#include "macro/model/space_family.h"

#include <cstdint>
#include <optional>

#include "contract/short_string.hpp"
#include "macro/geometry/offset.h"
#include "macro/host/host_api.h"
#include "macro/model/space_record.h"

namespace arvena::model {

namespace {

double Distance(const Point& a, const Point& b) {
  return host().distance(&a, &b);
}

Point Centroid(const entity& pln) {
  Point c{};
  Point second{};
  double area = 0;
  host().pline_centroid(pln.u.pln.frstvert, pln.u.pln.lastvert, true, true, &c, &area, &second);
  return c;
}

// The slots of one family search: slot 0 the companion, 1..N the labels, N + 1 the further
// member. Each slot remembers the distance of its occupant from the space's centroid.
struct Slots {
  std::vector<std::optional<entity>> ent;
  std::vector<double> dist;
  std::vector<bool> locked;  // filled by an earlier pass: later passes leave it alone

  // Two more slots than labels: n = 3 gives indexes 0 to 4, with 4 for the further member.
  // FindSpaceEntities has turned away a negative n before this.
  explicit Slots(int n) : ent(n + 2), dist(n + 2, 0.0), locked(n + 2, false) {}

  // Covers slot 0 as well as the labels but not the last slot: for n = 3 it looks at 0 to 3, so a
  // missing further member alone does not widen the search.
  bool LabelSlotEmpty() const {
    for (std::size_t i = 0; i + 1 < ent.size(); ++i)
      if (!ent[i]) return true;
    return false;
  }
  void Lock() {
    for (std::size_t i = 0; i < ent.size(); ++i) locked[i] = ent[i].has_value();
  }
};

// One pass: every entity the scan returns that carries the tag goes to its slot.
void Pass(mode_type& mode, entity& space, std::string_view tag, int n, const Point& c,
          Slots& slots) {
  const str12 name = dcal::make<str12>(tag);
  host().mode_atr(&mode, &name);
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    // The space carries the tag too, with N as its value, and would otherwise compete for label
    // slot N.
    if (dcal::sameAddr(a, space.addr)) continue;
    entity e{};
    if (!host().ent_get(&e, a)) continue;
    attrib at{};
    if (!FindTagAttribute(e, tag, at)) continue;
    // With n = 3, integer 2 goes to slot 2, integer 5 is passed over and a text goes to slot 4.
    int slot = -1;
    if (at.atrtype == atr_int && at.v.int_val >= 0 && at.v.int_val <= n)
      slot = at.v.int_val;
    else if (at.atrtype == atr_str)
      slot = n + 1;
    if (slot < 0 || slots.locked[slot]) continue;
    const double d = Distance(EntityCentre(e), c);
    // Strictly nearer, so on equal distances the entity met first stays.
    if (!slots.ent[slot] || d < slots.dist[slot]) {
      slots.ent[slot] = e;
      slots.dist[slot] = d;
    }
  }
}

// The companion among the entities of one scan, nearest the centroid.
bool CompanionIn(mode_type& mode, entity& space, std::string_view tag, const Point& c,
                 entity& found) {
  const str12 name = dcal::make<str12>(tag);
  host().mode_atr(&mode, &name);
  bool have = false;
  // Means nothing until have is set: the first match is taken whatever its distance.
  double best = 0;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    if (dcal::sameAddr(a, space.addr)) continue;
    entity e{};
    if (!host().ent_get(&e, a)) continue;
    attrib at{};
    if (!FindTagAttribute(e, tag, at) || at.atrtype != atr_int || at.v.int_val != 0) continue;
    const double d = Distance(EntityCentre(e), c);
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
  if (e.enttype == entpln) return Centroid(e);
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
  // Without a usable count the family is the space alone, which still counts as success.
  if (!FindTagAttribute(space, tag, own) || own.atrtype != atr_int || own.v.int_val < 0)
    return true;
  const int n = own.v.int_val;
  Slots slots(n);
  const Point c = Centroid(space);

  mode_type mode{};
  host().mode_init(&mode);
  host().mode_group(&mode, &space);
  Pass(mode, space, tag, n, c, slots);
  if (slots.LabelSlotEmpty()) {
    // Locking keeps what the group scan found, even if the layer scan meets a nearer entity for
    // the same slot; slots still empty stay open.
    slots.Lock();
    host().mode_init(&mode);
    host().mode_1lyr(&mode, space.lyr);
    Pass(mode, space, tag, n, c, slots);
    if (slots.LabelSlotEmpty()) {
      slots.Lock();
      host().mode_init(&mode);
      host().mode_lyr(&mode, lyr_all);
      Pass(mode, space, tag, n, c, slots);
    }
  }
  // Empty slots are skipped, so an index in members does not give the slot number, though slot
  // order is kept.
  for (auto& e : slots.ent)
    if (e) members.push_back(*e);
  return true;
}

bool FindCompanion(entity& space, entity& companion) {
  StandardAtr rec{};
  if (!ReadSpaceAtr(space, rec)) return false;
  const std::string tag = dcal::str(rec.tag);
  const Point c = Centroid(space);
  mode_type mode{};
  host().mode_init(&mode);
  host().mode_group(&mode, &space);
  if (CompanionIn(mode, space, tag, c, companion)) return true;
  host().mode_init(&mode);
  host().mode_1lyr(&mode, space.lyr);
  return CompanionIn(mode, space, tag, c, companion);
}

bool RefreshCompanion(entity& space) {
  StandardAtr rec{};
  if (!ReadSpaceAtr(space, rec) || !FlagSet(rec.Flags, space_flag::AtWallSurface)) return false;
  entity companion{};
  if (!FindCompanion(space, companion)) return false;
  host().ent_draw(&companion, 0);
  // The offset is half the wall thickness, so a thickness of 6 gives 3.
  const bool ok = geometry::OffsetOutline(space, companion, true, geometry::kSideRight,
                                          rec.WallThick / 2, false);
  host().ent_draw(&companion, 1);
  return ok;
}

}  // namespace arvena::model
