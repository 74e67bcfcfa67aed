// Scans: stepping through the entities a scan mode selects, in drawing order, and the nearest one
// to a point. Each scan walks the smallest index that covers it (an attribute name, a group, a
// selection set, a box query, the layers in scope) and tests the other conditions on what it
// finds, so that its cost follows what it returns rather than the size of the drawing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "contract/short_string.hpp"
#include "workbench/drawing/document.h"
#include "workbench/drawing/entity_geometry.h"
#include "workbench/drawing/entity_record.h"

namespace arvena::wb {

namespace {

// The distance from (x, y) to the nearest point of the extent in plan.
double boxDistance(const Extent& box, double x, double y) {
  // At most one of the outer terms is positive, and inside the box's span the zero wins. For a box
  // from 2 to 6 and x = 9 the terms are -7, 0 and 3, so dx is 3; with a dy of 4 the distance is 5.
  const double dx = std::max({box.lo.x - x, 0.0, x - box.hi.x});
  const double dy = std::max({box.lo.y - y, 0.0, y - box.hi.y});
  return std::hypot(dx, dy);
}

// Far more than the rounding of a distance measured among these coordinates.
double roundingMargin(const Extent& box, double x, double y) {
  // The floor of 1.0 keeps the margin from shrinking to nothing near the origin. Coordinates up to
  // 5000 give a margin of 0.000005.
  const double size = std::max({std::abs(x), std::abs(y), std::abs(box.lo.x), std::abs(box.lo.y),
                                std::abs(box.hi.x), std::abs(box.hi.y), 1.0});
  return 1e-9 * size;
}

// One index the scan may walk: the next identifier after `after`, or 0.
struct Driver {
  // One of the four pointers is set, or none, in which case next() merges the layers.
  const IdList* list = nullptr;
  const std::set<Id>* set = nullptr;
  const std::map<Id, int>* map = nullptr;
  const std::vector<Id>* sorted = nullptr;
  std::vector<const IdList*> layers;
  // The number of entities the walk could visit, by which scanNext chooses among drivers.
  std::size_t size = 0;

  // Looks for the first identifier greater than the given one, so that one need not be in the
  // index any more. The sorted vector must be in ascending order.
  Id next(Id after) const {
    if (list) return list->next(after);
    if (set) {
      auto it = set->upper_bound(after);
      return it == set->end() ? 0 : *it;
    }
    if (map) {
      auto it = map->upper_bound(after);
      return it == map->end() ? 0 : it->first;
    }
    if (sorted) {
      auto it = std::upper_bound(sorted->begin(), sorted->end(), after);
      return it == sorted->end() ? 0 : *it;
    }
    // Takes the smallest successor among the layers, which keeps identifiers ascending across
    // them: with 3, 8 on one layer and 5 on another, 3 is followed by 5 and then by 8.
    Id best = 0;
    for (const IdList* s : layers) {
      const Id id = s->next(after);
      if (id && (!best || id < best)) best = id;
    }
    return best;
  }
};

std::string modeAttributeName(const ScanMode& m) {
  // The name is taken by its length, capped at 12, and needs no terminator.
  return std::string(m.attributeName, std::min<std::size_t>(m.attributeLen, 12));
}

}  // namespace

// The layers to walk for a scope that goes by layer, sorted by identifier; a group or a selection
// set gives none, and so does a single layer that does not exist.
std::vector<Id> Document::scanLayers(const ScanMode& m) const {
  std::vector<Id> out;
  switch (m.scope) {
    case ScanScope::currentLayer:
      out.push_back(storage_->meta().currentLayer);
      break;
    case ScanScope::oneLayer:
      if (storage_->layer(m.layer)) out.push_back(m.layer);
      break;
    case ScanScope::onLayers:
    case ScanScope::allLayers:
      for (Id id : storage_->meta().layerOrder) {
        const LayerRecord* r = storage_->layer(id);
        if (r && r->role == LayerRole::ordinary && (m.scope == ScanScope::allLayers || r->on))
          out.push_back(id);
      }
      break;
    default:
      break;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Takes entities whose extents touch or cross the box, whereas boxResult asks for those within it.
// Sorting puts them in ascending identifiers, the order the scans use.
std::vector<Id> Document::entitiesMeeting(const PlanBox& box) {
  refreshExtents();
  std::vector<Id> ids = storage_->spatial().intersecting(box);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Stepping through a box scan asks for the same box at each step, so the answer is kept until the
// drawing's revision or one of the four given numbers changes. The reference is good until the
// next call that refills the cache.
const std::vector<Id>& Document::boxResult(const ScanMode& m) {
  refreshExtents();
  if (boxCache_.revision != revision_ || !std::equal(m.box, m.box + 4, boxCache_.box)) {
    // The corners may come in any order: 8, 1, 2, 5 becomes the box from (2, 1) to (8, 5).
    PlanBox b{std::min(m.box[0], m.box[2]), std::min(m.box[1], m.box[3]),
              std::max(m.box[0], m.box[2]), std::max(m.box[1], m.box[3])};
    boxCache_.ids = storage_->spatial().within(b);
    std::sort(boxCache_.ids.begin(), boxCache_.ids.end());
    std::copy(m.box, m.box + 4, boxCache_.box);
    boxCache_.revision = revision_;
  }
  return boxCache_.ids;
}

// Looks up the attribute's index for a single test; scanNext does that once and hands the result
// to the other overload for all its candidates.
bool Document::passes(Id id, const ScanMode& m) const {
  return passes(id, m,
                m.hasAttribute ? storage_->entitiesWithAttribute(modeAttributeName(m)) : nullptr);
}

// Tests every condition of the mode, including the one whose index is being walked, so the result
// does not depend on which driver was chosen.
bool Document::passes(Id id, const ScanMode& m, const std::map<Id, int>* withAttribute) const {
  const EntityRecord* r = storage_->entity(id);
  if (!r) return false;
  // A mask of 0 lets all types through. Otherwise type 3, for example, needs the bit of value 8;
  // the range test comes first because shifting by more than 31 is undefined.
  if (m.typeMask && (r->type < 0 || r->type > 31 || !(m.typeMask & (1u << r->type)))) return false;
  if (m.ignoreUnused && unused_.count(id)) return false;
  switch (m.scope) {
    case ScanScope::group:
      // Group 0 stands for no group and matches nothing.
      if (r->group != m.group || !m.group) return false;
      break;
    case ScanScope::selectionSet:
      if (!setMembers(m.set).count(id)) return false;
      break;
    case ScanScope::currentLayer:
      if (r->layer != storage_->meta().currentLayer) return false;
      break;
    case ScanScope::oneLayer:
      if (r->layer != m.layer) return false;
      break;
    case ScanScope::onLayers:
    case ScanScope::allLayers: {
      const LayerRecord* l = storage_->layer(r->layer);
      // Entities on scratch or symbol layers stay out of both scopes, whether the layer is on or
      // not.
      if (!l || l->role != LayerRole::ordinary) return false;
      if (m.scope == ScanScope::onLayers && !l->on) return false;
      break;
    }
  }
  if (m.hasAttribute && (!withAttribute || !withAttribute->count(id))) return false;
  if (m.hasBox) {
    // An entity without an extent has no place in the plan and so lies in no box.
    if (r->extent.empty) return false;
    const double x0 = std::min(m.box[0], m.box[2]), x1 = std::max(m.box[0], m.box[2]);
    const double y0 = std::min(m.box[1], m.box[3]), y1 = std::max(m.box[1], m.box[3]);
    // The whole extent must lie in the box; touching its edge still counts as inside.
    if (r->extent.lo.x < x0 || r->extent.hi.x > x1 || r->extent.lo.y < y0 || r->extent.hi.y > y1)
      return false;
  }
  return true;
}

lgl_addr Document::scanFirst(const ScanMode& m) {
  return scanNext(lgl_addr{0, 0}, m);
}

// Keeps no position between calls: the walk resumes at the first identifier above the given one,
// so a scan goes on even if that entity has been deleted meanwhile.
lgl_addr Document::scanNext(lgl_addr after, const ScanMode& m) {
  refreshExtents();
  const Id from = entityId(after);
  // An address of another kind, such as a vertex, ends the scan, since its number would mean
  // nothing among entities.
  if (!dcal::isNil(after) && after.page != static_cast<int32_t>(AddrKind::entity))
    return lgl_addr{0, 0};

  // Candidates: every index that covers the scan; the smallest is walked.
  std::vector<Driver> drivers;
  // At most three drivers arise: one for the scope, one for the attribute and one for the box.
  drivers.reserve(3);
  static const IdList kEmpty;
  switch (m.scope) {
    case ScanScope::group: {
      const IdList* g = storage_->entitiesInGroup(m.group);
      Driver d;
      // An unknown group gets the empty list, so the driver still counts as one of size 0 and the
      // scan ends at once.
      d.list = g ? g : &kEmpty;
      drivers.push_back(std::move(d));
      break;
    }
    case ScanScope::selectionSet: {
      Driver d;
      d.set = &setMembers(m.set);
      d.size = d.set->size();
      drivers.push_back(std::move(d));
      break;
    }
    default: {
      Driver d;
      for (Id l : scanLayers(m)) {
        if (const IdList* s = storage_->entitiesOnLayer(l)) {
          d.layers.push_back(s);
          d.size += s->size();
        }
      }
      // A single layer is walked directly, without the merge; with none, the empty list stands in.
      if (d.layers.size() == 1) {
        d.list = d.layers.front();
      } else if (d.layers.empty()) {
        d.list = &kEmpty;
      }
      drivers.push_back(std::move(d));
      break;
    }
  }
  // Sets the size for a group, a single layer or no layer. It has to run while the scope's driver
  // is the last in the vector.
  if (drivers.back().list) drivers.back().size = drivers.back().list->size();
  const std::map<Id, int>* with =
      m.hasAttribute ? storage_->entitiesWithAttribute(modeAttributeName(m)) : nullptr;
  if (m.hasAttribute) {
    static const std::map<Id, int> kNone;
    Driver d;
    d.map = with ? with : &kNone;
    d.size = d.map->size();
    drivers.push_back(d);
  }
  if (m.hasBox) {
    Driver d;
    d.sorted = &boxResult(m);
    d.size = d.sorted->size();
    drivers.push_back(d);
  }
  // With 5000 entities on the layers, 40 carrying the attribute and 12 in the box, the walk visits
  // at most those 12. Of equal sizes the first driver is taken.
  const Driver& best = *std::min_element(
      drivers.begin(), drivers.end(), [](const auto& a, const auto& b) { return a.size < b.size; });
  for (Id id = best.next(from); id; id = best.next(id))
    if (passes(id, m, with)) return entityAddr(id);
  return lgl_addr{0, 0};
}

// The first question at a place measures the candidates in one pass; a second one ranks them all,
// and later ones read that ranking. The mode and skipUnused may differ from call to call, because
// they are not part of what is cached.
lgl_addr Document::nearest(const ScanMode& m, double x, double y, double radius, bool skipUnused) {
  refreshExtents();
  // Written as a negation so that a radius that is NaN is refused as well as a negative one.
  if (!(radius >= 0) || !std::isfinite(x) || !std::isfinite(y)) return lgl_addr{0, 0};
  const PlanBox around{x - radius, y - radius, x + radius, y + radius};
  Id best = 0;
  double bestDist = std::numeric_limits<double>::infinity();
  double bestSize = 0;
  const double box[4] = {around.minx, around.miny, around.maxx, around.maxy};
  const SpatialIndex& index = storage_->spatial();
  NearCache& cache = nearCache_;
  // The index's version is part of the key, so a change to the index discards both the candidates
  // and their ranking.
  if (cache.version != index.version() || !std::equal(box, box + 4, cache.box) || cache.x != x ||
      cache.y != y || cache.radius != radius) {
    cache.ids = index.intersecting(around);
    std::copy(box, box + 4, cache.box);
    cache.x = x;
    cache.y = y;
    cache.radius = radius;
    cache.version = index.version();
    cache.asked = 0;
    cache.ranked.clear();
  }
  // True exactly once for a place, so the ranking is built on the second question and not added to
  // again.
  if (++cache.asked == 2) {
    // Asked again at the same place: the entities within the radius, nearest first; of two as
    // near, the smaller, then the later one, as below.
    for (Id id : cache.ids) {
      const EntityRecord* r = storage_->entity(id);
      if (!r) continue;
      entity e;
      entityFromRecord(*r, id, *storage_, e);
      const double d = entityDistance(e, *storage_, x, y);
      // The negated form also drops a distance that is NaN, which would upset the sort below.
      if (!(d <= radius)) continue;
      cache.ranked.push_back(
          {d, (r->extent.hi.x - r->extent.lo.x) * (r->extent.hi.y - r->extent.lo.y), id});
    }
    std::sort(cache.ranked.begin(), cache.ranked.end(),
              [](const NearCache::Ranked& a, const NearCache::Ranked& b) {
                if (a.dist != b.dist) return a.dist < b.dist;
                if (a.size != b.size) return a.size < b.size;
                return a.id > b.id;
              });
  }
  if (cache.asked >= 2) {
    // The list runs from the nearest outward, so the first entity that passes is the answer.
    for (const NearCache::Ranked& c : cache.ranked) {
      if (skipUnused && unused_.count(c.id)) continue;
      if (passes(c.id, m)) return entityAddr(c.id);
    }
    return lgl_addr{0, 0};
  }
  for (Id id : cache.ids) {
    if (skipUnused && unused_.count(id)) continue;
    if (!passes(id, m)) continue;
    const EntityRecord& r = *storage_->entity(id);
    // A line lies no nearer than its extent: one clearly beyond the radius or beyond the best
    // found so far is passed over without being read (the margin covers rounding).
    if (r.type == entlin && !r.extent.empty &&
        boxDistance(r.extent, x, y) > std::min(radius, bestDist) + roundingMargin(r.extent, x, y))
      continue;
    entity e;
    entityFromRecord(r, id, *storage_, e);
    const double d = entityDistance(e, *storage_, x, y);
    if (!(d <= radius)) continue;
    const double size = (r.extent.hi.x - r.extent.lo.x) * (r.extent.hi.y - r.extent.lo.y);
    // Must rank exactly as the sort above does, or the answer would change between the first and
    // the second question. At equal distance an extent of area 4 beats one of 9; at equal area
    // too, entity 8 beats entity 5.
    const bool better =
        d < bestDist || (d == bestDist && (size < bestSize || (size == bestSize && id > best)));
    if (better) {
      best = id;
      bestDist = d;
      bestSize = size;
    }
  }
  return entityAddr(best);
}

}  // namespace arvena::wb
