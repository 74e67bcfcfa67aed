/*
 * Reads, writes and removes the solid fill attribute of a space polyline. Lookups go through
 * findFill, which accepts the active and the parked name, so callers need not know whether the
 * outline is shown at the moment.
 */
#include "macro/model/space_fill.h"

#include <cstring>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/host/process_state.h"

namespace arvena::model {

namespace {

constexpr const char* kFillName = "DC_FILL";
constexpr const char* kParkedFillName = "ZR_FILL";

bool findFill(entity& space, attrib& a) {
  // The active name is tried first and wins if both are present.
  for (const char* n : {kFillName, kParkedFillName}) {
    const str12 name = dcal::make<str12>(n);
    if (host().atr_entfind(&space, &name, &a)) return true;
  }
  return false;
}

}  // namespace

std::optional<SpaceFill> FillForNewSpace() {
  const MacroLocals& l = locals();
  if (!l.PlnFill) return std::nullopt;
  SpaceFill f;
  f.colour = l.FillColours[0];
  // Colour 0 stands for an empty recent-colour entry.
  if (f.colour == 0) f.colour = host().PGSavevar()->color;
  f.outline = l.FilOutLn != 0;
  f.opacity = l.Opacity;
  return f;
}

bool AttachSpaceFill(entity& space, const SpaceFill& fill) {
  attrib made{};
  host().InitSolidFillAttribute(&made, fill.colour, fill.outline ? 1 : 0, fill.opacity);
  attrib existing{};
  if (findFill(space, existing)) {
    // Keep the attribute's name: a parked fill stays parked until its outline is shown again.
    existing.atrtype = made.atrtype;
    // Copies the value alone, out of an attribute the host has just built, so the one already on
    // the entity is updated in place.
    std::memcpy(&existing.v, &made.v, sizeof made.v);
    return host().atr_update(&existing) != 0;
  }
  return host().atr_add2ent(&space, &made) != 0;
}

bool RemoveSpaceFill(entity& space) {
  attrib a{};
  if (!findFill(space, a)) return false;
  return host().atr_delent(&space, &a) != 0;
}

std::optional<SpaceFill> ReadSpaceFill(entity& space) {
  attrib a{};
  if (!findFill(space, a) || a.atrtype != atr_str255) return std::nullopt;
  dcal_fill raw;
  std::memcpy(&raw, a.v.long_val, sizeof raw);
  // The value is accepted as a fill record when its marker byte matches; other text of this kind
  // gives no fill.
  if (raw.magic != 'F') return std::nullopt;
  return SpaceFill{raw.color, raw.outline != 0, raw.opacity};
}

}  // namespace arvena::model
