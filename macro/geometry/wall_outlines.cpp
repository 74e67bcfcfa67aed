#include "macro/geometry/wall_outlines.h"

#include "contract/short_string.hpp"
#include "macro/geometry/offset.h"
#include "macro/geometry/orientation.h"
#include "macro/host/host_api.h"

namespace arvena::geometry {

namespace {

bool inDrawing(const entity& e) {
  return !dcal::isNil(e.addr);
}

void deleteIfAdded(entity& e) {
  if (inDrawing(e)) host().ent_del(&e);
  host().setnil(&e.addr);
}

bool reread(entity& e) {
  entity fresh{};
  if (!host().ent_get(&fresh, e.addr)) return false;
  e = fresh;
  return true;
}

}  // namespace

bool BuildWallOutlines(entity& space, entity& companion, const WallLineChoice& c, bool drawnHere) {
  const bool s = c.definedAtSurface, ws = c.createAtSurface, wc = c.createAtCentre;
  const double h = c.wallWidth / 2;
  const bool p = c.wallWidth > 0;
  companion = entity{};
  host().setnil(&companion.addr);
  SetOrientation(space, false);

  // Offsets to the wall centre go outwards (right of a counter-clockwise outline), to the surface
  // inwards.
  const auto offset = [&](int side) { return OffsetCopy(space, companion, false, side, h); };
  // The offset outline replaces the given one, which was never added.
  const auto replaceBy = [&](int side) {
    if (!offset(side)) return false;
    space = companion;
    companion = entity{};
    host().setnil(&companion.addr);
    return true;
  };

  bool ok = true;
  if (drawnHere) {
    if (s && !ws && p) {
      ok = replaceBy(kSideRight);
    } else if (s || wc) {
      ok = host().ent_add(&space) != 0;
      if (ok && ws && !s && p)
        ok = offset(kSideLeft);
      else if (ok && s && ws && wc && p)
        ok = offset(kSideRight);
      if (!ok) deleteIfAdded(space);
    } else {
      ok = replaceBy(kSideLeft);
    }
  } else if (ws && !s && p) {
    ok = offset(kSideLeft);
  }
  if (!ok) {
    companion = entity{};
    host().setnil(&companion.addr);
    return false;
  }

  // Given at the centre with both lines wanted: the surface outline is the space.
  if (ws && !s && wc && inDrawing(companion)) std::swap(space, companion);
  if (!reread(space)) {
    deleteIfAdded(companion);
    companion = entity{};
    return false;
  }
  if (inDrawing(companion)) reread(companion);
  return true;
}

}  // namespace arvena::geometry
