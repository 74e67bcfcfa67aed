#include "macro/spaces/pick_space.h"

#include <cmath>
#include <limits>

#include "contract/short_string.hpp"
#include "macro/geometry/point_in_outline.h"
#include "macro/geometry/tolerance.h"
#include "macro/host/host_api.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"

namespace arvena::model {

namespace {

SpaceChooser* gChooser = nullptr;

// Every entity of the scan at p: each one found is marked so that asking again returns the next;
// the marks are cleared before returning.
std::vector<entity> entitiesAt(const Point& p, mode_type& mode) {
  std::vector<entity> found;
  entity e{};
  while (host().ent_near(&e, p.x, p.y, &mode, true)) {
    host().ent_setunused(&e, true);
    found.push_back(e);
  }
  for (entity& f : found) host().ent_setunused(&f, false);
  return found;
}

std::string recordTag(entity& e) {
  StandardAtr rec{};
  return ReadSpaceAtr(e, rec) ? dcal::str(rec.tag) : std::string();
}

bool holdsPoint(const Point& p, const entity& pln) {
  const auto where = geometry::PointInPln(p, pln);
  return where == geometry::kOnArc || where == geometry::kInside;
}

// For the inside option: p lies inside the outline or on one of its sides. A point exactly on a
// straight side or a vertex (where snapping puts it) is not decided by the inside test.
bool holdsOrTouches(const Point& p, const entity& pln) {
  return holdsPoint(p, pln) || DistanceToOutline(p, pln) < geometry::kPointTolerance;
}

// The space of the family whose tag tag is: the polylines carrying it that are spaces, one
// holding p first, then the nearer outline.
bool spaceOfTag(const Point& p, const std::string& tag, entity& space) {
  mode_type mode{};
  host().mode_init(&mode);
  host().mode_lyr(&mode, lyr_all);
  host().mode_enttype(&mode, entpln);
  const str12 name = dcal::make<str12>(tag);
  host().mode_atr(&mode, &name);
  bool have = false;
  bool bestHolds = false;
  double bestDist = 0;
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    if (!host().ent_get(&e, a) || !IsSpace(e)) continue;
    const bool holds = holdsPoint(p, e);
    const double d = DistanceToOutline(p, e);
    if (!have || (holds && !bestHolds) || (holds == bestHolds && d < bestDist)) {
      space = e;
      bestHolds = holds;
      bestDist = d;
      have = true;
    }
  }
  return have;
}

// With neither option: the nearest entity of any kind leads to its space.
bool nearestFamily(const Point& p, std::string& tag, entity& space) {
  mode_type mode{};
  host().mode_init(&mode);
  entity e{};
  if (!host().ent_near(&e, p.x, p.y, &mode, false)) return false;
  if (IsSpace(e)) {
    space = e;
    tag = recordTag(e);
    return true;
  }
  std::string familyTag;
  attrib a{};
  for (lgl_addr at = host().atr_entfirst(&e); !dcal::isNil(at); at = host().atr_next(&a)) {
    if (!host().atr_get(&a, at)) break;
    const std::string_view name = dcal::view(a.name);
    if (name.substr(0, 3) == "zr~") {
      familyTag = std::string(name);
      break;
    }
  }
  if (familyTag.empty() || !spaceOfTag(p, familyTag, space)) return false;
  tag = recordTag(space);
  return true;
}

}  // namespace

SpaceChooser* SetSpaceChooser(SpaceChooser* chooser) {
  SpaceChooser* previous = gChooser;
  gChooser = chooser;
  return previous;
}

double DistanceToOutline(const Point& p, const entity& polyline) {
  // The host gives squared distances to segments and arcs.
  double best = std::numeric_limits<double>::infinity();
  for (const auto& side : geometry::ChainSides(polyline)) {
    const double d = side.shape == 0
                         ? host().dis_from_seg(&side.p1, &side.p2, &p)
                         : host().dis_from_arc(&side.cntr, side.radius, side.bang, side.eang, &p);
    if (d < best) best = d;
  }
  return std::sqrt(best);
}

bool PickSpace(const Point& p, bool onOutline, bool inside, std::string& tag, entity& space) {
  mode_type mode{};
  InitSpaceScan(mode);
  std::vector<entity> found = entitiesAt(p, mode);
  if (found.empty()) {
    if (!onOutline && !inside) return nearestFamily(p, tag, space);
    return false;
  }
  const savevar* sv = host().PGSavevar();
  const double aperture = (sv ? sv->pickaper : 0) * host().pixsize();
  std::vector<entity> candidates;
  for (entity& e : found) {
    if (!IsSpace(e)) continue;
    if (onOutline && !(DistanceToOutline(p, e) <= aperture)) continue;
    if (inside && !holdsOrTouches(p, e)) continue;
    candidates.push_back(e);
  }
  if (candidates.empty()) return false;
  std::size_t chosen = 0;
  if (candidates.size() > 1 && gChooser) {
    std::vector<lgl_addr> addrs;
    for (const entity& c : candidates) addrs.push_back(c.addr);
    const auto pick = gChooser->choose(addrs);
    if (!pick || *pick >= candidates.size()) return false;
    chosen = *pick;
  }
  space = candidates[chosen];
  tag = recordTag(space);
  return true;
}

}  // namespace arvena::model
