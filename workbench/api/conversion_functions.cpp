// The host's conversions between numbers and text: lengths and angles in the drawing's current
// units and style (read from the saved variables), plot scales and text counters. Each one hands
// its work to the pure functions of workbench/geometry.
#include "contract/short_string.hpp"
#include "workbench/api/host_api.h"
#include "workbench/geometry/angle_text.h"
#include "workbench/geometry/length_text.h"
#include "workbench/geometry/plot_scales.h"
#include "workbench/geometry/text_increment.h"

namespace geo = arvena::wb::geometry;

namespace {

const savevar& savedVariables() {
  static const savevar defaults{};
  const savevar* sv = PGSavevar();
  return sv ? *sv : defaults;
}

}  // namespace

extern "C" {

void DCAL_CALL cvdisst(double dis, str255* text) {
  if (text) dcal::assign(*text, geo::formatLength(dis, savedVariables(), false));
}

void DCAL_CALL tostr(double dis, str255* text, dcal_bool showunits) {
  if (text) dcal::assign(*text, geo::formatLength(dis, savedVariables(), showunits != 0));
}

dcal_bool DCAL_CALL todis(const str255* text, double* dis) {
  if (!text) return 0;
  const auto v = geo::parseLength(dcal::view(*text), savedVariables());
  if (!v) return 0;
  if (dis) *dis = *v;
  return 1;
}

void DCAL_CALL cvangst(double ang, str255* text) {
  if (text) dcal::assign(*text, geo::formatAngle(ang, savedVariables()));
}

void DCAL_CALL ang2str(double ang, str255* text) {
  if (text) dcal::assign(*text, geo::formatAngle(ang, savedVariables()));
}

dcal_bool DCAL_CALL Str2Ang(const str255* text, int32_t flags, double* ang) {
  if (!text) return 0;
  const auto v = geo::parseAngle(dcal::view(*text), flags, savedVariables());
  if (!v) return 0;
  if (ang) *ang = *v;
  return 1;
}

double DCAL_CALL scale_get(int32_t index) {
  return geo::plotScaleFactor(index);
}

void DCAL_CALL strinc(str255* text) {
  if (!text) return;
  const std::string next = geo::incrementText(dcal::view(*text));
  // A counter that would no longer fit is left as it is rather than cut to a different value.
  if (next.size() <= sizeof(text->s)) dcal::assign(*text, next);
}

}  // extern "C"
