/*
 * Changes the hidden flags along a polyline's vertex chain and renames its fill attribute to
 * match. The two drawing-wide functions sort spaces by the wall-surface flag in their record and
 * pass the matching outlines to SetOutlineHidden.
 */
#include "macro/spaces/outline_visibility.h"

#include <string>
#include <vector>

#include "contract/short_string.hpp"
#include "macro/host/host_api.h"
#include "macro/model/space_scan.h"
#include "macro/record/space_record.h"
#include "macro/spaces/space_family.h"

namespace arvena::model {

namespace {

constexpr std::uint16_t kConnectorBits = 0x3;  // a void's start connector or closing vertex

// Without an attribute named from nothing happens, so hiding twice is harmless.
void renameFill(entity& e, std::string_view from, std::string_view to) {
  const str12 name = dcal::make<str12>(from);
  attrib a{};
  if (!host().atr_entfind(&e, &name, &a)) return;
  a.name = dcal::make<str12>(to);
  host().atr_update(&a);
}

// Every space polyline of the drawing, on every layer.
std::vector<entity> allSpaces() {
  // Collected first, so that no outline is changed while the scan is still running.
  std::vector<entity> spaces;
  mode_type mode = AllLayersSpaceScan();
  for (lgl_addr a = host().ent_first(&mode); !dcal::isNil(a); a = host().ent_next(a, &mode)) {
    entity e{};
    if (host().ent_get(&e, a) && IsSpace(e)) spaces.push_back(e);
  }
  return spaces;
}

bool atSurface(entity& space) {
  StandardAtr rec{};
  return ReadSpaceAtr(space, rec) && FlagSet(rec.Flags, space_flag::AtWallSurface);
}

}  // namespace

bool SetOutlineHidden(entity& polyline, bool hide) {
  if (polyline.enttype != entpln) return false;
  // Drawn with mode 0 before the flags change; showing draws with mode 1 after them.
  if (hide) host().ent_draw(&polyline, 0);
  lgl_addr at = polyline.u.pln.frstvert;
  pvrec v{};
  while (!dcal::isNil(at) && host().polyvert_get(&v, at, polyline.u.pln.frstvert)) {
    // Marker 2 on a straight side gives a connector, marker 4 does not, and an arc never is one.
    const bool connector = v.shape == 0 && (dcal_vert_marker(&v) & kConnectorBits) != 0;
    const bool hidden = hide || connector;
    // Only vertices whose flag differs are written back.
    if ((v.hidden != 0) != hidden) {
      v.hidden = hidden;
      host().polyvert_update(&v);
    }
    if (v.last) break;
    at = v.next;
  }
  if (hide) {
    renameFill(polyline, "DC_FILL", "ZR_FILL");
  } else {
    renameFill(polyline, "ZR_FILL", "DC_FILL");
    host().ent_draw(&polyline, 1);
  }
  return true;
}

void SetSurfaceOutlinesHidden(bool hide) {
  for (entity& s : allSpaces())
    if (atSurface(s)) SetOutlineHidden(s, hide);
}

void SetCentreOutlinesHidden(bool hide) {
  for (entity& s : allSpaces()) {
    if (!atSurface(s)) {
      SetOutlineHidden(s, hide);
      continue;
    }
    // A surface space's own outline stays as it is; without a companion nothing changes.
    entity companion{};
    if (FindCompanion(s, companion)) SetOutlineHidden(companion, hide);
  }
}

}  // namespace arvena::model
