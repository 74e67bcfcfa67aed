#include "macro/geometry/voids.h"

#include <vector>

#include "contract/short_string.hpp"
#include "macro/geometry/orientation.h"
#include "macro/geometry/vertex_chain.h"
#include "macro/host/host_api.h"
#include "macro/host/message_files.h"
#include "macro/host/process_state.h"
#include "macro/record/space_record.h"

namespace arvena::geometry {

namespace {

constexpr int kChainUnreadableMessage = 100;
constexpr std::uint8_t kShowAllOutlines = 3;

bool fail() {
  MessageInformation(kChainUnreadableMessage);
  return false;
}

}  // namespace

bool VoidSidesHidden(entity& space, std::uint8_t showPlin) {
  if (showPlin == kShowAllOutlines) return false;
  model::StandardAtr rec{};
  if (!model::ReadSpaceAtr(space, rec)) return false;
  const bool surface = model::FlagSet(rec.Flags, model::space_flag::AtWallSurface);
  // Bit 0 of the display mode shows surface outlines, bit 1 centre-line outlines.
  return (showPlin & (surface ? 1u : 2u)) == 0;
}

bool AddVoid(entity& space, entity& voidOutline) {
  return AddVoid(space, voidOutline, locals().ShowPlin);
}

bool AddVoid(entity& space, entity& voidOutline, std::uint8_t showPlin) {
  const bool hidden = VoidSidesHidden(space, showPlin);
  SetOrientation(voidOutline, true);

  pvrec start{};
  if (!IsPolyline(space) || dcal::isNil(space.u.pln.frstvert) ||
      !host().polyvert_get(&start, space.u.pln.frstvert, space.u.pln.frstvert)) {
    return fail();
  }
  // The whole void is read before anything is appended, so that a failure leaves no connector
  // without its void behind.
  const std::vector<pvrec> loop = ReadOuterLoop(voidOutline);
  if (loop.size() < 2) return fail();

  ent_polyline& pl = space.u.pln;
  pvrec connector = MakeVertex(start.pnt, 0, 0, true, kVoidStartBit);
  host().polyvert_add(&connector, &pl.frstvert, &pl.lastvert);
  // Void vertices are stored at alternating heights of plus and minus 12600001.
  double z = kVoidZ;
  for (const pvrec& w : loop) {
    Point p = w.pnt;
    p.z = z;
    z = -z;
    pvrec v = MakeVertex(p, IsArcVertex(w) ? 1 : 0, w.bulge, hidden);
    host().polyvert_add(&v, &pl.frstvert, &pl.lastvert);
  }
  pvrec closing = MakeVertex(loop.front().pnt, 0, 0, true, kVoidCloseBit);
  host().polyvert_add(&closing, &pl.frstvert, &pl.lastvert);
  host().ent_update(&space);
  return true;
}

}  // namespace arvena::geometry
