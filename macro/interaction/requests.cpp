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

std::int32_t RequestText(MacroLocals& l, str255& value, std::int32_t maxLength) {
  std::int32_t want = 0;
  host().callDGetstr255(&value, maxLength, &l.InputResult, &want);
  return want;
}

void Beep() {
  platform::SystemBeep();
}

std::int32_t FunctionKey(const MacroLocals& l) {
  return host().FnKeyConv(l.InputResult.key);
}

}  // namespace arvena::interaction
