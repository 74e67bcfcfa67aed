/*
 * Gives the host's input calls one shape: the host gets the address of l.InputResult and of a want
 * code, and the code it writes is returned. Starting want at 0 means a call that writes nothing
 * returns 0. The answer is read by the input step of a later host call, so a value passed by
 * reference has to live in the state block, as l.TypedSpacing does, and not on the menu's stack.
 */
#include "macro/interaction/requests.h"

#include "macro/host/host_api.h"
#include "macro/platform/beep.h"

namespace arvena::interaction {

std::int32_t RequestPoint(MacroLocals& l) {
  std::int32_t want = 0;
  host().getpointp(&l.InputResult, &want);
  return want;
}

std::int32_t RequestDistance(MacroLocals& l, double& value) {
  std::int32_t want = 0;
  host().callDGetDis(&value, &l.InputResult, &want);
  return want;
}

std::int32_t RequestReal(MacroLocals& l, double& value, std::int32_t kind) {
  std::int32_t want = 0;
  host().callDGetReal(&value, kind, &l.InputResult, &want);
  return want;
}

std::int32_t RequestInteger(MacroLocals& l, std::int32_t& value) {
  std::int32_t want = 0;
  host().getint(&value, &l.InputResult, &want);
  return want;
}

std::int32_t RequestColour(MacroLocals& l, std::int32_t& value) {
  std::int32_t want = 0;
  host().getclr(&value, &l.InputResult, &want);
  return want;
}

std::int32_t RequestAngle(MacroLocals& l, double& value, std::int32_t kind) {
  std::int32_t want = 0;
  host().callGetang(kind, &value, &l.InputResult, &want);
  return want;
}

std::int32_t RequestPolyline(MacroLocals& l, entity& polyline) {
  // The host's values for polyline input that starts from a given first vertex.
  constexpr std::int32_t kPolylineInput = 1078;
  std::int32_t want = 0;
  host().callGetPlin(kPolylineInput, 0, 1, 1, l.PlinOpts[0], l.PlinOpts[1],
                     &polyline.u.pln.frstvert, &polyline.u.pln.lastvert, l.PlinOpts[2],
                     l.PlinOpts[3], 1, &l.InputResult, &want);
  return want;
}

std::int32_t RequestText(MacroLocals& l, str255& value, std::int32_t maxLength) {
  std::int32_t want = 0;
  host().callDGetstr255(&value, maxLength, &l.InputResult, &want);
  return want;
}

void Beep() {
  platform::SystemBeep();
}

// Worth reading only after gotkey has been tested, since the key belongs to an answer given by
// key.
std::int32_t FunctionKey(const MacroLocals& l) {
  return host().FnKeyConv(l.InputResult.key);
}

}  // namespace arvena::interaction
