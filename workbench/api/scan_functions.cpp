// Host functions that set up scan modes and run scans.
#include <algorithm>
#include <cstring>

#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/api/host_state.h"
#include "workbench/drawing/document.h"

using arvena::wb::document;
using arvena::wb::ScanMode;
using arvena::wb::ScanScope;

namespace {

// The mode held in the caller's record, or a fresh one when the record was never initialised.
ScanMode current(const mode_type* m) {
  ScanMode s;
  if (!arvena::wb::readScanMode(*m, s)) s = arvena::wb::defaultScanMode();
  return s;
}

// Decodes the caller's record, lets `f` alter it and writes it back, so successive mode_ calls add
// up in one record. A null record is ignored.
template <typename F>
void change(mode_type* m, F f) {
  if (!m) return;
  ScanMode s = current(m);
  f(s);
  arvena::wb::writeScanMode(*m, s);
}

}  // namespace

extern "C" {

void DCAL_CALL mode_init(mode_type* m) {
  if (m) arvena::wb::writeScanMode(*m, arvena::wb::defaultScanMode());
}

void DCAL_CALL mode_init1(mode_type* m) {
  mode_init(m);
}

// The range check comes before the cast, so an unknown scope leaves the mode as it was.
void DCAL_CALL mode_lyr(mode_type* m, int32_t scope) {
  if (scope < lyr_curr || scope > lyr_all) return;
  change(m, [&](ScanMode& s) { s.scope = static_cast<ScanScope>(scope); });
}

// Scope is a single field: of mode_lyr, mode_1lyr, mode_group and mode_ss, the last one called
// decides it.
void DCAL_CALL mode_1lyr(mode_type* m, lgl_addr lyr) {
  change(m, [&](ScanMode& s) {
    s.scope = ScanScope::oneLayer;
    s.layer = arvena::wb::layerId(lyr);
  });
}

// Each type sets one bit of a 32-bit mask, hence the limit of 31. Calls with 3 and 5 add bits 0x08
// and 0x20, so both types are accepted.
void DCAL_CALL mode_enttype(mode_type* m, int32_t enttype) {
  if (enttype < 0 || enttype > 31) return;
  change(m, [&](ScanMode& s) { s.typeMask |= 1u << enttype; });
}

void DCAL_CALL mode_atr(mode_type* m, const str12* name) {
  if (!name) return;
  change(m, [&](ScanMode& s) {
    const std::string_view n = dcal::view(*name);
    s.hasAttribute = 1;
    s.attributeLen = static_cast<uint8_t>(n.size());
    // Zeroed first so that a shorter name leaves no tail of a longer one set earlier.
    std::memset(s.attributeName, 0, sizeof s.attributeName);
    std::memcpy(s.attributeName, n.data(), n.size());
  });
}

// The corners may come in any order: (5, 1) and (2, 8) are stored as 2, 1, 5, 8. Z plays no part.
void DCAL_CALL mode_box(mode_type* m, const Point* c1, const Point* c2) {
  if (!c1 || !c2) return;
  change(m, [&](ScanMode& s) {
    s.hasBox = 1;
    s.box[0] = std::min(c1->x, c2->x);
    s.box[1] = std::min(c1->y, c2->y);
    s.box[2] = std::max(c1->x, c2->x);
    s.box[3] = std::max(c1->y, c2->y);
  });
}

// Without an entity the group is 0, though the scope still changes to group.
void DCAL_CALL mode_group(mode_type* m, entity* e) {
  change(m, [&](ScanMode& s) {
    s.scope = ScanScope::group;
    s.group = e ? document().groupOf(e->addr) : 0;
  });
}

void DCAL_CALL mode_ss(mode_type* m, int32_t set) {
  change(m, [&](ScanMode& s) {
    s.scope = ScanScope::selectionSet;
    s.set = set;
  });
}

void DCAL_CALL mode_ignore(mode_type* m, dcal_bool ignore) {
  change(m, [&](ScanMode& s) { s.ignoreUnused = ignore ? 1 : 0; });
}

// Unlike the setters, which fall back to the default mode, a scan with an unreadable record finds
// nothing.
lgl_addr DCAL_CALL ent_first(mode_type* m) {
  ScanMode s;
  if (!m || !arvena::wb::readScanMode(*m, s)) return dcal::nilAddr();
  return document().scanFirst(s);
}

// A nil address gives nil again, so stepping past the end of a scan does not start it over.
lgl_addr DCAL_CALL ent_next(lgl_addr addr, mode_type* m) {
  ScanMode s;
  if (!m || !arvena::wb::readScanMode(*m, s) || dcal::isNil(addr)) return dcal::nilAddr();
  return document().scanNext(addr, s);
}

dcal_bool DCAL_CALL ent_near(entity* e, double x, double y, mode_type* m, dcal_bool unused) {
  ScanMode s;
  if (!e || !m || !arvena::wb::readScanMode(*m, s)) return false;
  auto& doc = document();
  // The pick radius is saved in pixels and searched in drawing units: 10 pixels at 0.5 units per
  // pixel reach 5 units. A negative setting counts as 0.
  const double radius = std::max(0, doc.saved().pickradius) * doc.pixelSize();
  const lgl_addr found = doc.nearest(s, x, y, radius, unused != 0);
  // The caller's entity is filled only after something was found.
  return !dcal::isNil(found) && doc.getEntity(found, *e);
}

}  // extern "C"
